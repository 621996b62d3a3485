/*
 * Lists the requests for the four fault commands and finds one by the window's FaultCommand value;
 * the two clear requests carry three bytes and empty the grid first, while the two resets carry
 * two bytes.
 */
#include "engine/FaultCommands.h"

#include <algorithm>

namespace velmotra {
namespace {

constexpr std::array<FaultCommandRequest, 4> Requests{{
    {FaultCommandCode::ClearUnit, "Сброс ошибок ЭБУ", true, {0x14, 0x00, 0x00}, 3},
    {FaultCommandCode::ClearAll, "Сброс всех ошибок", true, {0x14, 0xFF, 0x00}, 3},
    {FaultCommandCode::ControllerReset, "Сброс контроллера", false, {0x11, 0x01}, 2},
    {FaultCommandCode::ResetWithInit, "Сброс ЭБУ с инициализацией", false, {0x11, 0x90}, 2},
}};

} // namespace

std::span<const FaultCommandRequest> FaultCommandRequests() {
    return Requests;
}

const FaultCommandRequest* FaultCommandRequestOf(std::int32_t faultCommand) {
    const auto it = std::find_if(Requests.begin(), Requests.end(), [&](const FaultCommandRequest& r) {
        return static_cast<std::int32_t>(r.Command) == faultCommand;
    });
    // The pointer points into a namespace-scope constexpr array, so it stays valid for the whole
    // run.
    return it == Requests.end() ? nullptr : &*it;
}

} // namespace velmotra
