#include "ProgramFolder.h"

#include "PlatformFile.h"

#ifndef _WIN32
#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <vector>
#endif

// The bin folder under an installation prefix, relative to the prefix.
#ifndef VELMOTRA_INSTALL_BINDIR
#define VELMOTRA_INSTALL_BINDIR "bin"
#endif

namespace velmotra {

#ifndef _WIN32
namespace {

std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// Whether the folder's path ends in the installation's bin folder, e.g. /usr/bin or /opt/x/bin.
bool InInstalledBinFolder(const std::filesystem::path& folder) {
    const std::filesystem::path bin(VELMOTRA_INSTALL_BINDIR);
    std::vector<std::filesystem::path> tail(bin.begin(), bin.end());
    std::vector<std::filesystem::path> parts(folder.begin(), folder.end());
    while (!parts.empty() && parts.back().empty())
        parts.pop_back(); // a trailing separator
    if (tail.empty() || parts.size() <= tail.size()) return false;
    return std::equal(tail.rbegin(), tail.rend(), parts.rbegin());
}

std::string HomeFolder() {
    std::string home = Environment("HOME");
    if (!home.empty()) return home;
    // A service or su without a login shell may leave HOME unset; the user database still knows.
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir)
        home = found->pw_dir;
    return home;
}

} // namespace
#endif

std::filesystem::path ChooseProgramFolder(const ProgramFolderFacts& facts,
                                          const std::filesystem::path& given) {
    if (!given.empty()) return given;
    if (facts.ExecutableDirWritable && !facts.Installed) return facts.ExecutableDir;
    // The XDG rules ignore a relative $XDG_DATA_HOME.
    const std::filesystem::path xdg = PathFromUtf8(facts.XdgDataHome);
    if (xdg.is_absolute()) return xdg / "velmotra";
    if (!facts.Home.empty()) return PathFromUtf8(facts.Home) / ".local" / "share" / "velmotra";
    return facts.ExecutableDir;
}

ProgramFolderFacts ProgramFolderFactsFor(const std::filesystem::path& executableDir) {
    ProgramFolderFacts facts;
    facts.ExecutableDir = executableDir;
#ifndef _WIN32
    facts.ExecutableDirWritable = ::access(executableDir.c_str(), W_OK) == 0;
    facts.Installed = InInstalledBinFolder(executableDir);
    facts.XdgDataHome = Environment("XDG_DATA_HOME");
    facts.Home = HomeFolder();
#endif
    // On Windows the program keeps its files beside itself, as it always has.
    return facts;
}

std::filesystem::path ProgramFolder(const std::filesystem::path& executableDir,
                                    const std::filesystem::path& given) {
    const ProgramFolderFacts facts = ProgramFolderFactsFor(executableDir);
    const std::filesystem::path folder = ChooseProgramFolder(facts, given);
    if (given.empty() && folder != executableDir) {
        // A folder that cannot be made shows as the files that cannot be written in it, where they are used.
        std::error_code ignored;
        std::filesystem::create_directories(folder, ignored);
    }
    return folder;
}

} // namespace velmotra
