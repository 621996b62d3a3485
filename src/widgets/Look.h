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
// The airbag window's warnings and its restraint picture's states.
inline const QColor WarningRed{0xD0, 0x00, 0x00};
inline const QColor AllRightGreen{0x00, 0x80, 0x00};

// A colour as a style sheet writes it.
QString Css(const QColor& colour);

// The face of the windows' texts, its size in design points on this screen.
QFont Arial(int designPoints, bool bold = false);

// The application's own face at a design size in points on this screen.
QFont InterfaceFont(int designPoints);
// The same face, bold or not.
QFont Bold(QFont font, bool bold = true);
// The live tables' value column: the seven-segment face, bold.
QFont LiveValueFont();
// A digital readout's face at a design size in points on this screen.
QFont ReadoutDigits(int designPoints);
// The research window's exchange pane: a fixed-pitch face.
QFont MonoFont();

// The window grey as a widget's window colour; PaintGrey also fills the widget's background with it.
void GreyWindowRole(QWidget* widget);
// The window grey behind a widget and everything it holds.
void PaintGrey(QWidget* widget);

// A flat button of a unit window's tool row, in bold Arial, never taking the focus from the keyboard.
QToolButton* ToolButton(const QString& text, QWidget* parent);

// The unit windows' page tabs: grey, of one width, the chosen one's caption bold.
void StyleTabs(QTabWidget* pages);

// A caption bar of a group: white bold text on the caption grey.
QString CaptionBarStyle();
// A digital readout: lime on black; as a label's whole sheet; with room around its digits.
QString ReadoutStyle();
QString ReadoutLabelStyle();
QString PaddedReadoutStyle();
// The window grey behind the widgets of one class (a dialog's own class name).
QString GreyBackgroundStyle(const QString& className);
// The window grey behind scroll areas and their pages.
QString GreyScrollAreasStyle();
// A grid on the window grey with grey lines; its ink stays black while it is off.
QString GreyTableStyle();
QString DisabledTableInkStyle();
// A mode lamp: black while off, red when lit for an alarm, green when lit otherwise.
QString LampStyle(bool lit, bool alarm);
// A text coloured while it is on: a warning in bold red, a state in red or green.
QString WarningStyle();
QString EnabledInkStyle(const QColor& colour);
// A bar of the restraint picture.
QString WarningBarStyle();

// The program's windows around the units'.
// The About window's title (navy, bold) and version line (bold).
QString AboutTitleStyle();
QString BoldTextStyle();
// The main window's notice of what detection could not do: dark red, bold.
QString NoticeStyle();
// The settings window: its light grey, and the green band behind a hint.
inline const QColor SettingsGrey{0xEC, 0xEC, 0xEC};
QString HintBandStyle();
// The first-start dialog's small print.
QFont SmallPrint(QFont font);

} // namespace velmotra
