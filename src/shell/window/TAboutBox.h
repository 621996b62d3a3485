#pragma once

#include <QDialog>
#include <QUrl>

class QLabel;

namespace velmotra {

// What the program is and which version it is.
class TAboutBox : public QDialog {
public:
    TAboutBox(const QUrl& projectPage, QWidget* parent);

    QLabel* Link() const { return link_; }
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QLabel* link_;
};

} // namespace velmotra
