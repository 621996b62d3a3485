#pragma once

#include "core/AppContext.h"

#include <QApplication>

#include <memory>

namespace velmotra {

class TAboutBox;
class TChoiceECUBox;
class TInitOnStart;
class TKWPForm;
class TMainForm;
class TOptionBox;
class UnitWindows;

// The program's start-up: the context, then every window once, in a fixed order; only the main window is
// shown.
struct Windows {
    explicit Windows(AppContext& app);
    ~Windows();

    std::unique_ptr<TMainForm> Main;
    std::unique_ptr<TOptionBox> Options;
    std::unique_ptr<TChoiceECUBox> Choice;
    std::unique_ptr<TAboutBox> About;
    std::unique_ptr<TKWPForm> Research;
    std::unique_ptr<TInitOnStart> InitOnStart;
    std::unique_ptr<UnitWindows> Units;
};

// The application's title and interface font. The title is the application's name only: a display name would
// be appended by Qt to every caption it hands the window system, window titles and message boxes alike.
void SetUpApplication(QApplication& app);

// An exception that escapes an event handler is shown, and the program goes on.
class VelmotraApplication : public QApplication {
public:
    VelmotraApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

struct StartOptions {
    // --dir as given; empty when the program is to choose its folder.
    std::filesystem::path GivenDir;
    std::string Port;
    // A unit-type number whose window opens once the program has started; 0 opens none.
    int Unit = 0;
    // --help or --version: the program prints and ends without a window.
    bool Help = false;
    bool Version = false;
};

// --dir DIR and --port PORT, as the console has them, --unit TYPE, --help and --version. False with a
// reason and the usage on a bad command line. Needs no application object, so that the answers to --help
// and --version and the refusal of a bad option come without a display.
bool ParseStartOptions(const QStringList& arguments, StartOptions& options, QString& error);
QString StartUsage();
// The folder option.cfg, LOG and INI are in: --dir, or one beside the program or in the user's data folder.
std::filesystem::path ProgramDirOf(const StartOptions& options);

} // namespace velmotra
