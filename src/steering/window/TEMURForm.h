#pragma once

#include "SteeringForm.h"

namespace velmotra {

// The EMUR window: seven graph rows, five indicators and six mode lamps; faults; the unit's passport.
class TEMURForm : public SteeringForm {
public:
    TEMURForm(AppContext& app, QWidget* parent = nullptr);
};

} // namespace velmotra
