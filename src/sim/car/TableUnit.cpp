/*
 * Keeps each request's answer as a function of time, keyed by the exact request bytes. Lookup
 * frames that function's result and returns nothing for an unknown request. Registering a request
 * again replaces its earlier record.
 */
#include "TableUnit.h"

#include "link/Cp1251.h"

namespace velmotra {

void TableUnit::On(Bytes request, Bytes answerData) {
    // Fixed data is wrapped in a record that ignores the time.
    records_[std::move(request)] = [data = std::move(answerData)](Clock::time_point) { return data; };
}

void TableUnit::On(Bytes request, Record record) {
    records_[std::move(request)] = std::move(record);
}

std::optional<Bytes> TableUnit::Lookup(std::span<const std::uint8_t> request, Clock::time_point now) {
    const auto found = records_.find(Bytes(request.begin(), request.end()));
    if (found == records_.end()) return std::nullopt;
    return Frame(found->second(now));
}

Bytes IdentificationData(std::uint8_t option, std::string_view utf8Text) {
    Bytes data{0x5A, option};
    for (char c : Utf8ToCp1251(utf8Text))
        data.push_back(static_cast<std::uint8_t>(c));
    return data;
}

} // namespace velmotra
