/*
 * Turns a port status into the words of the first status panel by a linear search of a fixed
 * table, and can add a reason in parentheses. The reason is the link's failed-open reason, or the
 * adapter's note when that is empty. A status missing from the table gives an empty text.
 */
#include "core/PortStatusText.h"

#include "link/TCOMPortFunc.h"

#include <algorithm>
#include <iterator>

namespace velmotra {

namespace {

struct StatusWords {
    PortStatus Status;
    const char* Text;
};

constexpr StatusWords Words[] = {
    {PortStatus::Opened, StatusPortOpened},
    {PortStatus::Closed, StatusPortClosed},
    {PortStatus::OpenFailed, StatusOpenFailed},
    {PortStatus::ReadSettingsFailed, StatusReadDcbFailed},
    {PortStatus::ApplySettingsFailed, StatusSetDcbFailed},
    {PortStatus::TimeoutsFailed, StatusTimeoutsFailed},
    {PortStatus::AdapterFailed, StatusAdapterFailed},
};

} // namespace

std::string PortStatusText(PortStatus status) {
    const auto* found = std::find_if(std::begin(Words), std::end(Words),
                                     [status](const StatusWords& w) { return w.Status == status; });
    return found == std::end(Words) ? std::string() : std::string(found->Text);
}

std::string PortStatusWithReason(const TCOMPortFunc& link) {
    const std::string text = PortStatusText(link.Status());
    std::string reason = link.OpenFailureReason();
    if (reason.empty()) reason = link.AdapterNote();
    // The reason is put right after the text with no space, so StatusPortClosed with reason "x"
    // gives "Порт закрыт(x)"; no reason leaves the text alone.
    return reason.empty() ? text : text + "(" + reason + ")";
}

} // namespace velmotra
