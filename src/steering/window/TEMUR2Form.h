#pragma once

#include "SteeringForm.h"

namespace velmotra {

// The Mando unit's window: five graph rows, the voltage indicator and the identification; faults. It opens
// on its fault page.
class TEMUR2Form : public SteeringForm {
public:
    TEMUR2Form(AppContext& app, QWidget* parent = nullptr);
};

} // namespace velmotra
