/*
 * Checks how the folder for the program's files is chosen. ChooseProgramFolder decides from
 * ProgramFolderFacts alone, ProgramFolderFactsFor gathers those facts from the file system and
 * environment, and ProgramFolder joins the two and creates the user's data folder when that is the
 * choice. Environment variables are set per test with ScopedEnvironment inside a temporary
 * directory.
 */
#include "link/ProgramFolder.h"

#include "support/ScopedEnvironment.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace velmotra::test {
namespace {

namespace fs = std::filesystem;

TEST(ProgramFolder, ChoosesTheGivenTheExecutablesOrTheUsersDataFolder) {
    struct Case {
        const char* What;
        ProgramFolderFacts Facts;
        fs::path Given;
        fs::path Expected;
    };
    const fs::path build = "/home/u/velmotra/build/src/cli";
    // Facts are, in order, the executable's folder, whether it is writable, whether it is
    // installed, XDG_DATA_HOME and HOME. A given folder beats all; a writable folder that is not
    // installed is used as is; an installed one goes to the user's data folder even when writable;
    // an absolute XDG_DATA_HOME comes before ~/.local/share; with no home the executable's folder
    // is the last resort.
    const Case cases[] = {
        {"a build tree keeps its files beside the program", {build, true, false, "/x", "/home/u"}, {}, build},
        {"a read-only folder: XDG_DATA_HOME",
         {"/opt/v", false, false, "/home/u/data", "/home/u"},
         {},
         "/home/u/data/velmotra"},
        {"a read-only folder, no XDG_DATA_HOME: ~/.local/share",
         {"/opt/v", false, false, "", "/home/u"},
         {},
         "/home/u/.local/share/velmotra"},
        {"an installed program, writable for root",
         {"/usr/bin", true, true, "", "/root"},
         {},
         "/root/.local/share/velmotra"},
        {"a relative XDG_DATA_HOME is ignored",
         {"/usr/bin", false, true, "data", "/home/u"},
         {},
         "/home/u/.local/share/velmotra"},
        {"--dir wins over a build tree", {build, true, false, "", "/home/u"}, "/tmp/d", "/tmp/d"},
        {"--dir wins over an installation", {"/usr/bin", false, true, "/home/u/data", "/home/u"}, "d", "d"},
        {"no home at all: the program's folder", {"/usr/bin", false, true, "", ""}, {}, "/usr/bin"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ChooseProgramFolder(c.Facts, c.Given), c.Expected) << c.What;
}

TEST(ProgramFolder, TheFactsOfTheSystem) {
    TempDir dir;
    const ScopedEnvironment xdg("XDG_DATA_HOME", (dir / "data").string());
    const ScopedEnvironment home("HOME", (dir / "home").string());

    const auto build = ProgramFolderFactsFor(dir.Path());
    EXPECT_TRUE(build.ExecutableDirWritable);
    EXPECT_FALSE(build.Installed);
    EXPECT_EQ(build.XdgDataHome, (dir / "data").string());
    EXPECT_EQ(build.Home, (dir / "home").string());

    fs::create_directories(dir / "usr" / "bin");
    // Installed means the path ends in usr/bin, with or without a trailing separator; usr alone or
    // bin-old does not count.
    EXPECT_TRUE(ProgramFolderFactsFor(dir / "usr" / "bin").Installed);
    EXPECT_TRUE(ProgramFolderFactsFor(dir.Path() / "usr" / "bin" / "").Installed) << "a trailing separator";
    EXPECT_FALSE(ProgramFolderFactsFor(dir / "usr").Installed);
    EXPECT_FALSE(ProgramFolderFactsFor(dir / "usr" / "bin-old").Installed);

    // Root may write anywhere, so a read-only folder only shows as one to another user.
    fs::create_directories(dir / "readonly");
    ::chmod((dir / "readonly").c_str(), 0555);
    if (::geteuid() != 0) {
        EXPECT_FALSE(ProgramFolderFactsFor(dir / "readonly").ExecutableDirWritable);
    }
    ::chmod((dir / "readonly").c_str(), 0755);
}

TEST(ProgramFolder, TheUsersDataFolderIsCreatedOnTheFirstStart) {
    TempDir dir;
    const ScopedEnvironment xdg("XDG_DATA_HOME", (dir / "data").string());
    const fs::path installed = dir / "usr" / "bin";
    fs::create_directories(installed);

    EXPECT_EQ(ProgramFolder(dir.Path()), dir.Path()) << "a writable folder of its own";
    EXPECT_FALSE(fs::exists(dir / "data")) << "nothing made for a program that keeps its files beside itself";

    EXPECT_EQ(ProgramFolder(installed, dir / "given"), dir / "given");
    EXPECT_FALSE(fs::exists(dir / "data")) << "nor when --dir names the folder";

    // The data folder is made only when it is the chosen one, and a second call returns the same
    // path.
    EXPECT_EQ(ProgramFolder(installed), dir / "data" / "velmotra");
    EXPECT_TRUE(fs::is_directory(dir / "data" / "velmotra"));
    EXPECT_EQ(ProgramFolder(installed), dir / "data" / "velmotra") << "and found again on the next start";
}

} // namespace
} // namespace velmotra::test
