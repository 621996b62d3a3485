#pragma once

#include "SteeringRequests.h"

#include "core/UnitPolling.h"
#include "core/UnitTable.h"

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

namespace velmotra {

class SteeringView;
class TErrorECU;

// What both steering units share on the polling road: their window's requests and views, the fault page's
// commands, and the live sample whose interval the graphs are drawn to. Each unit adds its addresses, its
// decoder and its pages.
class SteeringThread : public UnitPolling {
public:
    ~SteeringThread() override;

protected:
    SteeringThread(TCOMPortFunc& link, SteeringView& view, SteeringRequests& requests, TErrorECU& errors,
                   std::filesystem::path programDir, std::string separator, UnitKind kind);

    void CyclePeriod(double seconds) override;
    // The fault read, then the command the window posted.
    void FaultsPage(std::initializer_list<std::uint8_t> read);

    SteeringView& view_;
    SteeringRequests& requests_;
    TErrorECU& errors_;
    const std::string separator_;
};

} // namespace velmotra
