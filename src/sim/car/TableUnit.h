#pragma once

#include "sim/VirtualUnit.h"

#include <functional>
#include <map>
#include <string_view>

namespace velmotra {

// A built-in unit that answers from a table of requests. A record whose values move is a function of the
// time; the positive answer's data (service id first) is what the table holds.
class TableUnit : public VirtualUnit {
public:
    using Record = std::function<Bytes(Clock::time_point now)>;

    using VirtualUnit::VirtualUnit;

    void On(Bytes request, Bytes answerData);
    void On(Bytes request, Record record);

protected:
    std::optional<Bytes> Lookup(std::span<const std::uint8_t> request, Clock::time_point now) override;

private:
    std::map<Bytes, Record> records_;
};

// 5A <option> followed by the text's bytes in the Windows Cyrillic code page.
Bytes IdentificationData(std::uint8_t option, std::string_view utf8Text);

} // namespace velmotra
