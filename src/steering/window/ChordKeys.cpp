/*
 * Sees one window's keys application-wide, so that table chords reach their actions before any
 * control of that window does.
 */
#include "ChordKeys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace velmotra {

ChordKeys::ChordKeys(QWidget* window, Actions actions, std::set<int> passThrough)
    : QObject(window), window_(window), actions_(std::move(actions)), passThrough_(std::move(passThrough)) {
    // Installed on the application because key events go to the focused child. As the window's
    // child, the filter goes away with the window.
    qApp->installEventFilter(this);
}

bool ChordKeys::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride) return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || widget->window() != window_) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    const int modifiers =
        static_cast<int>(key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier));
    const bool passes = modifiers == Qt::NoModifier && passThrough_.contains(key->key());
    if (event->type() == QEvent::ShortcutOverride) {
        // Keep the window's own shortcuts (buttons' mnemonics) from acting on their own.
        if (passes) return false;
        event->accept();
        // Accepting the override turns a would-be shortcut into an ordinary key press, which the
        // code below then handles.
        return true;
    }
    if (passes) return false;
    if (modifiers == Qt::AltModifier && key->key() == Qt::Key_F4) {
        window_->close();
        return true;
    }
    const auto action = actions_.find({modifiers, key->key()});
    if (action != actions_.end()) action->second();
    return true;
}

} // namespace velmotra
