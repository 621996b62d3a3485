#pragma once

namespace velmotra {

// Where the port stands after the last OpenPort or ClosePort: open, closed, never opened, or the step at
// which opening it failed. Whoever shows it to the user gives it its words.
enum class PortStatus {
    NotOpened,
    Opened,
    Closed,
    OpenFailed,          // the device could not be opened
    ReadSettingsFailed,  // its line settings could not be read
    ApplySettingsFailed, // nor set
    TimeoutsFailed,      // nor its read time-outs
    AdapterFailed,       // the port opened, but the adapter behind it could not be set up
};

} // namespace velmotra
