#pragma once

#include "link/LinkThread.h"

namespace velmotra {

// Asks a client thread to end and waits for it while the user-interface thread keeps serving the thread's
// synchronous calls (its end step, a message box), so that the wait can never deadlock.
void StopAndWait(LinkThread* thread);

} // namespace velmotra
