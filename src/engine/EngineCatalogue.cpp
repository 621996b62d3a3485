/*
 * Builds the table of engine profiles once, on first use, from the family sources. Each source is
 * checked by MakeLists, which throws logic_error when its lists or records do not fit the window,
 * and is then copied into a ProfileLists kept in a deque. Every unit type of the source gets its
 * own EngineProfile, whose spans view that shared ProfileLists. The profiles are sorted by unit
 * type, and the free functions at the end read them through TheCatalogue.
 */
#include "engine/EngineCatalogue.h"

#include "catalogue/ProfileSource.h"
#include "core/UnitTypes.h"
#include "engine/EngineRequests.h"

#include <algorithm>
#include <deque>
#include <stdexcept>
#include <string>

namespace velmotra {

namespace {

using namespace catalogue;

// The lists that every type built from one source points at.
struct ProfileLists {
    std::vector<std::string_view> ParamNames;
    std::vector<std::string_view> CheckListItems;
    std::vector<std::string_view> GraphListItems;
    std::vector<GraphScale> GraphScales;
    std::vector<std::string_view> AdcRows;
    ParamSetList ParamSets;
    std::vector<std::string_view> ActuatorItems;
    // The array is zero-initialised, so every slot past the last actuator stays 0.
    std::array<std::uint8_t, ActuatorIdCount> ActuatorIds{};
    std::vector<int> SliderItems;
    // These are the slider items that keep the buttons on the graph page.
    std::vector<int> TableOnlySliderItems;
    std::vector<std::string_view> MisfireRows;
    std::vector<std::string_view> KnockRows;
    std::vector<RecordDecoding> Records;
    std::vector<std::uint8_t> TableRecords;
    std::vector<std::uint8_t> GraphRecords;
    std::vector<std::uint8_t> ExtraRecords;
};

// A family table that does not fit the window's areas is a programming error, found by the first lookup.
void Require(bool holds, const ProfileSource& source, const char* what) {
    if (!holds)
        throw std::logic_error("engine catalogue, unit type " + std::to_string(source.UnitTypes.front()) +
                               ": " + what);
}

bool Contains(const std::vector<std::uint8_t>& records, std::uint8_t record) {
    return std::find(records.begin(), records.end(), record) != records.end();
}

// A type whose records do not reach its pages would show an empty window without an error: such a table is
// refused when the catalogue is built.
void RequireRecords(const ProfileSource& source) {
    // Each of the three pages must ask for at least one record.
    Require(!source.Records.empty(), source, "no live record");
    Require(!source.TableRecords.empty() && !source.GraphRecords.empty() && !source.ExtraRecords.empty(),
            source, "a page asks for no record");
    // A decoding's record must be polled by each page that shows its target. A Params record must
    // be on both the table and the graph page, an Adc record on the table page, and a Misfire or
    // Knock record on the extra page of a type that has one. For example, a Params decoding of
    // record 0x01 listed only in TableRecords is refused.
    for (const RecordDecoding& decoding : source.Records) {
        bool polled = false;
        switch (decoding.Target) {
        case RecordTarget::Params:
            polled = Contains(source.TableRecords, decoding.Record) &&
                     Contains(source.GraphRecords, decoding.Record);
            break;
        case RecordTarget::Adc:
            polled = Contains(source.TableRecords, decoding.Record);
            break;
        case RecordTarget::Misfire:
        case RecordTarget::Knock:
            polled = source.ExtraPage && Contains(source.ExtraRecords, decoding.Record);
            break;
        }
        Require(polled, source, "a record no page asks for");
        // The rows of all of a layout's parts are counted together; only a layout with no rows at
        // all is refused.
        std::size_t rows = 0;
        for (const auto& part : decoding.Layout.Parts)
            rows += part.size();
        Require(rows > 0, source, "a record layout without rows");
    }
    // This is the reverse check: every record the table or graph page asks for must have at least
    // one decoding. The extra page's records are not checked this way.
    for (const auto* page : {&source.TableRecords, &source.GraphRecords})
        for (std::uint8_t record : *page)
            Require(std::any_of(source.Records.begin(), source.Records.end(),
                                [record](const RecordDecoding& d) { return d.Record == record; }),
                    source, "a page asks for a record it cannot read");
}

// The checks run before any copying, so no profile is made from a source that breaks a limit. The
// lengths must nest: for example, 120 parameters within 300 slots, a check list of 40 within 120,
// and a graph list of 20 within 40. A set must be shorter than SetCopyLength because the window's
// copy also holds the count, so a set has at most 99 entries.
ProfileLists MakeLists(const ProfileSource& source) {
    Require(!source.UnitTypes.empty(), source, "no unit type");
    RequireRecords(source);
    Require(source.Params.size() <= ParamSlotCount, source, "too many parameters");
    Require(source.CheckListCount <= source.Params.size(), source, "check list longer than the parameters");
    Require(source.GraphListCount <= source.CheckListCount, source, "graph list longer than the check list");
    Require(source.Actuators.size() <= ActuatorIdCount, source, "too many actuators");
    for (const ParamSet& set : source.ParamSets)
        Require(set.size() < SetCopyLength, source, "predefined set too long");

    ProfileLists lists;
    for (const ParamRow& row : source.Params) {
        lists.ParamNames.push_back(row.Name);
        lists.GraphScales.push_back(row.Scale);
    }
    // The check list is the short names of the first CheckListCount parameters, and the graph list
    // is the first GraphListCount of those, so item i of either list is parameter i.
    for (std::size_t i = 0; i < source.CheckListCount; ++i)
        lists.CheckListItems.push_back(source.Params[i].Short);
    lists.GraphListItems.assign(lists.CheckListItems.begin(),
                                lists.CheckListItems.begin() + source.GraphListCount);
    lists.AdcRows = source.AdcRows;
    lists.ParamSets = source.ParamSets;
    // An actuator's position in the source is its list item number, used for ActuatorIds,
    // SliderItems and TableOnlySliderItems alike.
    for (std::size_t i = 0; i < source.Actuators.size(); ++i) {
        const ActuatorRow& actuator = source.Actuators[i];
        lists.ActuatorItems.push_back(actuator.Name);
        lists.ActuatorIds[i] = actuator.Id;
        if (actuator.Slider) lists.SliderItems.push_back(static_cast<int>(i));
        if (actuator.Slider && actuator.ButtonsOnGraph)
            lists.TableOnlySliderItems.push_back(static_cast<int>(i));
    }
    lists.MisfireRows = source.MisfireRows;
    lists.KnockRows = source.KnockRows;
    lists.Records = source.Records;
    lists.TableRecords = source.TableRecords;
    lists.GraphRecords = source.GraphRecords;
    lists.ExtraRecords = source.ExtraRecords;
    return lists;
}

// Owns every profile and the lists the profiles view.
class Catalogue {
public:
    Catalogue() {
        // Each family function yields its sources; a source that fails a check throws out of this
        // constructor.
        for (auto family :
             {R83Family, E2Family, MP70Family, M797Family, ME1797Family, ME1797GazFamily, Mikas11Family})
            for (const ProfileSource& source : family())
                Add(source);
        // The profiles are sorted so that EngineProfiles hands them out in unit-type order.
        std::sort(profiles_.begin(), profiles_.end(),
                  [](const EngineProfile& a, const EngineProfile& b) { return a.UnitType < b.UnitType; });
    }

    std::span<const EngineProfile> Profiles() const { return profiles_; }

private:
    void Add(const ProfileSource& source) {
        // The reference is taken once the lists sit in the deque, so the spans below point at
        // their lasting storage, not at the temporary that MakeLists returned.
        const ProfileLists& lists = lists_.emplace_back(MakeLists(source));
        for (int unitType : source.UnitTypes) {
            const UnitTypeEntry* entry = FindUnitType(unitType);
            // Each unit type must be an engine type in the unit-type table, which also supplies
            // its caption and settings file.
            if (!entry || entry->Kind != UnitKind::Engine)
                throw std::logic_error("engine catalogue: unit type " + std::to_string(unitType) +
                                       " is not an engine type of the unit-type table");
            // Every profile of one source shares the same lists; the type-specific fields come
            // from the unit-type entry and the source.
            EngineProfile profile{
                .UnitType = unitType,
                .Caption = entry->EngineCaption,
                .SettingsFile = entry->SettingsFile,
                .DiagAddress = source.DiagAddress,
                .ExtraPage = source.ExtraPage,
                .ParamNames = lists.ParamNames,
                .CheckListItems = lists.CheckListItems,
                .GraphListItems = lists.GraphListItems,
                .GraphScales = lists.GraphScales,
                .AdcRows = lists.AdcRows,
                .ParamSets = {},
                .ActuatorItems = lists.ActuatorItems,
                .ActuatorIds = lists.ActuatorIds,
                .SliderItems = lists.SliderItems,
                .ActuatorDropDownRows = source.ActuatorDropDownRows,
                .ExtraCaption = source.ExtraCaption,
                .MisfireRows = lists.MisfireRows,
                .KnockRows = lists.KnockRows,
                .Passport = MakePassportLayout(source.Passport),
                .Records = lists.Records,
                .Polled = {lists.TableRecords, lists.GraphRecords, lists.ExtraRecords},
                .SecurityAccess = source.SecurityAccess,
                .SetsTimings = source.SetsTimings,
                .TableOnlySliderItems = lists.TableOnlySliderItems,
            };
            // The nine sets are filled one by one after the aggregate is built.
            for (int set = 0; set < PredefinedSetCount; ++set)
                profile.ParamSets[set] = lists.ParamSets[set];
            // The profile is copied into the vector. Its spans point into lists_, so a later
            // reallocation of profiles_ leaves them valid.
            profiles_.push_back(profile);
        }
    }

    std::deque<ProfileLists> lists_; // a deque keeps the lists where the profiles point
    std::vector<EngineProfile> profiles_;
};

// The catalogue is a function-local static, so it is built on the first call and its
// initialisation is synchronised across threads. If the constructor throws, the next call tries
// again.
const Catalogue& TheCatalogue() {
    static const Catalogue catalogue;
    return catalogue;
}

} // namespace

// A linear search over the sorted profiles; nullptr when no profile has the type.
const EngineProfile* FindEngineProfile(int unitType) {
    const std::span<const EngineProfile> profiles = TheCatalogue().Profiles();
    const auto found = std::find_if(profiles.begin(), profiles.end(),
                                    [unitType](const EngineProfile& p) { return p.UnitType == unitType; });
    return found == profiles.end() ? nullptr : &*found;
}

std::span<const EngineProfile> EngineProfiles() {
    return TheCatalogue().Profiles();
}

// A set number outside 0..8 gives an empty list. Entries are kept in order when they index
// ParamNames: for a type with 120 parameters, {3, 150, -1, 7} gives {3, 7}.
std::vector<std::int32_t> SetEntries(const EngineProfile& profile, int set) {
    std::vector<std::int32_t> entries;
    if (set < 0 || set >= PredefinedSetCount) return entries;
    for (std::int32_t number : profile.ParamSets[set])
        if (number >= 0 && static_cast<std::size_t>(number) < profile.ParamNames.size())
            entries.push_back(number);
    return entries;
}

bool IsSliderItem(const EngineProfile& profile, int item) {
    return std::find(profile.SliderItems.begin(), profile.SliderItems.end(), item) !=
           profile.SliderItems.end();
}

// On the graph page, a slider item listed in TableOnlySliderItems counts as a button item; on
// every other page it is a slider. So an item with Slider and ButtonsOnGraph gives true on
// PageTable and false on PageGraph.
bool IsSliderItem(const EngineProfile& profile, int item, int page) {
    if (!IsSliderItem(profile, item)) return false;
    return page != PageGraph ||
           std::find(profile.TableOnlySliderItems.begin(), profile.TableOnlySliderItems.end(), item) ==
               profile.TableOnlySliderItems.end();
}

} // namespace velmotra
