#pragma once

// termios2 lives in the kernel's headers, which clash with glibc's <termios.h>; only the ioctls are used.
#include <asm/termbits.h>

namespace velmotra {

// A tty as a K-line wants it: raw bytes, eight bits, no parity, one stop bit, no flow control, no echo or
// translation by the kernel, and the speed given in baud (any speed, through BOTHER). The port and the
// virtual car's pseudo-terminal set their lines up alike.
void MakeRawLine(termios2& tio, int baud);

} // namespace velmotra
