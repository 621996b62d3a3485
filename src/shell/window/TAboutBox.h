#pragma once

#include "widgets/ZoomDialog.h"

#include <QUrl>

class QLabel;

namespace velmotra {

// What the program is and which version it is.
class TAboutBox : public ZoomDialog {
public:
    // programFolder: where option.cfg, LOG/ and INI/ are, which the window names.
    TAboutBox(const QUrl& projectPage, const QString& programFolder, QWidget* parent);

    QLabel* Link() const { return link_; }
    QLabel* Folder() const { return folder_; }

private:
    QLabel* link_;
    QLabel* folder_;
};

} // namespace velmotra
