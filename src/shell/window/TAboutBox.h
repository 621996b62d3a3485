#pragma once

#include "widgets/ZoomDialog.h"

#include <QUrl>

class QLabel;

namespace velmotra {

// What the program is and which version it is.
class TAboutBox : public ZoomDialog {
public:
    TAboutBox(const QUrl& projectPage, QWidget* parent);

    QLabel* Link() const { return link_; }

private:
    QLabel* link_;
};

} // namespace velmotra
