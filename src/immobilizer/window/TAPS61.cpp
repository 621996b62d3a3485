#include "TAPS61.h"

#include "immobilizer/APS61_Thread.h"

namespace velmotra {

TAPS61::TAPS61(Links links)
    : ImmoForm(std::move(links), Aps61Profile(), [](const Links& l, ImmoView& view, ImmoRequests& requests) {
          return std::make_unique<APS61_Thread>(l.Link, view, requests, l.Errors, l.ProgramDir);
      }) {}

} // namespace velmotra
