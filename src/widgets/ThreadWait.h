#pragma once

#include "link/LinkThread.h"

namespace velmotra {

// Asks a client thread to end and waits for it while the user-interface thread keeps serving the thread's
// synchronous calls (its end step, a message box), so that the wait can never deadlock. Every owner passes
// its thread through here before it destroys it.
void StopAndWait(LinkThread* thread);

// Asks a client thread to end and returns at once: a window being closed does not wait for its run. The
// thread finishes on its own, its end step running on the hidden window, which lives on until its owner
// waits for the thread with StopAndWait.
void LetEnd(LinkThread* thread);

// Waits for the threads that closed windows let end: only one client thread at a time uses the link, so
// every new one starts after them. Call it in the user-interface thread before the new one starts.
void WaitForEndingThreads();

} // namespace velmotra
