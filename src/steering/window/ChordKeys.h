#pragma once

#include <QObject>

#include <functional>
#include <map>
#include <set>
#include <utility>

class QWidget;

namespace velmotra {

// A window's keyboard seen before its controls, for windows whose keys come with Shift, Ctrl or Alt: a key
// with exactly the modifiers of a table entry runs its action; keys in the pass-through set (without
// modifiers) go on to the control that has the focus; every other key is consumed, except Alt+F4, which
// closes the window.
class ChordKeys : public QObject {
public:
    using Chord = std::pair<int, int>; // modifiers (Shift, Ctrl, Alt only), key
    using Actions = std::map<Chord, std::function<void()>>;

    ChordKeys(QWidget* window, Actions actions, std::set<int> passThrough = {});

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* window_;
    Actions actions_;
    std::set<int> passThrough_;
};

} // namespace velmotra
