/*
 * Each settings call reports failure once the line queue has been closed.
 */
#include "QueuedPort.h"

namespace velmotra {

bool QueuedPort::SetReadInterval(int ms) {
    readIntervalMs_ = ms;
    return !line_.Closed();
}

bool QueuedPort::Purge() {
    line_.Clear();
    return !line_.Closed();
}

} // namespace velmotra
