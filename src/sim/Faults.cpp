/*
 * Parses fault directive lines against a fixed table of directives and applies them to a
 * FaultPlan. ApplyFaultDirective finds the directive by its first word and checks the argument
 * count. It then checks the hex unit address, and each decimal value's range and order, before
 * calling the directive's Apply with the parsed values. Per-unit directives write into the plan's
 * entry for that address. For hands back a shared default for units the plan does not name.
 */
#include "Faults.h"

#include <array>
#include <charconv>
#include <functional>
#include <sstream>
#include <vector>

namespace velmotra {

namespace {

struct Directive {
    std::string_view Name;
    bool PerUnit;  // the first argument is a unit address in hex
    int Arguments; // further decimal arguments, at most
    int Required;  // of which required
    int Min, Max;  // range of the decimal arguments
    bool Ordered;  // the decimal arguments are a range: none smaller than the one before it
    std::function<void(FaultPlan&, UnitFaults&, const std::vector<int>&)> Apply;
};

// Built once, on the first call, as a function-local static; the array's size must match the
// number of entries.
const std::array<Directive, 9>& Directives() {
    static const std::array<Directive, 9> table{{
        {"no-adapter", false, 0, 0, 0, 0, false,
         [](FaultPlan& p, UnitFaults&, const auto&) { p.NoAdapter = true; }},
        {"dead-after", false, 1, 1, 0, 1000000, false,
         [](FaultPlan& p, UnitFaults&, const auto& a) { p.DeadAfter = a[0]; }},
        {"wake", false, 2, 2, 1, 1000, true,
         [](FaultPlan& p, UnitFaults&, const auto& a) {
             p.WakeMinMs = a[0];
             p.WakeMaxMs = a[1];
         }},
        {"silent", true, 0, 0, 0, 0, false, [](FaultPlan&, UnitFaults& u, const auto&) { u.Silent = true; }},
        {"bad-checksum", true, 0, 0, 0, 0, false,
         [](FaultPlan&, UnitFaults& u, const auto&) { u.BadChecksum = true; }},
        {"truncate", true, 1, 0, 1, 255, false,
         [](FaultPlan&, UnitFaults& u, const auto& a) { u.Truncate = a.empty() ? 1 : a[0]; }},
        {"pending", true, 2, 0, 1, 900, false,
         [](FaultPlan&, UnitFaults& u, const auto& a) {
             // With no values one pending frame is sent; "pending 10 2 100" sets Pending to 2 and
             // PendingGapMs to 100 for unit 0x10, leaving the 50 ms gap only when the second value
             // is absent.
             u.Pending = a.empty() ? 1 : a[0];
             if (a.size() > 1) u.PendingGapMs = a[1];
         }},
        {"slow", true, 1, 1, 0, 900, false, [](FaultPlan&, UnitFaults& u, const auto& a) { u.P2Ms = a[0]; }},
        {"garbage", true, 1, 0, 1, 255, false,
         [](FaultPlan&, UnitFaults& u, const auto& a) { u.Garbage = a.empty() ? 8 : a[0]; }},
    }};
    return table;
}

// True only when the whole text is a number in base: "1a" in base 10 stops at 'a' and fails, and a
// value beyond int's range fails too.
bool ParseInt(const std::string& text, int base, int& value) {
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value, base);
    return ec == std::errc() && ptr == end;
}

} // namespace

// Units without directives share one static default UnitFaults, so the returned reference outlives
// the call.
const UnitFaults& FaultPlan::For(std::uint8_t address) const {
    static const UnitFaults none;
    const auto found = Units.find(address);
    return found == Units.end() ? none : found->second;
}

std::optional<std::string> ApplyFaultDirective(FaultPlan& plan, std::string_view directive) {
    std::istringstream words{std::string(directive)};
    std::string name;
    words >> name;
    const Directive* found = nullptr;
    // The names in the table are unique, so at most one entry matches.
    for (const auto& d : Directives())
        if (d.Name == name) found = &d;
    if (!found) return "неизвестная неисправность: " + name;

    std::vector<std::string> args;
    for (std::string word; words >> word;)
        args.push_back(word);
    // For "slow 10 600" the words after the name are "10" and "600"; fixed is 1, and Required and
    // Arguments are both 1, so exactly two words pass.
    const std::size_t fixed = found->PerUnit ? 1 : 0;
    if (args.size() < fixed + static_cast<std::size_t>(found->Required) ||
        args.size() > fixed + static_cast<std::size_t>(found->Arguments))
        return "неверное число параметров: " + name;

    int address = 0;
    if (found->PerUnit && (!ParseInt(args[0], 16, address) || address < 0 || address > 0xFF))
        return "неверный адрес блока: " + args[0];
    std::vector<int> values;
    for (std::size_t i = fixed; i < args.size(); ++i) {
        int value = 0;
        if (!ParseInt(args[i], 10, value) || value < found->Min || value > found->Max)
            return "неверное значение: " + args[i];
        // For "wake 32 30" the second value is below the first, and the error names both words.
        if (found->Ordered && !values.empty() && value < values.back())
            return "неверный диапазон: " + args[i - 1] + " " + args[i];
        values.push_back(value);
    }
    UnitFaults scratch;
    // A directive that is not per unit gets a throwaway UnitFaults so that every Apply has the
    // same signature. A per-unit directive creates the map entry with defaults on first use, and a
    // repeated one overwrites the earlier values.
    UnitFaults& unit = found->PerUnit ? plan.Units[static_cast<std::uint8_t>(address)] : scratch;
    found->Apply(plan, unit, values);
    return std::nullopt;
}

} // namespace velmotra
