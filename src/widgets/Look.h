#pragma once

#include "DigitFont.h"

#include <QColor>
#include <QFont>
#include <QString>

class QTabWidget;
class QToolButton;
class QWidget;

namespace velmotra {

// The colours the unit windows share. Grey is the windows' own colour (13684944 as the windows store it).
inline const QColor WindowGrey{0xD0, 0xD0, 0xD0};
inline const QColor Silver{0xC0, 0xC0, 0xC0};
inline const QColor CaptionGrey{0x80, 0x80, 0x80};
inline const QColor ValueLime{0x00, 0xFF, 0x00};
inline const QColor MarkYellow{0xFF, 0xFF, 0x00};

// A colour as a style sheet writes it.
QString Css(const QColor& colour);

// The face of the windows' texts, its size in design points on this screen.
QFont Arial(int designPoints, bool bold = false);

// The window grey behind a widget and everything it holds.
void PaintGrey(QWidget* widget);

// A flat button of a unit window's tool row, in bold Arial, never taking the focus from the keyboard.
QToolButton* ToolButton(const QString& text, QWidget* parent);

// The unit windows' page tabs: grey, of one width, the chosen one's caption bold.
void StyleTabs(QTabWidget* pages);

// A caption bar of a group: white bold text on the caption grey.
QString CaptionBarStyle();
// A digital readout: lime on black.
QString ReadoutStyle();

} // namespace velmotra
