/*
 * Checks where the About window's link points. AboutPage prefers a README.md in the given folder
 * and otherwise names the one in the source tree. FirstExisting picks the first path that is an
 * existing file, skipping folders.
 */
#include "shell/window/AboutPage.h"

#include "support/TempDir.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <fstream>

namespace velmotra::test {
namespace {

QByteArray Contents(const QString& path) {
    QFile file(path);
    // A file that cannot be opened reads as an empty array.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(AboutPage, TheReadmeBesideTheProgramComesFirst) {
    TempDir dir;
    const QString folder = QString::fromStdString(dir.Path().string());
    EXPECT_EQ(AboutPage(folder), QStringLiteral(VELMOTRA_SOURCE_DIR "/README.md"))
        << "without one beside the program, the source tree's";
    // Once a README is written into the folder, the same call switches from the source tree's copy
    // to this one.
    std::ofstream(dir.Path() / "README.md") << "# Velmotra\n";
    EXPECT_EQ(AboutPage(folder), QDir(folder).filePath(QStringLiteral("README.md")));
}

TEST(AboutPage, FirstExistingFile) {
    TempDir dir;
    const QString present = QString::fromStdString((dir.Path() / "present.md").string());
    const QString absent = QString::fromStdString((dir.Path() / "absent.md").string());
    std::ofstream(dir.Path() / "present.md") << "x";
    EXPECT_EQ(FirstExisting({absent, present}), present);
    EXPECT_EQ(FirstExisting({present, absent}), present);
    EXPECT_EQ(FirstExisting({absent}), absent) << "nothing better to offer";
    EXPECT_EQ(FirstExisting({QString::fromStdString(dir.Path().string()), present}), present)
        << "a folder is no page";
}

// The build puts the project's README beside the program, where the About window's link looks first.
TEST(AboutPage, TheBuildPutsTheReadmeBesideTheProgram) {
    const QByteArray source = Contents(QStringLiteral(VELMOTRA_SOURCE_DIR "/README.md"));
    // Without this check, a README missing on both sides would read as two empty arrays and pass
    // the comparison below.
    ASSERT_FALSE(source.isEmpty());
    EXPECT_EQ(Contents(QStringLiteral(VELMOTRA_PROGRAM_DIR "/README.md")), source);
    EXPECT_EQ(AboutPage(QStringLiteral(VELMOTRA_PROGRAM_DIR)),
              QStringLiteral(VELMOTRA_PROGRAM_DIR "/README.md"));
}

} // namespace
} // namespace velmotra::test
