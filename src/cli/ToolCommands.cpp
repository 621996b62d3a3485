/*
 * Implements the `raw` and `scan` console commands. Each one builds a research tool on the
 * console's link with a ResearchScreen, runs it to the end, and then maps the outcome to an exit
 * code. Refused input gives a usage exit. A link not closed afterwards is a port failure. Only
 * after these checks are the screen's lines printed, as plain text or as a JSON object.
 */
#include "Console.h"
#include "Json.h"

#include "tools/Research.h"
#include "tools/ResearchScreen.h"
#include "tools/ScanAddr.h"

#include <charconv>
#include <cstdio>

namespace velmotra::cli {

namespace {

// The research window's text pane as it was left.
void Print(const ResearchScreen& screen, bool json, const std::string& extra = {}) {
    const auto lines = screen.Lines();
    if (json) {
        // The extra text is placed inside the object after "lines", so it must begin with ", ", as
        // scan's "found" part does.
        std::printf("{\"lines\": %s%s}\n", JsonArray(lines).c_str(), extra.c_str());
        return;
    }
    for (const auto& line : lines)
        std::printf("%s\n", line.c_str());
}

// Accepts only a whole positive decimal number: "0", "-3" and "5x" are refused.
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
            // Anything not starting with "--" is positional. Exactly two are needed: the address,
            // then the request.
            positional.push_back(args[i]);
        }
    }
    if (positional.size() != 2) return Usage("raw: нужны АДРЕС и ЗАПРОС");
    input.Address = positional[0];
    input.Request = positional[1];

    ResearchScreen view;
    Research research(console.Link, view, input);
    RunToEnd(console, research);
    if (research.InputRefused) return ExitUsage;
    // The link is expected to be closed once the tool ends. Any other status is reported as a port
    // failure and nothing is printed.
    if (console.Link.Status() != PortStatus::Closed) return PortFailure(console);
    Print(view, console.Json);
    // Output is printed even when the exit says no answer: a silent adapter, a failed start, or
    // zero answered exchanges.
    if (research.AdapterSilent || research.StartFailed || research.Answered == 0) return ExitNoAnswer;
    return ExitDone;
}

int Scan(Console& console, const Args& args) {
    if (args.size() != 1) return Usage("scan: нужен НАЧАЛЬНЫЙ АДРЕС");
    ResearchScreen view;
    ScanAddr scan(console.Link, view, std::string(args[0]));
    RunToEnd(console, scan);
    if (scan.InputRefused) return ExitUsage;
    if (console.Link.Status() != PortStatus::Closed) return PortFailure(console);
    Print(view, console.Json, ", \"found\": " + JsonArray(scan.Found()));
    // For scan, only a silent adapter counts as no answer; an empty found list still exits done.
    return scan.AdapterSilent ? ExitNoAnswer : ExitDone;
}

} // namespace velmotra::cli
