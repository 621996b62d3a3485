#pragma once

#include <QObject>

#include <functional>
#include <map>

class QWidget;

namespace velmotra {

// A window's keyboard, seen before its controls: a plain key runs its action from the table, a key with Alt
// alone its action from the second table; every key is then consumed, and so is every key with Shift, Ctrl
// or Alt, except Alt+F4, which closes the window.
class KeyPreview : public QObject {
public:
    using Actions = std::map<int, std::function<void()>>;

    KeyPreview(QWidget* window, Actions actions, Actions altActions = {});

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* window_;
    Actions actions_;
    Actions altActions_;
};

} // namespace velmotra
