#pragma once

#include "ImmoForm.h"

namespace velmotra {

// The APS-6 diagnosis window.
class TAPS6 : public ImmoForm {
public:
    explicit TAPS6(AppContext& app);
};

} // namespace velmotra
