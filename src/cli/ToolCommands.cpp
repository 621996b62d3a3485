#include "Console.h"
#include "Json.h"

#include "tools/Research.h"
#include "tools/ResearchView.h"
#include "tools/ScanAddr.h"

#include <charconv>
#include <cstdio>

namespace velmotra::cli {

namespace {

// The research window's text pane.
class ConsoleResearchView : public ResearchView {
public:
    void AddLine(const std::string& text) override { lines_.push_back(text); }
    void SetLine(int index, const std::string& text) override {
        if (index >= 0 && static_cast<std::size_t>(index) < lines_.size())
            lines_[static_cast<std::size_t>(index)] = text;
    }
    void ClearLines() override { lines_.clear(); }

    const std::vector<std::string>& Lines() const { return lines_; }
    void Print(bool json, const std::string& extra = {}) const {
        if (json) {
            std::printf("{\"lines\": %s%s}\n", JsonArray(lines_).c_str(), extra.c_str());
            return;
        }
        for (const auto& line : lines_)
            std::printf("%s\n", line.c_str());
    }

private:
    std::vector<std::string> lines_;
};

bool ParseCount(std::string_view text, int& value) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size() && value > 0;
}

} // namespace

int Raw(Console& console, const Args& args) {
    ResearchInput input;
    std::vector<std::string_view> positional;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--init") {
            input.Init = true;
        } else if (args[i] == "--loop" && i + 1 < args.size()) {
            input.Loop = true;
            if (!ParseCount(args[++i], input.MaxExchanges)) return Usage("raw: --loop ждет число обменов");
        } else if (args[i] == "--step" && i + 1 < args.size()) {
            input.StepByte = args[++i];
        } else if (args[i].starts_with("--")) {
            return Usage("raw: неизвестный параметр: " + std::string(args[i]));
        } else {
            positional.push_back(args[i]);
        }
    }
    if (positional.size() != 2) return Usage("raw: нужны АДРЕС и ЗАПРОС");
    input.Address = positional[0];
    input.Request = positional[1];

    ConsoleResearchView view;
    Research research(console.Link, view, input);
    RunToEnd(console, research);
    if (research.InputRefused) return ExitUsage;
    if (console.Link.Status() != PortStatus::Closed) return PortFailure(console);
    view.Print(console.Json);
    if (research.AdapterSilent || research.StartFailed || research.Answered == 0) return ExitNoAnswer;
    return ExitDone;
}

int Scan(Console& console, const Args& args) {
    if (args.size() != 1) return Usage("scan: нужен НАЧАЛЬНЫЙ АДРЕС");
    ConsoleResearchView view;
    ScanAddr scan(console.Link, view, std::string(args[0]));
    RunToEnd(console, scan);
    if (scan.InputRefused) return ExitUsage;
    if (console.Link.Status() != PortStatus::Closed) return PortFailure(console);
    view.Print(console.Json, ", \"found\": " + JsonArray(scan.Found()));
    return scan.AdapterSilent ? ExitNoAnswer : ExitDone;
}

} // namespace velmotra::cli
