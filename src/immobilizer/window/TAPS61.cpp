/*
 * Builds the APS-6.1 window from the shared form, with the APS-6.1 profile and a maker of its
 * polling thread.
 */
#include "TAPS61.h"

#include "immobilizer/APS61_Thread.h"

namespace velmotra {

TAPS61::TAPS61(AppContext& app)
    : ImmoForm(app, Aps61Profile(), [](AppContext& a, ImmoView& view, ImmoRequests& requests) {
          return std::make_unique<APS61_Thread>(a.Link, view, requests, a.Errors, a.ProgramDir);
      }) {}

} // namespace velmotra
