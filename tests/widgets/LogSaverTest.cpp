// Saving a unit's log: the dialog, the copy, and a save onto the log itself.

#include "widgets/LogSaver.h"

#include "support/RecordingNotifier.h"
#include "support/TempDir.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

using namespace velmotra;
using namespace velmotra::test;

namespace {

namespace fs = std::filesystem;

// Reads the whole file as raw bytes, so line ends compare unchanged. A file that cannot be opened
// reads as an empty string.
std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

QString Q(const fs::path& path) {
    return QString::fromStdString(path.string());
}

// Each test gets its own TempDir holding LOG/ECU.log with two CRLF-ended lines, and copies are
// checked against this file byte for byte.
class LogSaverTest : public testing::Test {
protected:
    LogSaverTest() {
        fs::create_directories(dir_ / "LOG");
        std::ofstream(log_, std::ios::binary) << "Запрос: 81\r\nОтвет: C1 EF 8F\r\n";
    }
    // The files in the log's folder: a copy leaves nothing of its own behind.
    std::size_t FilesInLog() const {
        return static_cast<std::size_t>(std::distance(fs::directory_iterator(dir_ / "LOG"), {}));
    }

    TempDir dir_;
    // Declared after dir_ so that dir_ is built first, since members initialise in declaration
    // order.
    fs::path log_ = dir_ / "LOG" / "ECU.log";
    RecordingNotifier notifier_;
};

// The log is named three ways: directly, through a '..' step, and through a symlink outside LOG.
// Each copy must report success, leave the bytes as they were, and leave no extra file beside the
// log.
TEST_F(LogSaverTest, TheLogSavedOntoItselfStaysWhole) {
    const std::string before = Read(log_);
    fs::create_symlink(log_, dir_ / "link.log");
    const fs::path sameFiles[] = {log_, dir_ / "LOG" / ".." / "LOG" / "ECU.log", dir_ / "link.log"};
    for (const fs::path& target : sameFiles) {
        EXPECT_TRUE(CopyLog(Q(log_), Q(target))) << target;
        EXPECT_EQ(Read(log_), before) << target;
    }
    EXPECT_EQ(FilesInLog(), 1u);
}

TEST_F(LogSaverTest, ACopyReplacesTheTargetOnlyWhenItIsComplete) {
    const fs::path target = dir_ / "copy.log";
    // The old target is longer than the log, so equal contents afterwards show that it was
    // truncated rather than partly overwritten.
    std::ofstream(target) << "old and longer than the log";
    ASSERT_TRUE(CopyLog(Q(log_), Q(target)));
    EXPECT_EQ(Read(target), Read(log_));

    // Nothing to copy from: the old file stays as it was.
    std::ofstream(target) << "kept";
    EXPECT_FALSE(CopyLog(Q(dir_ / "LOG" / "missing.log"), Q(target)));
    EXPECT_EQ(Read(target), "kept");
    // A folder where the target should be is not replaced either.
    fs::create_directories(dir_ / "folder.log");
    EXPECT_FALSE(CopyLog(Q(log_), Q(dir_ / "folder.log")));
    EXPECT_TRUE(fs::is_directory(dir_ / "folder.log"));
    EXPECT_EQ(FilesInLog(), 1u);
}

TEST_F(LogSaverTest, TheDialogOpensInTheLogsFolderWithItsNameAndFilter) {
    QFileDialog dialog;
    SetUpLogDialog(dialog, Q(log_));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Запись лога"));
    EXPECT_EQ(dialog.acceptMode(), QFileDialog::AcceptSave);
    // Qt shows a filter's name with its blanks collapsed.
    EXPECT_EQ(dialog.nameFilters(), QStringList{QStringLiteral("лог-файлы  (*.log)").simplified()});
    EXPECT_EQ(dialog.defaultSuffix(), QStringLiteral("log"));
    // Canonical paths are compared so that symlinks or relative parts in the temporary path do not
    // matter.
    EXPECT_EQ(QDir(dialog.directory()).canonicalPath(), QDir(Q(dir_ / "LOG")).canonicalPath());
    ASSERT_EQ(dialog.selectedFiles().size(), 1);
    EXPECT_EQ(QFileInfo(dialog.selectedFiles()[0]).canonicalFilePath(),
              QFileInfo(Q(log_)).canonicalFilePath());
}

// As a person does it: the proposed name accepted, the overwrite confirmed.
TEST_F(LogSaverTest, AcceptingTheProposedNameAndConfirmingKeepsTheLog) {
    const std::string before = Read(log_);
    bool accepted = false;
    bool confirmed = false;
    QTimer answer;
    // Polls every 20 ms for the active modal window. The file dialog comes first and is accepted;
    // since ECU.log exists, a message box then asks about overwriting and Yes is clicked. The
    // flags keep either window from being answered twice.
    QObject::connect(&answer, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* box = qobject_cast<QMessageBox*>(modal); box && !confirmed) {
            confirmed = true;
            box->button(QMessageBox::Yes)->click();
        } else if (auto* dialog = qobject_cast<QFileDialog*>(modal); dialog && !accepted) {
            accepted = true;
            // Queued, so accept runs from the dialog's own event loop after this slot returns.
            QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
        }
    });
    answer.start(20);
    const QString saved = SaveLog(nullptr, notifier_, false, Q(log_));
    answer.stop();
    EXPECT_TRUE(confirmed) << "an existing file is only overwritten when the user says so";
    EXPECT_EQ(QFileInfo(saved).canonicalFilePath(), QFileInfo(Q(log_)).canonicalFilePath());
    EXPECT_EQ(Read(log_), before);
    EXPECT_TRUE(notifier_.Messages().empty());
}

// The log is removed, so the copy has nothing to read. copy.log does not exist, so no overwrite
// question comes.
TEST_F(LogSaverTest, AFailedCopyIsReported) {
    fs::remove(log_);
    // Runs once SaveLog's dialog starts its event loop. qWaitFor keeps processing events until
    // that dialog is the active modal window.
    QTimer::singleShot(0, [] {
        ASSERT_TRUE(
            QTest::qWaitFor([] { return qobject_cast<QFileDialog*>(QApplication::activeModalWidget()); }));
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        dialog->selectFile(QStringLiteral("copy.log"));
        QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
    });
    // A failed save returns an empty path and reports exactly one error through the notifier.
    EXPECT_TRUE(SaveLog(nullptr, notifier_, false, Q(log_)).isEmpty());
    ASSERT_EQ(notifier_.Messages().size(), 1u);
    EXPECT_EQ(notifier_.Messages()[0].Kind, MessageKind::Error);
    EXPECT_FALSE(fs::exists(dir_ / "LOG" / "copy.log"));
}

} // namespace
