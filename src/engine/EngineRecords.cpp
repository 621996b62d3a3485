/*
 * Collects a profile's decodings of one live record, in the profile's order; the unit-type
 * overload looks the profile up first and gives an empty list for a type without one.
 */
#include "EngineRecords.h"

#include "EngineCatalogue.h"

namespace velmotra {

std::vector<RecordDecoding> RecordsFor(const EngineProfile& profile, std::uint8_t record) {
    std::vector<RecordDecoding> found;
    for (const RecordDecoding& decoding : profile.Records)
        if (decoding.Record == record) found.push_back(decoding);
    return found;
}

std::vector<RecordDecoding> RecordsFor(int unitType, std::uint8_t record) {
    const EngineProfile* profile = FindEngineProfile(unitType);
    return profile ? RecordsFor(*profile, record) : std::vector<RecordDecoding>{};
}

} // namespace velmotra
