#pragma once

#include <QRect>

namespace velmotra {

// 1024 over the screen width, in single precision as the windows have always used it: on a 1280-pixel screen
// it is 0.800000012, and a design size of 8 becomes 9.
float ScaleXFor(int screenWidth);
float ScaleX();
// A design size of fonts and grid rows on this screen.
int Scaled(int designSize);
// A rectangle of design units on this screen.
QRect ScaledRect(int x, int y, int width, int height);
QRect ScaledRect(const QRect& design);

} // namespace velmotra
