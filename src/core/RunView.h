#pragma once

#include <functional>
#include <string>

namespace velmotra {

// What every unit's polling thread shows of its run, whatever else its unit's window shows. Every call
// returns once the front end has carried it out; texts are copied, never kept by reference.
class RunView {
public:
    virtual ~RunView() = default;

    // The start step: the stop button enabled, the start button disabled, panel 0 the port, panel 1
    // "Соединение с блоком ...".
    virtual void Started(const std::string& portStatus) = 0;
    // The completion step: panels 0 and 1 as the run ended, the buttons back.
    virtual void Ended(const std::string& portStatus, const std::string& exchangeStatus) = 0;
    virtual void SetStatus(int panel, const std::string& text) = 0;
    // Runs step in the front end's own thread and returns once it is done (a unit whose answers are
    // decoded there). A view without a thread of its own, whose calls may come from any thread, runs it
    // where it is called.
    virtual void InWindowThread(const std::function<void()>& step) { step(); }
};

} // namespace velmotra
