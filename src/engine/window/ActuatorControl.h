#pragma once

#include "engine/EngineRequests.h"

namespace velmotra {

struct EngineProfile;

// What the engine window's actuator controls post to the polling thread. Both actuator pages have their own
// selection, slider value and hand-back identifier; a command from one page gives up the other's. Every
// posting writes its value fields first and ActuatorPending last.
class ActuatorControl {
public:
    enum Action : int { None = 0, On = 1, Off = 2, Value = 3 };

    explicit ActuatorControl(EngineRequests& requests) : requests_(requests) {}

    void Configure(const EngineProfile& profile);
    // The window shown: every field cleared, the thread told to look.
    void Shown();
    // A run started on `page`: nothing is driven yet, the selected actuator is asked for its state.
    void Started(int page);
    // An actuator chosen in the list of `page` (PageTable or PageGraph): a driven one goes back to the unit
    // first, then the new one is asked for its state.
    void Select(int page, int item);
    // On, off or a slider value from `page`.
    void Command(int page, Action action, int sliderValue = 0);
    void PageChanged(int page);

    int SliderValue(int page) const;

private:
    void ForgetCommands();
    EngineRequests& requests_;
};

} // namespace velmotra
