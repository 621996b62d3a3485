#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace velmotra {

// The ten link settings, in the order of option.cfg.
enum class SettingId {
    PortIndex,
    BaudIndex,
    InitCycle,
    RequestInterval,
    P3Interval,
    PulseWidth,
    Dtr,
    Rts,
    AltInit,
    ConnectAttempts,
};
inline constexpr std::size_t SettingCount = 10;
inline constexpr std::int32_t DefaultElmBaud = 38400;

struct SettingInfo {
    SettingId Id;
    std::string_view Name;
    std::int32_t Default;
    std::int32_t Min;
    std::int32_t Max;
    std::int32_t Step;
};

const std::array<SettingInfo, SettingCount>& SettingTable();
const SettingInfo& InfoOf(SettingId id);
std::optional<SettingId> SettingByName(std::string_view name);
bool InRange(SettingId id, std::int32_t value);

// The saved record: the content of option.cfg.
struct Settings {
    std::array<std::int32_t, SettingCount> Values{};

    std::int32_t operator[](SettingId id) const { return Values[static_cast<std::size_t>(id)]; }
    std::int32_t& operator[](SettingId id) { return Values[static_cast<std::size_t>(id)]; }
    static Settings Defaults();
};

// The settings every consumer reads at the moment of use; the settings dialog edits them while the link runs.
class SettingsInEffect {
public:
    SettingsInEffect();

    std::int32_t Get(SettingId id) const { return values_[Index(id)].load(std::memory_order_relaxed); }
    void Set(SettingId id, std::int32_t value) { values_[Index(id)].store(value, std::memory_order_relaxed); }
    Settings Snapshot() const;
    void Apply(const Settings& settings);

    // The adapter kind (an AdapterKind) and the speed of an ELM327's serial side. option.cfg has no room
    // for them, so they live in a file of their own beside it.
    std::atomic<std::int32_t> Adapter{0};
    std::atomic<std::int32_t> ElmBaud{DefaultElmBaud};

private:
    static std::size_t Index(SettingId id) { return static_cast<std::size_t>(id); }
    std::array<std::atomic<std::int32_t>, SettingCount> values_;
};

} // namespace velmotra
