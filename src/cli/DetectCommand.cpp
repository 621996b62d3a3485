#include "Console.h"
#include "Json.h"

#include "shell/Define_ECU.h"
#include "shell/DetectionView.h"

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

constexpr std::array<RowKeys, EquipmentRowCount> Rows{{
    {EquipmentRow::Immobilizer, "immobilizer", DetectionLine::ImmobilizerType,
     DetectionLine::ImmobilizerState},
    {EquipmentRow::Body, "body", DetectionLine::BodyType, DetectionLine::BodyId},
    {EquipmentRow::Climate, "climate", DetectionLine::ClimateType, DetectionLine::ClimateDetail},
    {EquipmentRow::Steering, "steering", DetectionLine::SteeringType, DetectionLine::SteeringDetail},
    {EquipmentRow::Abs, "abs", DetectionLine::AbsType, DetectionLine::AbsDetail},
    {EquipmentRow::Airbag, "airbag", DetectionLine::AirbagType, DetectionLine::AirbagDetail},
}};

// Keeps what the main window would show, to print it once detection has ended.
class ConsoleDetectionView : public DetectionView {
public:
    void BeginDetection(int) override {
        lines_.fill("");
        found_.fill(std::nullopt);
        status_[0].clear();
        status_[2].clear();
    }
    void EndDetection() override {}
    void StepProgress(int) override {}
    void SetLine(DetectionLine line, const std::string& text) override {
        lines_[static_cast<std::size_t>(line)] = text;
    }
    void ShowFound(EquipmentRow row, bool found) override { found_[static_cast<std::size_t>(row)] = found; }
    void SetStatus(int panel, const std::string& text) override {
        if (panel >= 0 && panel < 3) status_[static_cast<std::size_t>(panel)] = text;
    }

    void PrintText() const {
        for (std::size_t i = 0; i < lines_.size(); ++i)
            std::printf("%s\t%s\n", Labels[i], lines_[i].c_str());
    }

    void PrintJson() const {
        std::string out = "{\"car\": " + Line(DetectionLine::Car) +
                          ", \"model\": " + Line(DetectionLine::Model) +
                          ",\n \"engine\": {\"type\": " + Line(DetectionLine::EngineType) +
                          ", \"serial\": " + Line(DetectionLine::EngineSerial) +
                          ", \"firmware\": " + Line(DetectionLine::Firmware) + "}";
        for (const auto& row : Rows) {
            out += ",\n \"" + std::string(row.Key) +
                   "\": {\"found\": " + JsonBool(found_[static_cast<std::size_t>(row.Row)]) +
                   ", \"type\": " + Line(row.Type) + ", \"detail\": " + Line(row.Detail) + "}";
        }
        out += ",\n \"status\": " + JsonArray({status_.begin(), status_.end()}) + "}\n";
        std::fputs(out.c_str(), stdout);
    }

private:
    std::string Line(DetectionLine line) const { return JsonString(lines_[static_cast<std::size_t>(line)]); }

    std::array<std::string, DetectionLineCount> lines_{};
    std::array<std::optional<bool>, EquipmentRowCount> found_{};
    std::array<std::string, 3> status_{};
};

} // namespace

int Detect(Console& console, const Args& args) {
    bool gaz = false;
    for (auto arg : args) {
        if (arg == "--gaz")
            gaz = true;
        else
            return Usage("detect: неизвестный параметр: " + std::string(arg));
    }
    ConsoleDetectionView view;
    Define_ECU detection(console.Link, view, console.Errors, console.ProgramDir);
    detection.Gaz = gaz;
    RunToEnd(console, detection);
    if (console.Link.Status() != PortStatus::Closed) return PortFailure(console);

    if (console.Json)
        view.PrintJson();
    else
        view.PrintText();
    return detection.AdapterSilent || detection.UnitsFound == 0 ? ExitNoAnswer : ExitDone;
}

} // namespace velmotra::cli
