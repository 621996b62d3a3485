/*
 * Runs unit detection as a worker thread, probing the car's units one after another and filling
 * the detection view. Execute opens the port, opens LOG/define.log, starts the progress bar, runs
 * Engine, then calls the other probe methods through a member-pointer table with a pause before
 * each. Finish then closes the log and the port. Every request goes through session_, whose
 * accept_ step uses DetectionRules. Decoded hands each reply to DecodeDetectionAnswer. Stopped()
 * is checked between probes so that a stop or a lost line ends the run early. UnitsFound and
 * AdapterSilent hold the outcome for the caller.
 */
#include "Define_ECU.h"

#include "DetectionDecoder.h"
#include "DetectionView.h"

#include "core/PortStatusText.h"

#include "link/PortList.h"
#include "link/TCOMPortFunc.h"
#include "link/TErrorECU.h"

#include <algorithm>
#include <string>

namespace velmotra {

namespace {

// Pause before each unit's probe; a false return from Pause means the thread was told to end.
constexpr int UnitPauseMs = 200;
constexpr const char* Absent = "Отсутствует";

// Equipment rows that were not found: the second status panel's text and the log's.
struct Missing {
    EquipmentRow Row;
    DetectionLine Type;
    const char* Status;
    const char* Log;
};

// NotFound dereferences the find_if result without a check, so every row passed to it needs an
// entry here.
constexpr Missing MissingUnits[] = {
    {EquipmentRow::Immobilizer, DetectionLine::ImmobilizerType, " АПС не найден", "АПС не найден \n\n"},
    {EquipmentRow::Body, DetectionLine::BodyType, " Электропакет не найден", "Электропакет не найден \n\n"},
    {EquipmentRow::Climate, DetectionLine::ClimateType, " САУО/САУКУ не найден", "САУО/САУКУ не найден \n\n"},
    {EquipmentRow::Steering, DetectionLine::SteeringType, " ЭУР не найден", "ЭМУР не найден \n\n"},
    {EquipmentRow::Abs, DetectionLine::AbsType, " ABS не найдена", "ABS не найдена \n\n"},
    {EquipmentRow::Airbag, DetectionLine::AirbagType, " Блок подушек безопасности не найден",
     "Блок подушек безопасности не найден \n\n"},
};

} // namespace

// accept_ takes log_ and session_ takes &accept_, so the header must keep declaring log_, accept_
// and session_ in that order.
Define_ECU::Define_ECU(TCOMPortFunc& link, DetectionView& view, TErrorECU& errors,
                       std::filesystem::path programDir)
    : link_(link), view_(view), errors_(errors), programDir_(std::move(programDir)),
      accept_(link, errors, log_, DetectionRules(), RemarksOn(view, 1)), session_(link, &accept_) {}

// The thread is stopped here, before the members it uses (log_, accept_, session_) are destroyed
// after this body.
Define_ECU::~Define_ECU() {
    StopAndJoin();
}

void Define_ECU::Step(int steps) {
    view_.StepProgress(steps);
}

void Define_ECU::Log(const char* text) {
    log_.Write(text);
}

void Define_ECU::Decoded(std::uint8_t address, std::initializer_list<std::uint8_t> request) {
    // The callback brackets the decoding with the stopwatch and then shows link_.ExchangeMs in
    // status panel 2.
    session_.Exchange(address, request, [&](const Reply& reply) {
        link_.StartStopwatch();
        DecodeDetectionAnswer(reply.Taken, address, view_);
        link_.ReadStopwatch();
        view_.SetStatus(2, std::to_string(link_.ExchangeMs.load()));
    });
}

bool Define_ECU::Stopped() const {
    return Terminated() || link_.LinkLost();
}

// Addresses are tried in the order given and the first with CommEstablished wins; for example,
// with {0x41, 0xA1, 0xA0}, a silent 0x41 and an answering 0xA1, the result is 0xA1. A return of 0
// means no answer or a stop.
std::uint8_t Define_ECU::Probe(std::initializer_list<std::uint8_t> addresses) {
    for (std::uint8_t address : addresses) {
        // Each address a probe tries may cost seconds on a silent line: a stop must not wait for them all.
        if (Stopped()) return 0;
        link_.StartCommunication(address);
        if (link_.CommEstablished) {
            ++UnitsFound;
            return address;
        }
    }
    return 0;
}

void Define_ECU::NotFound(EquipmentRow row) {
    // A probe cut short by a stop or a lost line found nothing, but did not find the unit missing either.
    if (Stopped()) return;
    // Looks up the panel and log texts of the missing unit by its row.
    const auto& missing = *std::find_if(std::begin(MissingUnits), std::end(MissingUnits),
                                        [row](const Missing& m) { return m.Row == row; });
    Step(3);
    view_.ShowFound(missing.Row, false);
    view_.SetLine(missing.Type, Absent);
    view_.SetStatus(1, missing.Status);
    Log(missing.Log);
}

void Define_ECU::Found(EquipmentRow row, const char* log) {
    Log(log);
    view_.ShowFound(row, true);
}

void Define_ECU::Identify(std::uint8_t address, std::initializer_list<std::uint8_t> request) {
    Decoded(address, request);
    Step();
    Decoded(address, {SidStopCommunication});
    Step();
}

// When the port does not open the run ends here, and Finish still gives the view back.
void Define_ECU::Execute() {
    if (link_.OpenPort() != PortStatus::Opened) return;
    std::error_code ignored;
    // The error_code overload keeps a failure from throwing; log_.Create then reports whether the
    // file opened, and detection goes on either way.
    std::filesystem::create_directories(programDir_ / "LOG", ignored);
    const bool logged = log_.Create(programDir_ / "LOG" / "define.log");
    view_.SetStatus(1, logged ? "Файл открыт успешно" : "Ошибка открытия файла");

    view_.BeginDetection(ProgressRange);
    view_.SetStatus(0, PortStatusText(link_.Status()) + PortCaptionOf(link_.PortName()));
    Step();

    using UnitProbe = void (Define_ECU::*)();
    constexpr UnitProbe Others[] = {&Define_ECU::Immobilizer, &Define_ECU::Body, &Define_ECU::Climate,
                                    &Define_ECU::Steering,    &Define_ECU::Abs,  &Define_ECU::Airbag};
    // Engine returns false only when the adapter is silent or a stop came during its probe. In
    // that case no other unit is probed. An engine that simply did not answer still lets the
    // others run.
    if (!Pause(UnitPauseMs) || Terminated() || !Engine()) return;
    for (UnitProbe probe : Others) {
        // Probes the remaining units in table order, so Immobilizer runs before Body.
        if (!Pause(UnitPauseMs) || Stopped()) break;
        (this->*probe)();
    }
    // A line lost during the other units is reported the same way as a silent adapter.
    if (link_.LinkLost()) AdapterSilent = true;
}

void Define_ECU::Finish() {
    // The end step runs however the run ended, a port that did not open included: it gives the buttons back.
    log_.Close();
    if (link_.PortOpen()) link_.ClosePort();
    view_.SetStatus(0, PortStatusWithReason(link_));
    view_.SetStatus(1, "");
    view_.EndDetection();
}

bool Define_ECU::Engine() {
    // 0x10 is started directly rather than through Probe, so the echo check applies to this first
    // exchange.
    link_.StartCommunication(0x10);
    if (!link_.EchoOk() || link_.LinkLost()) {
        AdapterSilent = true;
        return false;
    }
    // Only when 0x10 does not answer is 0x11 probed, and Probe counts it in UnitsFound itself.
    std::uint8_t address = link_.CommEstablished ? 0x10 : 0;
    if (address)
        ++UnitsFound;
    else
        address = Probe({0x11});
    Step();
    // A probe cut short by a stop shows no "could not connect" text.
    if (!address && Stopped()) return false;
    if (!address) {
        Step(7);
        view_.SetLine(DetectionLine::EngineType, "Не удалось соединиться с ЭБУ");
        view_.SetStatus(1, " Не удалось соединиться с ЭБУ");
        Log("Не удалось соединиться с ЭБУ \n\n");
        return true;
    }
    Log("Блок управления двигателем \n\n");
    for (std::uint8_t option : {0x90, 0x91, 0x97, 0x9A}) {
        Decoded(address, {0x1A, option});
        Step();
    }
    // The Gaz requests take no progress steps, so the bar advances the same with or without them.
    if (Gaz)
        for (std::uint8_t option : {0x80, 0x92, 0x93, 0x94, 0x95, 0x96, 0x98, 0x99})
            Decoded(address, {0x1A, option});
    Decoded(address, {0x21, 0xA0});
    Step();
    Decoded(address, {0x82});
    Step();
    return true;
}

void Define_ECU::Immobilizer() {
    const std::uint8_t address = Probe({0xC0});
    Step();
    if (!address) return NotFound(EquipmentRow::Immobilizer);
    view_.ShowFound(EquipmentRow::Immobilizer, true);
    // Read without decoding or tracing: only the type is told from it, whatever came.
    bool aps61 = false;
    // When Exchange returns false, the immobilizer type stays unset and neither later request is
    // sent.
    const bool sent = session_.Exchange(
        address, {0x1A, 0x80},
        [&](const Reply& reply) {
            Step();
            constexpr std::string_view Aps61Code = "M62R1";
            aps61 = true;
            // aps61 stays true only if each byte from offset 6 onward equals the matching
            // character of Aps61Code.
            for (std::size_t i = 0; i < Aps61Code.size(); ++i)
                aps61 = aps61 && reply.CameAt(6 + i) == static_cast<std::uint8_t>(Aps61Code[i]);
        },
        Take::AsItCame);
    if (!sent) return;
    // Only the non-6.1 branch makes the extra 0x1A 0x91 request.
    if (aps61) {
        Log("АПС6.1 \n\n");
        view_.SetLine(DetectionLine::ImmobilizerType, std::string(KindEntry(UnitKind::Aps61).DetectedType));
    } else {
        Log("АПС6(4) \n\n");
        view_.SetLine(DetectionLine::ImmobilizerType, std::string(KindEntry(UnitKind::Aps6).DetectedType));
        Decoded(address, {0x1A, 0x91});
        Step();
    }
    Decoded(address, {0x82});
    Step();
}

void Define_ECU::Body() {
    const std::uint8_t address = Probe({0x41, 0xA1, 0xA0});
    Step();
    if (!address) return NotFound(EquipmentRow::Body);
    view_.ShowFound(EquipmentRow::Body, true);
    // The default case is 0xA1, the one probed address that has no case of its own.
    switch (address) {
    case 0x41:
        Log("Электропакет ПРИОРА \n\n");
        view_.SetLine(DetectionLine::BodyType, "PRIORA");
        view_.SetLine(DetectionLine::ImmobilizerType, "АПС PRIORA");
        // Immobilizer ran earlier, so this case overwrites its line and marks the row found
        // whatever that probe showed.
        view_.ShowFound(EquipmentRow::Immobilizer, true);
        break;
    case 0xA0:
        Log("Электропакет Калина НОРМА \n\n");
        view_.SetLine(DetectionLine::BodyType, "Калина НОРМА");
        break;
    default:
        // The Lux body system identifies itself through its unit at 0xC0.
        Log("Электропакет Калина ЛЮКС \n\n");
        view_.SetLine(DetectionLine::BodyType, std::string(KindEntry(UnitKind::Body).DetectedType));
        Decoded(address, {0x82});
        // 0xC0 is started directly rather than through Probe, so it neither checks Stopped nor
        // adds to UnitsFound. If it does not answer, no identification follows.
        link_.StartCommunication(0xC0);
        if (!link_.CommEstablished) return;
        Identify(0xC0, {0x1A, 0x80});
        return;
    }
    Identify(address, {0x1A, 0x80});
}

void Define_ECU::Climate() {
    const std::uint8_t address = Probe({0xB1});
    Step();
    if (!address) return NotFound(EquipmentRow::Climate);
    Found(EquipmentRow::Climate, "САУО/САУКУ \n\n");
    Identify(address, {0x1A, 0x80});
}

void Define_ECU::Steering() {
    const std::uint8_t address = Probe({0x04, 0x30, 0x60});
    Step();
    if (!address) return NotFound(EquipmentRow::Steering);
    Found(EquipmentRow::Steering, "ЭМУР \n\n");
    // A unit at 0x04 gets only 0x21 0x80, which LocalData decodes; 0x30 and 0x60 get 0x21 0x01 and
    // then 0x1A 0x80.
    if (address == 0x04) return Identify(address, {0x21, 0x80});
    Decoded(address, {0x21, 0x01});
    Step();
    Identify(address, {0x1A, 0x80});
}

void Define_ECU::Abs() {
    std::uint8_t address = Probe({0x22});
    Step();
    // 0x1F is tried only after 0x22 fails, and without its own progress step.
    if (!address) address = Probe({0x1F});
    if (!address) return NotFound(EquipmentRow::Abs);
    Found(EquipmentRow::Abs, "ABS \n\n");
    // Waits the RequestInterval setting before the identification request.
    Pause(link_.Settings().Get(SettingId::RequestInterval));
    Identify(address, {0x1A, 0x80});
}

void Define_ECU::Airbag() {
    const std::uint8_t address = Probe({0x2C});
    Step();
    if (!address) return NotFound(EquipmentRow::Airbag);
    Found(EquipmentRow::Airbag, "Подушки безопасности \n\n");
    Identify(address, {0x21, 0x80});
}

} // namespace velmotra
