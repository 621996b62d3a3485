#pragma once

#include <QObject>

#include <functional>
#include <map>
#include <utility>

class QWidget;

namespace velmotra {

// A window's keyboard, seen before its controls. Keys are places on the keyboard: every key is taken as the
// key of the Latin layout at its place (LatinKey), so a window's table acts whichever layout is on. A key
// with exactly the modifiers of a table entry runs that entry; every key is then consumed, and so is every
// key not in the table, except Alt+F4, which closes the window, and the pass-through chords, which go on to
// the control that has the focus while their condition holds.
class KeyPreview : public QObject {
public:
    using Chord = std::pair<int, int>; // modifiers (Shift, Ctrl, Alt only), Latin key

    // A key that holds a command (Hold, Release) gives it once when it goes down and takes it back when it
    // comes up; the keyboard's auto-repeat in between does nothing. Press acts on every press, the
    // auto-repeated ones included.
    struct Binding {
        std::function<void()> Press;
        std::function<void()> Hold;
        std::function<void()> Release;

        // A key that acts on every press.
        static Binding Pressing(std::function<void()> press) { return {std::move(press), {}, {}}; }
        // A key that only holds a command.
        static Binding Holding(std::function<void()> hold, std::function<void()> release) {
            return {{}, std::move(hold), std::move(release)};
        }
    };
    // A window's keys, written one a line.
    struct Bindings : std::map<Chord, Binding> {
        void On(int modifiers, int key, std::function<void()> press) {
            (*this)[{modifiers, key}] = Binding::Pressing(std::move(press));
        }
        void Hold(int modifiers, int key, std::function<void()> hold, std::function<void()> release) {
            (*this)[{modifiers, key}] = Binding::Holding(std::move(hold), std::move(release));
        }
    };
    using PassThrough = std::map<Chord, std::function<bool()>>;
    // Plain keys and keys with Alt alone, acting on every press.
    using Actions = std::map<int, std::function<void()>>;

    KeyPreview(QWidget* window, Bindings bindings, PassThrough passThrough = {});
    KeyPreview(QWidget* window, const Actions& actions, const Actions& altActions = {});

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Pressed(const Chord& chord, bool autoRepeat);
    void Released(int key, bool autoRepeat);

    QWidget* window_;
    Bindings bindings_;
    PassThrough passThrough_;
    // The release due for each key that holds a command now.
    std::map<int, std::function<void()>> held_;
};

} // namespace velmotra
