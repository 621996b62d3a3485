#include "KeyPreview.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace velmotra {

KeyPreview::KeyPreview(QWidget* window, Actions actions, Actions altActions)
    : QObject(window), window_(window), actions_(std::move(actions)), altActions_(std::move(altActions)) {
    qApp->installEventFilter(this);
}

bool KeyPreview::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride) return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || widget->window() != window_) return false;
    if (event->type() == QEvent::ShortcutOverride) {
        // Keep the window's own shortcuts (menus, buttons' mnemonics) from acting on their own.
        event->accept();
        return true;
    }
    const auto* key = static_cast<QKeyEvent*>(event);
    const Qt::KeyboardModifiers modifiers =
        key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    if (modifiers == Qt::AltModifier && key->key() == Qt::Key_F4) {
        window_->close();
    } else if (modifiers == Qt::AltModifier) {
        const auto action = altActions_.find(key->key());
        if (action != altActions_.end()) action->second();
    } else if (modifiers == Qt::NoModifier) {
        const auto action = actions_.find(key->key());
        if (action != actions_.end()) action->second();
    }
    return true;
}

} // namespace velmotra
