#include "EngineClassification.h"

#include <algorithm>
#include <array>
#include <vector>

namespace velmotra {

namespace {

constexpr const char* Undetermined = "Тип ЭБУ не определен";

// The type lines that name an engine with a window of its own.
struct EngineLine {
    std::string_view Line;
    int UnitType;
};

// Several lines share a number: the EURO3 and EURO4 Bosch 7.9.7 lines both open window 6. A line
// missing from this table opens none.
constexpr EngineLine EngineLines[] = {
    {"М1.5.4 R83", 1},
    {"М1.5.4 EURO2", 2},
    {"MP7.0 R83", 3},
    {"MP7.0 EURO2", 4},
    {"Bosch 7.9.7 EURO2", 5},
    {"Bosch 7.9.7 EURO3", 6},
    {"Bosch 7.9.7 EURO4", 6},
    {"Январь 5 R83", 7},
    {"Январь 5 EURO2", 8},
    {"Январь 7.2 EURO2 (Ителма)", 9},
    {"Январь 7.2 EURO2 (АВТЭЛ)", 9},
    {"Bosch ME17.9.7", 10},
    {"VS5.1 R83 (Ителма)", 11},
    {"VS5.1 EURO2 (Ителма)", 12},
    {"M73 EURO3 (Ителма)", 13},
    {"M74 (Ителма)", 14},
    {"ME17.9.7 GAZ/UAZ", 33},
};

using List = std::vector<std::string_view>;
const List E2a{"03E", "04D", "05D", "26F", "01C", "03D"};
const List E2b{"03E", "04D", "05D", "20E", "01C", "26F", "26E", "33E", "22H", "03D"};
// Built once during static initialisation as E2b plus one further code.
const List E2i = [] {
    List list = E2b;
    list.push_back("33L");
    return list;
}();
const List E3{"18E", "18D", "08D", "21E", "22H", "C02", "02C", "73D", "73C",
              "1KS", "3KS", "09D", "19D", "14E", "04C", "03C", "74C"};
const List Euro4{"74D"};

// Codes are compared at their position for exactly their length; a text too short never matches.
bool At(std::string_view s, std::size_t pos, std::string_view code) {
    // For example, "A203E" matches "03E" at position 2, but "A20" is shorter than 2 + 3 characters
    // and never matches.
    return s.size() >= pos + code.size() && s.substr(pos, code.size()) == code;
}

bool In(std::string_view s, const List& list) {
    // Only position 2 is searched; the same code elsewhere in the text does not count.
    return std::any_of(list.begin(), list.end(), [&](std::string_view code) { return At(s, 2, code); });
}

// Early units: the firmware number in the third and fourth place, or the fourth and fifth.
struct EarlyFamily {
    char First;
    // Because of this, every text beginning with V takes the V row, whatever its second character.
    char Second; // 0: any
    const char* Euro2;
    const char* R83;
};

constexpr std::array<EarlyFamily, 5> Early{{
    {'J', '4', "Январь 4 EURO2", "Январь 4 R83"},
    {'J', '5', "Январь 5 EURO2", "Январь 5 R83"},
    {'M', '1', "М1.5.4 EURO2", "М1.5.4 R83"},
    {'M', '7', "MP7.0 EURO2", "MP7.0 R83"},
    {'V', 0, "VS5.1 EURO2 (Ителма)", "VS5.1 R83 (Ителма)"},
}};

// A row whose lists decide between EURO2, EURO3 and EURO4; each later test overwrites an earlier one.
struct ListedFamily {
    const List& Euro2List;
    const char* Euro2;
    const List& Euro3List;
    const char* Euro3;
    const List& Euro4List;
    const char* Euro4;
};

std::optional<std::string> Listed(std::string_view s, const ListedFamily& f) {
    std::optional<std::string> line;
    if (In(s, f.Euro2List)) line = f.Euro2;
    if (In(s, f.Euro3List)) line = f.Euro3;
    // Order matters: "22H" is in both E2b and E3, so a B1 text with "22H" at position 2 first gets
    // the EURO2 line and then the EURO3 line.
    if (In(s, f.Euro4List)) line = f.Euro4;
    return line;
}

const ListedFamily Avtel72{E2a,   "Январь 7.2 EURO2 (АВТЭЛ)", E3, "Январь 7.2 EURO3 (АВТЭЛ)",
                           Euro4, "Январь 7.2 EURO4 (АВТЭЛ)"};
const ListedFamily Bosch797{E2b, "Bosch 7.9.7 EURO2", E3, "Bosch 7.9.7 EURO3", Euro4, "Bosch 7.9.7 EURO4"};
const ListedFamily Itelma72{E2i,   "Январь 7.2 EURO2 (Ителма)", E3, "Январь 7.2 EURO3 (Ителма)",
                            Euro4, "Январь 7.2 EURO3 (Ителма)"};

std::optional<std::string> AsFor2(std::string_view s) {
    std::optional<std::string> line;
    if (At(s, 2, "XC052S")) line = "Bosch 7.9.7 EURO2";
    if (At(s, 2, "YB072S")) line = "Bosch 7.9.7 EURO3";
    if (At(s, 2, "YC041S")) line = "Bosch 7.9.7 EURO4";
    return line;
}

std::optional<std::string> AsForB(std::string_view s, char second) {
    // B5 and A5 give ME17.9.7 without looking at the rest. Other second characters fall back to
    // the six-character codes.
    if (second == '1') return Listed(s, Bosch797);
    if (second == '5') return "Bosch ME17.9.7";
    return AsFor2(s);
}

} // namespace

std::optional<std::string> ClassifyEngine(std::string_view s) {
    if (s.empty()) return Undetermined;
    const char first = s[0];
    // A one-character text gets '\0', which matches no row that names a second character.
    const char second = s.size() > 1 ? s[1] : '\0';
    // The first family that matches returns even when none of its tests apply, so its empty result
    // never falls through to the switch.
    for (const auto& family : Early) {
        if (family.First != first || (family.Second && family.Second != second)) continue;
        std::optional<std::string> line;
        if (At(s, 3, "03") || At(s, 2, "05")) line = family.Euro2;
        // "J5007" has "07" at position 3 and gets the family's R83 line. "J505..." has "05" at
        // position 2 and gets EURO2.
        if (At(s, 3, "07") || At(s, 2, "13") || At(s, 3, "26")) line = family.R83;
        return line;
    }
    switch (first) {
    case 'A':
        if (second == '2') return Listed(s, Avtel72);
        if (second == '3') return "M73 EURO3 (АВТЭЛ)";
        return AsForB(s, second);
    case 'B':
        return AsForB(s, second);
    case '2':
        return AsFor2(s);
    case '3':
        // Here the whole rest from position 2 must equal the code, so trailing characters fail.
        // The min keeps substr in range for a one-character text, where position 2 would be past
        // the end.
        return s.substr(std::min<std::size_t>(2, s.size())) == "XCO305"
                   ? std::optional<std::string>("Bosch 7.9.7 EURO2")
                   : std::nullopt;
    case 'I':
        if (second == '2') return Listed(s, Itelma72);
        if (second == '3') return "M73 EURO3 (Ителма)";
        if (second == '4') return "M74 (Ителма)";
        return Undetermined;
    default:
        return Undetermined;
    }
}

int EngineUnitTypeOf(std::string_view typeLine) {
    const auto* found = std::find_if(std::begin(EngineLines), std::end(EngineLines),
                                     [typeLine](const EngineLine& e) { return e.Line == typeLine; });
    return found == std::end(EngineLines) ? 0 : found->UnitType;
}

} // namespace velmotra
