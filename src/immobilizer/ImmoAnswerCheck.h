#pragma once

#include "ImmoTables.h"
#include "ImmoView.h"

#include "link/AcceptStep.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace velmotra {

class TCOMPortFunc;
class TErrorECU;
class TraceLog;

// The decoders of both immobilizers: one interpreter of the unit's tables. Each takes the answer in the
// link's buffers through the link's accept step and tells the view what it shows. Nothing past the
// answer's own data length is read: a value whose bytes are not all there is formed from those that are,
// a status byte that is not there adds no lines.
class ImmoAnswerCheck {
public:
    ImmoAnswerCheck(TCOMPortFunc& link, ImmoView& view, TErrorECU& errors, TraceLog& log,
                    const ImmoProfile& profile);

    // Identification, key data, the APS-6's state byte, actuator and clear answers.
    void Data();
    // The APS-6's fault record (58).
    void Faults();
    // The APS-6.1's status record (61 23) into its fault list.
    void Status();
    // The APS-6's answer to an input's state request (70).
    void InputState();
    // After a clear: the stored and current lists back to one empty row each.
    void ResetFaultLists();
    // An exchange that brought no answer: whatever came of a frame is traced, nothing is shown.
    void Trace();

private:
    ImmoView& view_;
    const ImmoProfile& profile_;
    // Every decoder takes the answer through it: the parameter grid's from any of the profile's sources.
    AcceptStep accept_;
};

// Pure pieces of the interpreter, for the decoders and their tests. data is the answer's data with the
// service id first.

std::vector<ListRow> StateList(std::span<const std::uint8_t> data);
// The APS-6's fault record: the stored and the current fault lists.
std::vector<ListRow> StoredFaultList(std::span<const std::uint8_t> data);
std::vector<ListRow> CurrentFaultList(std::span<const std::uint8_t> data);
// The APS-6.1's status record.
std::vector<ListRow> StatusFaultList(std::span<const std::uint8_t> data);
// The input-state label for an answer 70; nothing when it leaves the label as it is.
std::optional<std::string> InputStateText(std::span<const Input> inputs, std::span<const std::uint8_t> data);

} // namespace velmotra
