#pragma once

#include <QFont>

// Stand-in until the graph widgets land.
namespace velmotra {
inline QFont DigitFont(int pixelSize) {
    QFont font(QStringLiteral("DSEG7 Classic"));
    font.setPixelSize(pixelSize);
    return font;
}
} // namespace velmotra
