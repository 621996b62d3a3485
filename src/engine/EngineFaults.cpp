/*
 * Turns a fault answer into rows for the fault grid. A unit type's family picks one of two
 * description groups. A code is looked up in the group's general table, and when it is listed
 * there, a text for the same code whose type mask includes the unit type replaces the general one.
 * Codes that the type's table does not list are shown as bare digits with UnknownFaultText.
 */
#include "engine/EngineFaults.h"

#include "core/UnitTypes.h"
#include "engine/FaultTexts.h"

#include <algorithm>
#include <iterator>

namespace velmotra {
namespace {

bool IsOfTypes(int unitType, std::uint64_t types) {
    return unitType >= 0 && unitType < 64 && ((types >> unitType) & 1) != 0;
}

std::span<const FaultTypeText> NoTypeTexts() {
    return {};
}

// Which description tables serve which engine families: a new type of a family needs no entry here.
struct FamilyTexts {
    std::span<const EngineFamily> Families;
    std::span<const FaultText> (*Texts)();
    std::span<const FaultTypeText> (*TypeTexts)();
};

constexpr EngineFamily EarlyFamilies[] = {EngineFamily::R83, EngineFamily::E2, EngineFamily::E2Extended};
constexpr EngineFamily LaterFamilies[] = {EngineFamily::MP70, EngineFamily::M797, EngineFamily::ME1797,
                                          EngineFamily::ME1797Gaz, EngineFamily::Mikas11};

constexpr FamilyTexts Groups[] = {
    {EarlyFamilies, FaultTextsA, NoTypeTexts},
    {LaterFamilies, FaultTextsB, FaultTypeTextsB},
};

const FamilyTexts* GroupOf(int unitType) {
    const UnitTypeEntry* entry = FindUnitType(unitType);
    if (!entry) return nullptr;
    for (const auto& group : Groups)
        if (std::find(group.Families.begin(), group.Families.end(), entry->Family) != group.Families.end())
            return &group;
    return nullptr;
}

// This is a binary search, so each text table must be sorted by ascending Code.
std::optional<std::string_view> Find(std::span<const FaultText> texts, std::uint16_t code) {
    const auto it = std::lower_bound(texts.begin(), texts.end(), code,
                                     [](const FaultText& t, std::uint16_t c) { return t.Code < c; });
    if (it == texts.end() || it->Code != code) return std::nullopt;
    return it->Text;
}

// The first entry whose code and type mask both match wins.
std::optional<std::string_view> TypeText(std::span<const FaultTypeText> texts, std::uint16_t code,
                                         int unitType) {
    for (const auto& t : texts)
        if (t.Code == code && IsOfTypes(unitType, t.Types)) return t.Text;
    return std::nullopt;
}

// An answer needs its service id and count byte before any entry.
constexpr std::size_t FirstEntry = 2;

} // namespace

std::optional<std::string_view> FaultDescription(std::uint16_t code, int unitType) {
    const FamilyTexts* group = GroupOf(unitType);
    if (!group) return std::nullopt;
    auto text = Find(group->Texts(), code);
    if (!text) return std::nullopt;
    // A type-specific text counts only for codes that the general table lists.
    text = TypeText(group->TypeTexts(), code, unitType).value_or(*text);
    if (text->empty()) return UnknownFaultText;
    return text;
}

FaultRow FaultRowOf(std::uint16_t code, int unitType) {
    if (const auto description = FaultDescription(code, unitType))
        return {FaultCodeText(code), std::string(*description)};
    return {FaultCodeDigits(code), std::string(UnknownFaultText)};
}

std::optional<std::vector<FaultRow>> DecodeFaultAnswer(std::span<const std::uint8_t> answer, int unitType) {
    if (answer.size() < FirstEntry || answer[0] != FaultAnswerId) return std::nullopt;
    // A count of zero gives the single no-faults row, whatever bytes follow it.
    if (answer[1] == 0) return std::vector<FaultRow>{{std::string(NoFaultsText), ""}};
    const auto entries = FaultEntriesOf(answer);
    if (entries.empty()) return EmptyFaultGrid();
    std::vector<FaultRow> rows;
    rows.reserve(entries.size());
    for (const auto& entry : entries)
        rows.push_back(FaultRowOf(entry.Code, unitType));
    return rows;
}

} // namespace velmotra
