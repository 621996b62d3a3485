#include "ECU_Thread.h"

#include "EngineCatalogue.h"
#include "EngineView.h"
#include "FaultCommands.h"
#include "SecurityKey.h"

#include "link/Notifier.h"
#include "link/PortList.h"
#include "link/RunLog.h"
#include "link/TCOMPortFunc.h"

#include <algorithm>
#include <array>
#include <vector>

namespace velmotra {

namespace {

constexpr int LinkCheckAttempts = 3;
constexpr int AccessRounds = 11;
constexpr int TimingAttempts = 11;
constexpr std::uint8_t TimingRequest[] = {0x83, 0x03, 0x00, 0x50, 0x01, 0x14, 0x00};

bool IsMp70(int unitType) {
    return unitType == 3 || unitType == 4;
}

bool HasSecurityAccess(int unitType) {
    return unitType == 31 || unitType == 32;
}

bool OnAPage(int page) {
    return page >= PageTable && page <= PageExtra;
}

} // namespace

ECU_Thread::ECU_Thread(TCOMPortFunc& link, EngineView& view, EngineRequests& requests, TErrorECU& errors,
                       std::filesystem::path programDir, int unitType, std::string separator)
    : link_(link), view_(view), requests_(requests), errors_(errors), programDir_(std::move(programDir)),
      unitType_(unitType), profile_(FindEngineProfile(unitType)),
      address_(profile_ ? profile_->DiagAddress : std::uint8_t{0x10}), separator_(std::move(separator)) {}

ECU_Thread::~ECU_Thread() {
    StopAndJoin();
}

void ECU_Thread::Execute() {
    if (link_.OpenPort() != StatusPortOpened) return;
    decoder_ =
        std::make_unique<ECUAnswerCheck>(link_, view_, requests_, errors_, log_, unitType_, separator_);
    decoder_->Start();

    OpenRunLog(log_, programDir_, "ECU.log", view_);
    log_.WriteHeader(link_.Settings().Get(SettingId::RequestInterval),
                     link_.Settings().Get(SettingId::P3Interval));
    view_.Started(link_.StatusText() + PortCaptionOf(link_.PortName()));
    WarnLogLost(log_, view_, link_.Messages());

    if (!Terminated()) {
        link_.StartCommunication(address_);
        if (link_.EchoOk() && link_.CommEstablished) {
            log_.Write("\nИнициализация ЭБУ завершилась удачно\n\n");
            requests_.LinkUp = 1;
            link_.AccessGranted = 0;
            link_.TimingSet = 0;
            while (!Terminated() && Pass() && (MaxPasses < 0 || Passes < MaxPasses)) {
            }
            Tally.PortGone(link_);
        }
        // Without an echo the adapter is gone: nothing more is sent.
        if (link_.EchoOk() && link_.CommEstablished) Send({SidStopCommunication}, Kind::Single);
    }
    log_.Close();
    EndDecoder();
}

void ECU_Thread::Finish() {
    EndDecoder();
    if (link_.PortOpen()) link_.ClosePort();
    view_.Ended(link_.StatusTextWithReason(),
                EndStatusWithLog(log_, link_.Messages(),
                                 link_.CommEstablished ? "Диагностика закончена"
                                                       : "Соединение установить не удалось"));
}

void ECU_Thread::EndDecoder() {
    if (!decoder_) return;
    decoder_->End();
    decoder_.reset();
}

bool ECU_Thread::Send(std::initializer_list<std::uint8_t> data, Kind kind, bool last) {
    return Send(std::span(data.begin(), data.size()), kind, last);
}

bool ECU_Thread::Send(std::span<const std::uint8_t> data, Kind kind, bool last) {
    link_.StartStopwatch();
    if (!link_.Request(address_, data)) {
        Tally.Unsent();
        return false;
    }
    WaitAll(link_.Events.ExchangeDone, link_.Events.ResponseProcessed);
    Tally.Exchanged(link_);
    // Exchanges without an answer are neither logged nor paced: the next pass's link check sees them.
    if (!link_.ResponseOk()) return false;
    view_.SetStatus(1, "Данные получены");
    link_.ReadStopwatch();
    const std::int64_t ms = link_.ExchangeMs;
    const int interval = link_.Settings().Get(SettingId::RequestInterval);
    const bool table = kind == Kind::TableCycle;
    log_.WriteExchangeTime(ms, table);
    if (kind == Kind::Single) {
        if (ms < interval) Pause(static_cast<int>(interval - ms));
    } else if (!last) {
        cycleTotal_ += ms;
    } else {
        Pace(cycleTotal_ + ms, kind);
    }
    return true;
}

void ECU_Thread::Pace(std::int64_t totalMs, Kind kind) {
    const int interval = link_.Settings().Get(SettingId::RequestInterval);
    const CyclePace pace = PaceCycle(totalMs, interval);
    if (pace.SleepMs > 0) Pause(pace.SleepMs);
    view_.SetStatus(3, pace.Status);
    if (kind == Kind::GraphCycle)
        requests_.CyclePeriod = static_cast<double>(std::max<std::int64_t>(totalMs, interval)) * 0.001;
}

bool ECU_Thread::Pass() {
    if (!CheckLink()) return false;
    Tally.BeginPass();
    if (!SecurityAccess()) return false;
    Timing();

    bool polled = false;
    if (requests_.Page == PageTable) {
        LivePage(true);
        polled = true;
    }
    if (requests_.Page == PageGraph) {
        LivePage(false);
        polled = true;
    }
    if (requests_.Page == PageFaults) {
        FaultsPage();
        polled = true;
    }
    if (requests_.Page == PagePassport) {
        PassportPage();
        polled = true;
    }
    if (requests_.Page == PageExtra) {
        ExtraPage();
        polled = true;
    }
    // A pass on no page sends nothing; it must still not spin.
    if (!polled) Pause(link_.Settings().Get(SettingId::RequestInterval));
    Tally.EndPass();
    ++Passes;
    return true;
}

bool ECU_Thread::CheckLink() {
    if (link_.ResponseOk()) return true;
    log_.Write("\nОБРЫВ СВЯЗИ\n\n");
    link_.CommEstablished = 0;
    for (int i = 0; i < LinkCheckAttempts && !link_.CommEstablished; ++i) {
        Send({0x3E, 0x01}, Kind::TableCycle, false);
        if (!link_.EchoOk()) break;
    }
    if (!link_.CommEstablished) {
        view_.SetStatus(1, "Обрыв связи");
        Tally.MarkLost();
        Terminate();
        return false;
    }
    view_.SetStatus(1, "Связь с ЭБУ восстановлена");
    return true;
}

bool ECU_Thread::SecurityAccess() {
    if (!HasSecurityAccess(unitType_) || link_.AccessGranted == 1 || !OnAPage(requests_.Page)) return true;
    for (int round = 0; round < AccessRounds && link_.AccessGranted != 1 && !Terminated(); ++round) {
        std::vector<std::uint8_t> seed{0x27, 0x01};
        seed.insert(seed.end(), SeedRequestBytes.begin(), SeedRequestBytes.end());
        Send(seed, Kind::Single, false);
        const auto key = static_cast<std::uint32_t>(link_.SeedKey.load());
        const std::array<std::uint8_t, 6> answer{0x27,
                                                 0x02,
                                                 static_cast<std::uint8_t>(key >> 24),
                                                 static_cast<std::uint8_t>(key >> 16),
                                                 static_cast<std::uint8_t>(key >> 8),
                                                 static_cast<std::uint8_t>(key)};
        Send(answer, Kind::Single, false);
    }
    if (link_.AccessGranted == 1) return true;
    if (Terminated()) return false;
    view_.SetStatus(1, "Неверный ключ");
    link_.Messages().Show(MessageKind::Error, "ОШИБКА (031)",
                          " Не удалось соединиться с ЭБУ \n \n Причина: - неверный ключ");
    Terminate();
    return false;
}

void ECU_Thread::Timing() {
    if (!IsMp70(unitType_) || link_.TimingSet == 1 || !OnAPage(requests_.Page)) return;
    for (int i = 0; i < TimingAttempts && link_.TimingSet != 1 && !Terminated(); ++i)
        Send(TimingRequest, Kind::Single, false);
    view_.SetStatus(1, link_.TimingSet == 1 ? "Тайминги изменены" : "Ошибка изменения тайминга");
}

void ECU_Thread::HandBack() {
    for (auto* release : {&requests_.ReleaseIdTable, &requests_.ReleaseIdGraph}) {
        const std::uint8_t id = *release;
        if (id == 0 || requests_.ActuatorActive != 1 || requests_.ActuatorRelease != 1) continue;
        Send({0x30, id, 0x00}, Kind::Single);
        *release = 0;
        requests_.ActuatorActive = 0;
        requests_.ActuatorRelease = 0;
    }
}

void ECU_Thread::Actuators(bool table) {
    // Each flag is taken as it is cleared: a command the window posts while this one is carried out stays
    // pending for the next cycle instead of being wiped by a late clear.
    if (requests_.ActuatorPending.exchange(0) != 1) return;
    const bool query = requests_.ActuatorQuery.exchange(0) == 1;
    HandBack();
    const std::uint8_t id = table ? requests_.SelectedIdTable : requests_.SelectedIdGraph;
    const auto value =
        static_cast<std::uint8_t>(table ? requests_.SliderValueTable : requests_.SliderValueGraph);
    switch (requests_.ActuatorAction.exchange(0)) {
    case 1:
        Send({0x30, id, 0x06, 0xFF}, Kind::Single);
        break;
    case 2:
        Send({0x30, id, 0x06, 0x00}, Kind::Single);
        break;
    case 3:
        Send({0x30, id, 0x07, value}, Kind::Single);
        break;
    default:
        break;
    }
    if (query) {
        const int item = table ? requests_.ActuatorItemTable : requests_.ActuatorItemGraph;
        if (item >= 0 && static_cast<std::size_t>(item) < ActuatorSlots)
            Send({0x30, requests_.ActuatorIds[static_cast<std::size_t>(item)].load(), 0x01}, Kind::Single);
    }
}

void ECU_Thread::LivePage(bool table) {
    Actuators(table);
    const Kind kind = table ? Kind::TableCycle : Kind::GraphCycle;
    cycleTotal_ = 0;
    if (table && unitType_ != 33) Send({0x21, 0x03}, kind, false);
    if (HasSecurityAccess(unitType_)) {
        Send({0x21, 0x07}, kind, false);
        Send({0x21, 0x08}, kind, true);
    } else {
        Send({0x21, 0x01}, kind, true);
    }
}

void ECU_Thread::FaultsPage() {
    if (requests_.ActuatorPending.exchange(0) == 1) HandBack();
    Send(ReadFaultsRequest, Kind::Single, false);
    const FaultCommandRequest* command = FaultCommandRequestOf(requests_.FaultCommand);
    if (!command) return;
    if (command->EmptiesGrid) view_.ShowFaults(EmptyFaultGrid());
    Send(command->Bytes(), Kind::Single, false);
    requests_.FaultCommand = 0;
}

void ECU_Thread::PassportPage() {
    if (requests_.ActuatorPending.exchange(0) == 1) HandBack();
    Send({0x1A, 0x80}, Kind::Single);
    // The records of the grids the type's passport page shows.
    if (profile_ && profile_->Passport.VehicleGrid)
        for (std::uint8_t record : {0xA1, 0xA2, 0xA3})
            Send({0x21, record}, Kind::Single);
    if (profile_ && profile_->Passport.EquipmentGrid) Send({0x21, 0x01}, Kind::Single);
}

void ECU_Thread::ExtraPage() {
    if (requests_.ActuatorPending.exchange(0) == 1) HandBack();
    cycleTotal_ = 0;
    if (unitType_ == 33) {
        Send({0x21, 0x01}, Kind::TableCycle, true);
    } else if (unitType_ >= 30 && unitType_ <= 32) {
        Send({0x21, 0x04}, Kind::TableCycle, true);
    } else {
        Send({0x21, 0x02}, Kind::TableCycle, false);
        Send({0x21, 0x07}, Kind::TableCycle, true);
    }
}

} // namespace velmotra
