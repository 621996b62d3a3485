/*
 * Builds the APS-6 window from the shared form, with the APS-6 profile and a maker of its polling
 * thread.
 */
#include "TAPS6.h"

#include "immobilizer/APS6_Thread.h"

namespace velmotra {

TAPS6::TAPS6(AppContext& app)
    : ImmoForm(app, Aps6Profile(), [](AppContext& a, ImmoView& view, ImmoRequests& requests) {
          return std::make_unique<APS6_Thread>(a.Link, view, requests, a.Errors, a.ProgramDir);
      }) {}

} // namespace velmotra
