#pragma once

class QWidget;

namespace velmotra {

// The caption zoom between a window's centre and its bounds: outwards when it opens, back when it closes.
// Off where nothing is drawn (the offscreen platform).
void ZoomOpen(QWidget* window);
void ZoomClose(QWidget* window);

} // namespace velmotra
