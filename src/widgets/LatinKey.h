#pragma once

class QKeyEvent;

namespace velmotra {

// The key of the Latin layout at the place of the pressed key. The windows' keys are places on the keyboard,
// so that they act whichever layout is on: a Cyrillic letter stands for the key it sits on in the standard
// Russian layout, and a key that is no letter of either layout is found by its scan code. Latin letters,
// digits and keys that are not in the main block come back as they are.
int LatinKey(const QKeyEvent& event);

} // namespace velmotra
