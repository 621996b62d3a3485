#pragma once

class QProgressBar;

namespace velmotra {

// A progress bar started over at 0 of range and shown.
void StartProgress(QProgressBar* bar, int range);
// Moved on by some steps, never past its end.
void AdvanceProgress(QProgressBar* bar, int steps = 1);

} // namespace velmotra
