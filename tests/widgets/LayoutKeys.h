#pragma once

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>

namespace velmotra::test {

// The native scan code of a key's place given by its PC scan code: X numbers its key codes eight above.
constexpr quint32 NativeScanCode(quint32 pcScanCode) {
#ifdef Q_OS_WIN
    return pcScanCode;
#else
    return pcScanCode + 8;
#endif
}

// A letter key as the platform delivers it under a layout: the layout's letter as Qt's key (upper case) and
// as the text, the keysym as the virtual key, and the scan code of the place.
struct KeyAtPlace {
    int Key;
    const char* Text;
    quint32 ScanCode;
    quint32 Keysym;
};

inline constexpr KeyAtPlace RussianS{0x42B, "ы", NativeScanCode(0x1F), 0x6D9};
inline constexpr KeyAtPlace RussianD{0x412, "в", NativeScanCode(0x20), 0x6D7};
inline constexpr KeyAtPlace RussianR{0x41A, "к", NativeScanCode(0x13), 0x6CB};
inline constexpr KeyAtPlace LatinS{Qt::Key_S, "s", NativeScanCode(0x1F), 's'};
inline constexpr KeyAtPlace LatinD{Qt::Key_D, "d", NativeScanCode(0x20), 'd'};

// Sends the key to the window's focused control (or to the window), as the platform does: a press goes
// after its shortcut check.
inline void SendKey(QWidget* window, QEvent::Type type, const KeyAtPlace& key,
                    Qt::KeyboardModifiers modifiers = Qt::NoModifier, bool autoRepeat = false) {
    QWidget* target = window->focusWidget() ? window->focusWidget() : window;
    const QString text = QString::fromUtf8(key.Text);
    if (type == QEvent::KeyPress) {
        QKeyEvent check(QEvent::ShortcutOverride, key.Key, modifiers, key.ScanCode, key.Keysym, 0, text,
                        autoRepeat);
        QCoreApplication::sendEvent(target, &check);
    }
    QKeyEvent event(type, key.Key, modifiers, key.ScanCode, key.Keysym, 0, text, autoRepeat);
    QCoreApplication::sendEvent(target, &event);
}

inline void PressKey(QWidget* window, const KeyAtPlace& key,
                     Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    SendKey(window, QEvent::KeyPress, key, modifiers);
}

inline void ReleaseKey(QWidget* window, const KeyAtPlace& key,
                       Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    SendKey(window, QEvent::KeyRelease, key, modifiers);
}

inline void ClickKey(QWidget* window, const KeyAtPlace& key,
                     Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    PressKey(window, key, modifiers);
    ReleaseKey(window, key, modifiers);
}

// The key held down: X repeats it as release and press pairs marked as auto-repeated.
inline void RepeatKey(QWidget* window, const KeyAtPlace& key, int times) {
    for (int i = 0; i < times; ++i) {
        SendKey(window, QEvent::KeyRelease, key, Qt::NoModifier, true);
        SendKey(window, QEvent::KeyPress, key, Qt::NoModifier, true);
    }
}

} // namespace velmotra::test
