#include "core/UnitTable.h"

#include <algorithm>
#include <charconv>

namespace velmotra {

namespace {

// The engine's types name their own address in the catalogue; these are the ones detection tries.
constexpr std::uint8_t EngineAddresses[] = {0x10, 0x11};
constexpr std::uint8_t ImmoAddresses[] = {0xC0};
// The APS-6.1 reads the driver's door module too.
constexpr std::uint8_t Aps61Addresses[] = {0xC0, 0xA1};
// The body's gateway, its controller and the driver's door module.
constexpr std::uint8_t BodyAddresses[] = {0xC0, 0xA0, 0xA1};
constexpr std::uint8_t EmurAddresses[] = {0x30, 0x60};
constexpr std::uint8_t MandoAddresses[] = {0x04};
constexpr std::uint8_t AirbagAddresses[] = {0x2C};

// The engine's identification answers and its passport records carry text, as do the steering's and the
// airbag's identification records; the steering units' lines end without a blank line.
constexpr AnswerStyle EngineTrace{
    {AnswerTextRule{0x5A, {AnyByte, NoByte, NoByte}}, {0x61, {0xA1, 0xA2, 0xA3}}}, "\n\n"};
constexpr AnswerStyle EmurTrace{{AnswerTextRule{0x5A, {0x80, NoByte, NoByte}}}, "\n"};
constexpr AnswerStyle MandoTrace{{AnswerTextRule{0x61, {0x90, 0x80, NoByte}}}, "\n"};
constexpr AnswerStyle AirbagTrace{{AnswerTextRule{0x61, {0xC1, 0x80, NoByte}}}, "\n\n"};

constexpr UnitKindEntry Kinds[] = {
    {UnitKind::Engine, "engine", EngineAddresses, "ECU.log", EngineTrace, " Диагностика ЭБУ", false, {}, {}},
    {UnitKind::Aps6, "aps6", ImmoAddresses, "aps6.log", TextOfEveryAnswer, " Диагностика АПС6", true,
     EquipmentRow::Immobilizer, "АПС6(4)"},
    {UnitKind::Aps61, "aps61", Aps61Addresses, "aps61.log", TextOfEveryAnswer, " Диагностика АПС 6.1", true,
     EquipmentRow::Immobilizer, "АПС6.1"},
    {UnitKind::Body, "body", BodyAddresses, "eplux.log", TextOfEveryAnswer,
     " Диагностика электропакета КАЛИНА ЛЮКС", true, EquipmentRow::Body, "Калина ЛЮКС"},
    {UnitKind::Emur, "emur", EmurAddresses, "emur.log", EmurTrace,
     "Диагностика усилителя руля (Калуга/Махачкала/ДААЗ)", true, EquipmentRow::Steering, ""},
    {UnitKind::Mando, "mando", MandoAddresses, "mando.log", MandoTrace, "Диагностика ЭМУР Mando (Корея)",
     true, EquipmentRow::Steering, "ЭМУР MANDO (Корея)"},
    {UnitKind::Airbag, "airbag", AirbagAddresses, "pb.log", AirbagTrace, " Подушки безопасности", true,
     EquipmentRow::Airbag, ""},
};
static_assert(CoversEveryKind(Kinds));

} // namespace

std::span<const UnitKindEntry> UnitKinds() {
    return Kinds;
}

const UnitKindEntry& KindEntry(UnitKind kind) {
    return Kinds[static_cast<std::size_t>(kind)];
}

std::vector<std::uint8_t> AddressesOf(UnitKind kind) {
    const auto addresses = KindEntry(kind).Addresses;
    return {addresses.begin(), addresses.end()};
}

const UnitKindEntry* KindOnRow(EquipmentRow row, std::string_view typeLine) {
    const UnitKindEntry* any = nullptr;
    for (const UnitKindEntry& entry : Kinds) {
        if (!entry.OnEquipmentRow || entry.Row != row) continue;
        if (entry.DetectedType == typeLine) return &entry;
        if (entry.DetectedType.empty() && !any) any = &entry;
    }
    return any;
}

} // namespace velmotra
