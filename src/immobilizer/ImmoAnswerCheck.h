#pragma once

#include "ImmoTables.h"
#include "ImmoView.h"

#include "link/AnswerCheckThread.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace velmotra {

class TCOMPortFunc;
class TErrorECU;
class TraceLog;

// What an exchange's answer is read as: the polling thread names it with each request.
enum class ImmoRead : std::uint8_t {
    Data,       // identification, key data, the APS-6's state byte, actuator and clear answers
    Faults,     // the APS-6's fault record (58)
    Status,     // the APS-6.1's status record (61 23) into its fault list
    InputState, // the APS-6's answer to an input's state request (70)
};

struct ImmoExpect {
    ImmoRead Read = ImmoRead::Data;
    // Read even when the exchange brought no answer; otherwise whatever came of a frame is only traced.
    bool EvenUnanswered = false;
    // Once the answer was read (a clear's): the stored and current lists back to one empty row each.
    bool ResetsFaultLists = false;
};

// The decoder of both immobilizers: one interpreter of the unit's tables. It takes each answer through the
// link's accept step, reads it as its exchange expects and tells the view what it shows. Nothing past the
// answer's own data length is read: a value whose bytes are not all there is formed from those that are,
// a status byte that is not there adds no lines.
class ImmoAnswerCheck : public AnswerCheckThread {
public:
    // expect is the polling thread's, which names it before each request and keeps it while the answer
    // is examined.
    ImmoAnswerCheck(TCOMPortFunc& link, ImmoView& view, TErrorECU& errors, TraceLog& log,
                    const ImmoProfile& profile, const ImmoExpect& expect);
    ~ImmoAnswerCheck() override;

    void Examine() override;

private:
    void DecodeAnswer(const Answer& answer) override;
    void Refused(const Acceptance& taken) override;
    void Data(const Answer& answer);
    void Faults(std::span<const std::uint8_t> data);
    void Status(std::span<const std::uint8_t> data);
    void InputState(std::span<const std::uint8_t> data);
    void ResetFaultLists();

    ImmoView& view_;
    const ImmoProfile& profile_;
    const ImmoExpect& expect_;
    // What the answer under way is read as: nothing when it is only traced.
    std::optional<ImmoRead> read_;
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
