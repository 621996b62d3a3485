#include "TAPS6.h"

#include "immobilizer/APS6_Thread.h"

namespace velmotra {

TAPS6::TAPS6(Links links)
    : ImmoForm(std::move(links), Aps6Profile(), [](const Links& l, ImmoView& view, ImmoRequests& requests) {
          return std::make_unique<APS6_Thread>(l.Link, view, requests, l.Errors, l.ProgramDir);
      }) {}

} // namespace velmotra
