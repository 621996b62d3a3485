/*
 * Filters every key event of the application before any widget sees it, keeps only those aimed at
 * one window, and routes them through a table of chords. Each key is mapped to its Latin place.
 * Pass-through chords go on while their test holds. Every other event is consumed: presses run the
 * chord's binding, releases end held commands, and shortcut overrides are accepted so the window's
 * own shortcuts stay still. held_ ties a held press to its release by key alone, so a release with
 * other modifiers still ends it.
 */
#include "KeyPreview.h"

#include "LatinKey.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace velmotra {

namespace {

// Turns the two key-to-action maps into Press bindings: the first with no modifier, the second
// with Alt. A key found in both maps gets two separate chords.
KeyPreview::Bindings PlainAndAlt(const KeyPreview::Actions& actions, const KeyPreview::Actions& altActions) {
    KeyPreview::Bindings bindings;
    for (const auto& [key, action] : actions)
        bindings[{Qt::NoModifier, key}].Press = action;
    for (const auto& [key, action] : altActions)
        bindings[{Qt::AltModifier, key}].Press = action;
    return bindings;
}

} // namespace

KeyPreview::KeyPreview(QWidget* window, Bindings bindings, PassThrough passThrough)
    : QObject(window), window_(window), bindings_(std::move(bindings)), passThrough_(std::move(passThrough)) {
    // Installed on the application rather than on the window, so it sees events sent to any of the
    // window's child widgets.
    qApp->installEventFilter(this);
}

KeyPreview::KeyPreview(QWidget* window, const Actions& actions, const Actions& altActions)
    : KeyPreview(window, PlainAndAlt(actions, altActions)) {}

bool KeyPreview::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease && type != QEvent::ShortcutOverride)
        return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || widget->window() != window_) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    // Only Shift, Ctrl and Alt count. Keypad and Meta bits are dropped, so a binding matches
    // whether or not they are set.
    const int modifiers =
        static_cast<int>(key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier));
    const Chord chord{modifiers, LatinKey(*key)};
    if (const auto passes = passThrough_.find(chord); passes != passThrough_.end() && passes->second())
        return false;
    if (type == QEvent::ShortcutOverride) {
        // Keep the window's own shortcuts (menus, buttons' mnemonics) from acting on their own.
        event->accept();
    } else if (type == QEvent::KeyRelease) {
        Released(chord.second, key->isAutoRepeat());
    } else if (chord == Chord{Qt::AltModifier, Qt::Key_F4}) {
        // Alt+F4 is checked after the pass-through table, so a pass-through entry for it comes
        // first. It is checked before the bindings, so a binding for Alt+F4 never runs.
        window_->close();
    } else {
        Pressed(chord, key->isAutoRepeat());
    }
    return true;
}

void KeyPreview::Pressed(const Chord& chord, bool autoRepeat) {
    const auto found = bindings_.find(chord);
    if (found == bindings_.end()) return;
    const Binding& binding = found->second;
    if (binding.Press) binding.Press();
    if (autoRepeat) return;
    // An auto-repeated press runs Press only. The release is stored, and Hold run, on the first
    // press alone.
    if (binding.Release) held_[chord.second] = binding.Release;
    if (binding.Hold) binding.Hold();
}

void KeyPreview::Released(int key, bool autoRepeat) {
    if (autoRepeat) return;
    const auto found = held_.find(key);
    if (found == held_.end()) return;
    // The release is moved out and erased before it runs, so a release that changes held_ works on
    // a map no longer holding its own entry.
    const std::function<void()> release = std::move(found->second);
    held_.erase(found);
    release();
}

} // namespace velmotra
