/*
 * Holds what both steering decoders share: the window they report to, the decimal separator, and
 * the step that turns a fault answer into the window's fault list.
 */
#include "SteeringAnswerCheck.h"

#include "SteeringFaults.h"
#include "SteeringView.h"

namespace velmotra {

SteeringAnswerCheck::SteeringAnswerCheck(TCOMPortFunc& link, SteeringView& view, TErrorECU& errors,
                                         TraceLog& log, const AnswerStyle& trace,
                                         std::vector<std::uint8_t> sources, std::string separator)
    : AnswerCheckThread(link, errors, log, {trace, std::move(sources)}, RemarksOn(view, 2)), view_(view),
      separator_(std::move(separator)) {}

void SteeringAnswerCheck::DecodeFaults(const SteeringFaultTable& table, std::span<const std::uint8_t> data) {
    const auto list = DecodeSteeringFaults(table, data);
    // Not a fault answer of this table, so the window's list is left untouched.
    if (!list) return;
    if (list->NoFaults)
        view_.ShowNoFaults();
    else
        view_.ShowFaults(list->Rows);
}

} // namespace velmotra
