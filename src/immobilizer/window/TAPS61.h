#pragma once

#include "ImmoForm.h"

namespace velmotra {

// The APS-6.1 diagnosis window.
class TAPS61 : public ImmoForm {
public:
    explicit TAPS61(AppContext& app);
};

} // namespace velmotra
