/*
 * Runs car detection on the console's link and prints the main window's detection lines, either as
 * labelled text or as one JSON object. Detect accepts only --gaz and runs a Define_ECU thread to
 * its end, which writes into a DetectionScreen. It then reads that screen's lines, equipment flags
 * and status panels. A port that did not open, a silent adapter or no unit found all end with
 * ExitNoAnswer.
 */
#include "Console.h"
#include "Json.h"

#include "shell/Define_ECU.h"
#include "shell/DetectionScreen.h"

#include <array>
#include <cstdio>
#include <optional>

namespace velmotra::cli {

namespace {

// The main window's labels, in its order.
constexpr std::array<const char*, DetectionLineCount> Labels{
    "Автомобиль:",      "Модель:",          "Контроллер:",      "Заводской номер:", "Версия прошивки:",
    "Иммобилайзер:",    "Состояние иммо:",  "Электропакет:",    "Идентификатор:",   "САУО/САУКУ:",
    "Заводской номер:", "Усилитель руля:",  "Заводской номер:", "Система ABS:",     "Заводской номер:",
    "Система НПБ:",     "Заводской номер:",
};

// The equipment rows in JSON: name, type line, detail line.
struct RowKeys {
    EquipmentRow Row;
    const char* Key;
    DetectionLine Type;
    DetectionLine Detail;
};

// The rows are printed in this order after the engine object, each under its key with the screen's
// found flag and its two lines.
constexpr std::array<RowKeys, EquipmentRowCount> Rows{{
    {EquipmentRow::Immobilizer, "immobilizer", DetectionLine::ImmobilizerType,
     DetectionLine::ImmobilizerState},
    {EquipmentRow::Body, "body", DetectionLine::BodyType, DetectionLine::BodyId},
    {EquipmentRow::Climate, "climate", DetectionLine::ClimateType, DetectionLine::ClimateDetail},
    {EquipmentRow::Steering, "steering", DetectionLine::SteeringType, DetectionLine::SteeringDetail},
    {EquipmentRow::Abs, "abs", DetectionLine::AbsType, DetectionLine::AbsDetail},
    {EquipmentRow::Airbag, "airbag", DetectionLine::AirbagType, DetectionLine::AirbagDetail},
}};

std::string Line(const DetectionScreen& screen, DetectionLine line) {
    return JsonString(screen.Line(line));
}

void PrintText(const DetectionScreen& screen) {
    // Label i is printed with the line whose enum value is i, so the Labels order must follow
    // DetectionLine.
    for (std::size_t i = 0; i < Labels.size(); ++i)
        std::printf("%s\t%s\n", Labels[i], screen.Line(static_cast<DetectionLine>(i)).c_str());
}

void PrintJson(const DetectionScreen& screen) {
    std::string out = "{\"car\": " + Line(screen, DetectionLine::Car) +
                      ", \"model\": " + Line(screen, DetectionLine::Model) +
                      ",\n \"engine\": {\"type\": " + Line(screen, DetectionLine::EngineType) +
                      ", \"serial\": " + Line(screen, DetectionLine::EngineSerial) +
                      ", \"firmware\": " + Line(screen, DetectionLine::Firmware) + "}";
    for (const auto& row : Rows) {
        out += ",\n \"" + std::string(row.Key) + "\": {\"found\": " + JsonBool(screen.Found(row.Row)) +
               ", \"type\": " + Line(screen, row.Type) + ", \"detail\": " + Line(screen, row.Detail) + "}";
    }
    const auto panels = screen.Panels();
    out += ",\n \"status\": " + JsonArray({panels.begin(), panels.end()}) + "}\n";
    std::fputs(out.c_str(), stdout);
}

} // namespace

int Detect(Console& console, const Args& args) {
    bool gaz = false;
    for (auto arg : args) {
        if (arg == "--gaz")
            gaz = true;
        else
            return Usage("detect: неизвестный параметр: " + std::string(arg));
    }
    DetectionScreen screen;
    Define_ECU detection(console.Link, screen, console.Errors, console.ProgramDir);
    detection.Gaz = gaz;
    RunToEnd(console, detection);
    // Any status but Closed after the run is reported as a port that did not open, and nothing of
    // the screen is printed.
    if (console.Link.Status() != PortStatus::Closed) return PortFailure(console);

    if (console.Json)
        PrintJson(screen);
    else
        PrintText(screen);
    // The screen is printed even in that case: a silent adapter or zero units found still shows
    // whatever lines were filled, with exit status 1.
    return detection.AdapterSilent || detection.UnitsFound == 0 ? ExitNoAnswer : ExitDone;
}

} // namespace velmotra::cli
