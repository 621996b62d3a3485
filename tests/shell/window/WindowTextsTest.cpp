#include "WindowsFixture.h"

#include "shell/window/TAboutBox.h"
#include "shell/window/TChoiceECUBox.h"
#include "shell/window/TInitOnStart.h"
#include "shell/window/TOptionBox.h"

#include "core/PortStatusText.h"
#include "link/PortList.h"
#include "link/TCOMPortFunc.h"
#include "tools/window/TKWPForm.h"
#include "widgets/QtNotifier.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QTimer>

#include <gtest/gtest.h>

namespace velmotra::test {
namespace {

class WindowTextsTest : public WindowsTest {
protected:
    // Every window of the program with the caption it must show.
    std::vector<std::pair<QWidget*, QString>> AllWindows() {
        ShowMain();
        return {
            {windows_->Main.get(),
             QStringLiteral(" Velmotra 1.3.4 - Диагностика автомобилей российского производства")},
            {windows_->Options.get(), QStringLiteral(" Настройка параметров")},
            {windows_->Choice.get(), QStringLiteral(" Выбор блока для диагностики")},
            {windows_->About.get(), QStringLiteral("О программе")},
            {windows_->Research.get(), QStringLiteral(" Исследование протокола KWP2000")},
            {windows_->InitOnStart.get(), QStringLiteral(" ВНИМАНИЕ!")},
        };
    }
};

// The width a control needs to show its text whole; 0 for controls without a text of their own to measure.
int NeededWidth(QWidget* widget) {
    if (auto* label = qobject_cast<QLabel*>(widget)) {
        if (label->wordWrap() || label->text().isEmpty() || Qt::mightBeRichText(label->text())) return 0;
        return label->sizeHint().width();
    }
    if (auto* button = qobject_cast<QPushButton*>(widget)) {
        // A push button's own size hint has a style minimum; what counts is the text inside the frame.
        const QStyle* style = button->style();
        return button->fontMetrics().horizontalAdvance(button->text()) +
               style->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button) +
               2 * style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, button);
    }
    if (qobject_cast<QAbstractButton*>(widget) || qobject_cast<QComboBox*>(widget))
        return widget->sizeHint().width();
    return 0;
}

TEST_F(WindowTextsTest, NoTextIsCutShort) {
    for (const auto& [window, caption] : AllWindows()) {
        for (QWidget* widget : window->findChildren<QWidget*>()) {
            if (widget->window() != window) continue; // a dialog of this window is measured on its own
            const int needed = NeededWidth(widget);
            EXPECT_LE(needed, widget->width())
                << caption.toStdString() << ": " << widget->metaObject()->className() << " \""
                << widget->property("text").toString().toStdString() << "\"";
        }
    }
}

// Qt appends the application's display name, once one is set, to every caption it hands the window system,
// message boxes included. The program sets none: its display name stays its name.
TEST_F(WindowTextsTest, CaptionsReachTheWindowSystemAsTheyStand) {
    for (const auto& [window, caption] : AllWindows())
        EXPECT_EQ(window->windowTitle(), caption);
    EXPECT_EQ(QCoreApplication::applicationName(), QStringLiteral("Velmotra1.3.4"));
    QCoreApplication::setApplicationName(QStringLiteral("probe"));
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), QStringLiteral("probe"));
    QCoreApplication::setApplicationName(QStringLiteral("Velmotra1.3.4"));

    QString title;
    QtNotifier notifier;
    QTimer::singleShot(0, [&title] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            title = box->windowTitle();
            box->close();
        }
    });
    notifier.Show(MessageKind::Error, "ОШИБКА", " Невозможно создать файл");
    EXPECT_EQ(title, QStringLiteral("ОШИБКА"));
}

// The About window says where option.cfg and the logs are, whole in its tip and, when the path is long,
// shortened in the middle on the window.
TEST_F(WindowTextsTest, TheAboutWindowNamesTheProgramFolder) {
    const QString folder = QStringLiteral("Папка программы: ") + QString::fromStdString(dir_.Path().string());
    ShowMain();
    EXPECT_EQ(windows_->About->Folder()->toolTip(), folder);
    TAboutBox near(QUrl(), QStringLiteral("/home/u"), windows_->Main.get());
    EXPECT_EQ(near.Folder()->text(), QStringLiteral("Папка программы: /home/u")) << "a short path whole";

    const QString deep = QStringLiteral("/home/техник/") + QString(QStringLiteral("папка/")).repeated(20);
    TAboutBox about(QUrl(), deep, windows_->Main.get());
    EXPECT_EQ(about.Folder()->toolTip(), QStringLiteral("Папка программы: ") + deep);
    EXPECT_TRUE(about.Folder()->text().startsWith(QStringLiteral("Папка программы: /home/")));
    EXPECT_TRUE(about.Folder()->text().contains(QChar(0x2026))) << "cut in the middle";
    EXPECT_LE(about.Folder()->sizeHint().width(), about.Folder()->width());
}

TEST_F(WindowTextsTest, ProgressBarsShowNoPercentage) {
    for (const auto& [window, caption] : AllWindows())
        for (QProgressBar* bar : window->findChildren<QProgressBar*>())
            EXPECT_FALSE(bar->isTextVisible()) << caption.toStdString();
}

// The port panel is wide enough for the state and any listed port; a longer text (a reason why the port
// did not open) is shortened in the middle, so that its start and its end stay readable, and its tool-tip
// holds it whole.
TEST_F(WindowTextsTest, ThePortPanelShowsStateAndPort) {
    ShowMain();
    TMainForm& main = *windows_->Main;
    QLabel* panel = main.Status().Panel(0);
    for (const auto& port : PortList()) {
        const QString text = QString::fromUtf8(StatusPortOpened) +
                             QString::fromUtf8(port.Caption.data(), int(port.Caption.size()));
        main.SetStatus(0, text.toStdString());
        EXPECT_EQ(panel->text(), text);
    }
    const QString failed = QString::fromUtf8(StatusOpenFailed) +
                           QStringLiteral(" (нет доступа: /dev/ttyUSB0; пользователь не в группе dialout)");
    main.SetStatus(0, failed.toStdString());
    EXPECT_EQ(main.Status().Text(0), failed);
    EXPECT_EQ(panel->toolTip(), failed);
    EXPECT_LE(panel->fontMetrics().horizontalAdvance(panel->text()), panel->contentsRect().width());
    EXPECT_TRUE(panel->text().startsWith(QString::fromUtf8(StatusOpenFailed).left(10)))
        << panel->text().toStdString();
    EXPECT_TRUE(panel->text().endsWith(QStringLiteral("dialout)"))) << panel->text().toStdString();
}

} // namespace
} // namespace velmotra::test
