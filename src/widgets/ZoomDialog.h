#pragma once

#include <QDialog>

namespace velmotra {

// A dialog of the program: centred when shown (on its parent, or on the screen), opened and closed with the
// caption zoom. Subclasses add what they do on showing and before closing.
class ZoomDialog : public QDialog {
public:
    explicit ZoomDialog(QWidget* parent, bool centreOnScreen = false)
        : QDialog(parent), centreOnScreen_(centreOnScreen) {}

    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;
    virtual void Shown() {}
    virtual void Closing(int /*result*/) {}

private:
    bool centreOnScreen_;
};

} // namespace velmotra
