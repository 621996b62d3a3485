#include "CliFixture.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace velmotra::test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr const char* Fifo = " - не обычный файл (канал, сокет или устройство)\n";
constexpr const char* Folder = " - папка, а не файл\n";

class FilesCliTest : public CliFixture {
protected:
    fs::path MakeFifo(const std::string& name) {
        const auto path = dir_ / name;
        EXPECT_EQ(::mkfifo(path.c_str(), 0600), 0);
        return path;
    }
    fs::path MakeFolder(const std::string& name) {
        const auto path = dir_ / name;
        fs::create_directory(path);
        return path;
    }
    // A file of many megabytes: on the disk a sparse one, in memory as large as its size says.
    fs::path MakeSparse(const std::string& name, std::uintmax_t size) {
        const auto path = dir_ / name;
        std::ofstream(path).put('A');
        fs::resize_file(path, size);
        return path;
    }
    // A car file far larger than any real one: reading and parsing it take seconds.
    std::string BigCarFile() {
        const auto path = dir_ / "big.log";
        const std::string entry = "Запрос:\t82 10 f1 21 01 a5\nОтвет:\t83 f1 10 61 01 42 28\n";
        std::string block;
        for (int i = 0; i < 4096; ++i)
            block += entry;
        std::ofstream out(path, std::ios::binary);
        while (static_cast<std::uintmax_t>(out.tellp()) < (std::uintmax_t{48} << 20))
            out << block;
        return path.string();
    }
    std::vector<std::string> CliArgs(std::vector<std::string> args) const {
        args.insert(args.begin(), {VELMOTRA_CLI, "--dir", dir_.Path().string()});
        return args;
    }
};

// A folder or a FIFO given as the car, through each way a car is named: one line on standard error and
// exit status 2, at once.
TEST_F(FilesCliTest, ACarThatIsNoPlainFileIsRefusedWithALine) {
    const auto folder = MakeFolder("car-folder").string();
    const auto fifo = MakeFifo("car-fifo").string();
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases{
        {{"--port", "sim:" + folder, "detect"}, folder + Folder},
        {{"--port", "sim-elm:" + folder, "detect"}, folder + Folder},
        {{"sim", "--pty", "--car", folder}, folder + Folder},
        {{"--port", "sim:" + fifo, "detect"}, fifo + Fifo},
        {{"sim", "--pty", "--car", fifo}, fifo + Fifo},
        {{"--port", "sim:no-such-car", "detect"},
         "нет встроенного автомобиля или файла no-such-car (см. sim --list)\n"},
    };
    for (const auto& [args, said] : cases) {
        const auto result = Cli(args);
        EXPECT_EQ(result.ExitCode, 2) << testing::PrintToString(args);
        EXPECT_EQ(result.Err, said) << testing::PrintToString(args);
        EXPECT_EQ(result.Out, "") << testing::PrintToString(args);
    }
}

TEST_F(FilesCliTest, SettingsFilesThatAreNoPlainFilesAreRefusedWithALine) {
    for (const auto* name : {"option.cfg", "adapter.cfg"}) {
        SCOPED_TRACE(name);
        for (const bool fifo : {true, false}) {
            const auto path = fifo ? MakeFifo(name) : MakeFolder(name);
            const auto result = Cli({"settings"});
            EXPECT_EQ(result.ExitCode, 2);
            EXPECT_EQ(result.Err, "ОШИБКА: " + path.string() + (fifo ? Fifo : Folder));
            EXPECT_EQ(result.Out, "");
            fs::remove(path);
        }
    }
}

TEST_F(FilesCliTest, OutOfRangeSettingsAreNamedAndTakeTheirDefaults) {
    const unsigned char saved[40] = {2,  0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0x2C, 1, 0, 0, 0xD0, 7, 0, 0,
                                     27, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0,    0, 0, 0, 0,    0, 0, 0};
    std::ofstream(dir_ / "option.cfg", std::ios::binary).write(reinterpret_cast<const char*>(saved), 40);
    const auto result = Cli({"settings"});
    EXPECT_EQ(result.ExitCode, 0);
    EXPECT_EQ(result.Out, "PortIndex=2\nBaudIndex=0\nInitCycle=1\nRequestInterval=300\nP3Interval=55\n"
                          "PulseWidth=27\nDtr=1\nRts=0\nAltInit=0\nConnectAttempts=3\n");
    EXPECT_EQ(result.Err, "ВНИМАНИЕ: Файл " + (dir_ / "option.cfg").string() +
                              ": P3Interval=2000 вне диапазона 55...1000, взято 55; ConnectAttempts=0 вне "
                              "диапазона 1...100, взято 3\n");
}

TEST_F(FilesCliTest, AdapterFileWithAByteOrderMarkAndBadLines) {
    const auto adapter = dir_ / "adapter.cfg";
    std::ofstream(adapter, std::ios::binary) << "\xEF\xBB\xBF"
                                                "Adapter=elm327\r\nElmBaud=9600\r\n";
    const auto bom = Cli({"settings"});
    EXPECT_EQ(bom.ExitCode, 0);
    EXPECT_EQ(bom.Err, "");
    EXPECT_NE(bom.Out.find("Adapter=elm327\nElmBaud=9600\n"), std::string::npos) << bom.Out;

    std::ofstream(adapter, std::ios::binary) << "Adapter = elm327\nElmBaud=12345\n\nSpeed=1\nelm\n";
    const auto bad = Cli({"settings"});
    EXPECT_EQ(bad.ExitCode, 0);
    EXPECT_NE(bad.Out.find("Adapter=elm327\nElmBaud=38400\n"), std::string::npos) << bad.Out;
    EXPECT_EQ(bad.Err, "ВНИМАНИЕ: Файл " + adapter.string() +
                           ": строка 2: значение ElmBaud должно быть одним из: 9600, 19200, 38400, 57600, "
                           "115200, 230400, 500000; строка 4: неизвестная настройка: Speed; строка 5: нет "
                           "знака '=': elm\n");
}

// 300 megabytes in one line are refused before they are read: the program never holds them.
TEST_F(FilesCliTest, AHugeAdapterFileIsRefusedUnread) {
    const auto adapter = MakeSparse("adapter.cfg", std::uintmax_t{300} << 20);
    const auto result = Cli({"settings"});
    EXPECT_EQ(result.ExitCode, 2);
    EXPECT_EQ(result.Err, "ОШИБКА: " + adapter.string() + " - слишком большой файл (больше 4096 байт)\n");
    EXPECT_LT(result.MaxResidentKb, 256 * 1024) << "the file's 300 MB were read";
}

// Ctrl+C and a termination request while a car file of many megabytes loads: the program ends at once, says
// so, and exits as a shell reports the signal.
TEST_F(FilesCliTest, AnInterruptEndsTheLoadingOfACarFile) {
    const std::string car = BigCarFile();
    for (const auto& [signal, status] : {std::pair{SIGINT, 130}, std::pair{SIGTERM, 143}}) {
        SCOPED_TRACE(signal);
        RunningProcess cli(CliArgs({"--port", "sim:" + car, "detect"}));
        ASSERT_TRUE(cli.WaitForError("velmotra-cli: загрузка файла автомобиля " + car + " (48 МБ)\n", 30s));
        const auto sent = RunningProcess::Clock::now();
        cli.Signal(signal);
        const auto result = cli.Finish();
        EXPECT_LT(cli.EndedAt() - sent, 1s);
        EXPECT_EQ(result.ExitCode, status);
        EXPECT_EQ(result.Out, "");
        EXPECT_TRUE(result.Err.ends_with("velmotra-cli: прервано\n")) << result.Err;
    }
}

// Waits until a file of that name appears in folder; false after timeout.
bool WaitForFile(int watch, const std::string& name, std::chrono::milliseconds timeout) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        pollfd fd{watch, POLLIN, 0};
        if (left.count() <= 0 || ::poll(&fd, 1, static_cast<int>(left.count())) <= 0) return false;
        alignas(inotify_event) std::array<char, 4096> buffer;
        const ssize_t n = ::read(watch, buffer.data(), buffer.size());
        for (ssize_t at = 0; at < n;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer.data() + at);
            if (event->len > 0 && name == event->name) return true;
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
    }
}

// A unit that stays silent holds each StartCommunication attempt for the line's time-outs, seconds in all:
// Ctrl+C while the detection connects ends the program at once all the same (a bound that leaves room
// for a sanitizer's slowness, far below the attempts' seconds).
TEST_F(FilesCliTest, AnInterruptEndsTheConnectionToASilentUnit) {
    const auto port = CarFile("# no unit answers\n");
    fs::create_directories(dir_ / "LOG");
    const int watch = ::inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    ASSERT_GE(watch, 0);
    ASSERT_GE(::inotify_add_watch(watch, (dir_ / "LOG").c_str(), IN_CREATE), 0);
    RunningProcess cli(CliArgs({"--port", port, "--set", "ConnectAttempts=5", "detect"}));
    // The detection's log is opened just before the engine unit is called.
    const bool logged = WaitForFile(watch, "define.log", 30s);
    ::close(watch);
    ASSERT_TRUE(logged);
    const auto sent = RunningProcess::Clock::now();
    cli.Signal(SIGINT);
    const auto result = cli.Finish();
    EXPECT_LT(cli.EndedAt() - sent, 1s);
    EXPECT_EQ(result.ExitCode, 130);
    EXPECT_TRUE(result.Err.ends_with("velmotra-cli: прервано\n")) << result.Err;
    EXPECT_EQ(result.Err.find("ОШИБКА"), std::string::npos) << result.Err;
}

} // namespace
} // namespace velmotra::test
