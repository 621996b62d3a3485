#pragma once

#include <filesystem>
#include <string>

namespace velmotra {

// What decides where option.cfg, LOG/ and INI/ live.
struct ProgramFolderFacts {
    std::filesystem::path ExecutableDir;
    // The user may create files in the executable's folder.
    bool ExecutableDirWritable = true;
    // The executable lies in an installed prefix's bin folder, where no user's files belong even when the
    // folder would take them (as it does for root).
    bool Installed = false;
    // $XDG_DATA_HOME and the user's home folder; empty when unknown.
    std::string XdgDataHome;
    std::string Home;
};

// The program folder: the one given (--dir) when there is one; else the executable's folder, as in a build
// tree or a copy of the program in a folder of the user's; else the user's data folder by the XDG rules,
// $XDG_DATA_HOME/velmotra or ~/.local/share/velmotra.
std::filesystem::path ChooseProgramFolder(const ProgramFolderFacts& facts,
                                          const std::filesystem::path& given = {});

// The facts of this system and user for an executable in executableDir.
ProgramFolderFacts ProgramFolderFactsFor(const std::filesystem::path& executableDir);

// The program folder of this run. The user's data folder is created when it is chosen and missing, so that
// the first start of an installed program finds it.
std::filesystem::path ProgramFolder(const std::filesystem::path& executableDir,
                                    const std::filesystem::path& given = {});

} // namespace velmotra
