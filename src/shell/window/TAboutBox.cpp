#include "TAboutBox.h"

#include "widgets/Look.h"

#include "widgets/Pictures.h"
#include "widgets/WindowFrame.h"

#include <QDesktopServices>
#include <QLabel>
#include <QPushButton>

namespace velmotra {

TAboutBox::TAboutBox(const QUrl& projectPage, const QString& programFolder, QWidget* parent)
    : ZoomDialog(parent) {
    FrameWindow(this, QStringLiteral("О программе"), 382, 221, Backdrop::WithCar);

    auto* icon = new QLabel(this);
    icon->setPixmap(ProgramIcon(64));
    icon->setGeometry(16, 16, 64, 64);

    auto* title =
        new QLabel(QStringLiteral("Программа диагностики\nавтомобилей российского производства"), this);
    title->setStyleSheet(AboutTitleStyle());
    title->setGeometry(96, 18, 280, 40);
    auto* version = new QLabel(QStringLiteral("Версия " VELMOTRA_VERSION), this);
    version->setStyleSheet(BoldTextStyle());
    version->setGeometry(96, 66, 200, 18);
    auto* date = new QLabel(QStringLiteral("от 31.12.2011 "), this);
    date->setGeometry(96, 84, 200, 18);
    auto* credits = new QLabel(QStringLiteral("Velmotra — K-линия, KWP2000, виртуальный автомобиль"), this);
    credits->setGeometry(16, 116, 356, 18);

    // The link label: navy, underlined, a hand cursor; it opens the project's page in the default browser.
    link_ =
        new QLabel(QStringLiteral("<a href=\"page\" style=\"color: navy;\">Описание программы</a>"), this);
    link_->setCursor(Qt::PointingHandCursor);
    link_->setGeometry(16, 140, 200, 18);
    link_->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    link_->setOpenExternalLinks(false);
    connect(link_, &QLabel::linkActivated, this, [projectPage] { QDesktopServices::openUrl(projectPage); });

    // An installed program keeps its files in the user's data folder, which the user may not know of; a long
    // path is cut in the middle, whole in the tip, and can be selected and copied.
    const QString folderText = QStringLiteral("Папка программы: ") + programFolder;
    folder_ = new QLabel(this);
    folder_->setGeometry(16, 160, 356, 18);
    folder_->setText(folder_->fontMetrics().elidedText(folderText, Qt::ElideMiddle, folder_->width()));
    folder_->setToolTip(folderText);
    folder_->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto* close = new QPushButton(QStringLiteral("Закрыть"), this);
    close->setGeometry(286, 182, 84, 28);
    connect(close, &QPushButton::clicked, this, &TAboutBox::accept);
}

} // namespace velmotra
