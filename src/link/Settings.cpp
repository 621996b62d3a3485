/*
 * Holds each setting's file name, default, range and step in one table, with the lookups built on
 * it. The rows follow SettingId's order, so InfoOf indexes the table directly. Defaults, Snapshot
 * and Apply walk the table to move values between a Settings record and the atomic values in
 * effect.
 */
#include "Settings.h"

namespace velmotra {

namespace {
// PortIndex reaches 8: the ninth entry of the port list is the virtual car. PulseWidth is set only by the
// file and by the tuning, which tries 40 down to 10 ms.
constexpr std::array<SettingInfo, SettingCount> Table{{
    {SettingId::PortIndex, "PortIndex", 0, 0, 8, 1},
    {SettingId::BaudIndex, "BaudIndex", 0, 0, 0, 1},
    {SettingId::InitCycle, "InitCycle", 0, 0, 10, 1},
    {SettingId::RequestInterval, "RequestInterval", 200, 100, 1000, 10},
    {SettingId::P3Interval, "P3Interval", 55, 55, 1000, 5},
    {SettingId::PulseWidth, "PulseWidth", 25, 10, 40, 1},
    {SettingId::Dtr, "Dtr", 0, 0, 1, 1},
    {SettingId::Rts, "Rts", 0, 0, 1, 1},
    {SettingId::AltInit, "AltInit", 0, 0, 1, 1},
    {SettingId::ConnectAttempts, "ConnectAttempts", 3, 1, 100, 1},
}};
} // namespace

const std::array<SettingInfo, SettingCount>& SettingTable() {
    return Table;
}

// This relies on the rows being in enum order; if a row were moved, every lookup would read
// another setting's limits.
const SettingInfo& InfoOf(SettingId id) {
    return Table[static_cast<std::size_t>(id)];
}

// Searches the ten names one by one; an unknown name gives nullopt.
std::optional<SettingId> SettingByName(std::string_view name) {
    for (const auto& info : Table)
        if (info.Name == name) return info.Id;
    return std::nullopt;
}

// Both bounds are inclusive: RequestInterval accepts 100 and 1000 but not 99.
bool InRange(SettingId id, std::int32_t value) {
    const auto& info = InfoOf(id);
    return value >= info.Min && value <= info.Max;
}

Settings Settings::Defaults() {
    Settings settings;
    for (const auto& info : Table)
        settings[info.Id] = info.Default;
    return settings;
}

SettingsInEffect::SettingsInEffect() {
    Apply(Settings::Defaults());
}

Settings SettingsInEffect::Snapshot() const {
    Settings settings;
    for (const auto& info : Table)
        settings[info.Id] = Get(info.Id);
    return settings;
}

// Each value is stored on its own, so a reader running during Apply may see some old values and
// some new ones.
void SettingsInEffect::Apply(const Settings& settings) {
    for (const auto& info : Table)
        Set(info.Id, settings[info.Id]);
}

} // namespace velmotra
