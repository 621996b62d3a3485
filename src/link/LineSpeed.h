#pragma once

namespace velmotra {

// Whether a port that reports actual baud runs close enough to wanted to be used.
bool SpeedAccepted(int wanted, int actual);

} // namespace velmotra
