/*
 * Runs the built program as a child process with the three display variables covered, and checks
 * how it answers --help, --version and wrong arguments: its exit code, its standard output and its
 * standard error.
 */
#include "support/Process.h"
#include "support/ScopedEnvironment.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velmotra::test {
namespace {

TEST(CommandLineTest, HelpVersionAndMistakesAnswerWithoutADisplay) {
    // Without any display a window program would fail or wait; these must not need one.
    const ScopedEnvironment display("DISPLAY"), wayland("WAYLAND_DISPLAY"), platform("QT_QPA_PLATFORM");
    const std::string program = VELMOTRA_PROGRAM_DIR "/velmotra";

    // Help exits with 0, writes the usage text, which includes the --port option, to standard
    // output, and writes nothing to standard error.
    const ProcessResult help = RunProcess({program, "--help"});
    EXPECT_EQ(help.ExitCode, 0);
    EXPECT_TRUE(help.Out.starts_with("Использование: velmotra [--dir ПАПКА]")) << help.Out;
    EXPECT_NE(help.Out.find("--port ПОРТ"), std::string::npos);
    EXPECT_EQ(help.Err, "");

    const ProcessResult version = RunProcess({program, "--version"});
    EXPECT_EQ(version.ExitCode, 0);
    EXPECT_EQ(version.Out, "velmotra " VELMOTRA_VERSION "\n");

    struct Case {
        std::vector<std::string> Arguments;
        const char* Reason;
    };
    // Each mistake must exit with 2, write nothing to standard output, and put "velmotra: ", the
    // reason and then the usage text on standard error; --port given without its value counts as
    // an unknown parameter.
    const Case mistakes[] = {
        {{"--bogus"}, "Неизвестный параметр: --bogus"},
        {{"--port"}, "Неизвестный параметр: --port"},
        {{"--unit", "x"}, "Неверный тип блока: x"},
    };
    for (const Case& c : mistakes) {
        std::vector<std::string> argv{program};
        argv.insert(argv.end(), c.Arguments.begin(), c.Arguments.end());
        const ProcessResult run = RunProcess(argv);
        EXPECT_EQ(run.ExitCode, 2) << c.Reason;
        EXPECT_EQ(run.Out, "");
        EXPECT_TRUE(run.Err.starts_with(std::string("velmotra: ") + c.Reason + "\nИспользование: velmotra"))
            << run.Err;
    }
}

} // namespace
} // namespace velmotra::test
