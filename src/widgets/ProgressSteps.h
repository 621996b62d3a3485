#pragma once

class QProgressBar;
class QRect;
class QWidget;

namespace velmotra {

// A hidden progress bar as the program's windows have them: a bar without a percentage text.
QProgressBar* NewProgressBar(QWidget* parent, const QRect& bounds);
// A progress bar started over at 0 of range and shown.
void StartProgress(QProgressBar* bar, int range);
// Moved on by some steps, never past its end.
void AdvanceProgress(QProgressBar* bar, int steps = 1);

} // namespace velmotra
