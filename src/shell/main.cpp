// velmotra: the windowed program.

#include "link/PlatformFile.h"
#include "sim/SimPortFactory.h"
#include "widgets/QtNotifier.h"
#include "window/Application.h"
#include "window/TMainForm.h"

#include <QMessageBox>
#include <QTimer>

#include <cstdio>

using namespace velmotra;

namespace {

QStringList ArgumentsOf(int argc, char** argv) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

void Print(std::FILE* to, const QString& text) {
    const QByteArray bytes = (text + QLatin1Char('\n')).toLocal8Bit();
    std::fwrite(bytes.data(), 1, static_cast<std::size_t>(bytes.size()), to);
}

} // namespace

int main(int argc, char** argv) {
    // The command line is read before the application object exists: that one needs a display, and
    // --help, --version and a mistyped option must answer without one.
    StartOptions options;
    QString error;
    if (!ParseStartOptions(ArgumentsOf(argc, argv), options, error)) {
        Print(stderr, QStringLiteral("velmotra: ") + error);
        return 2;
    }
    if (options.Help || options.Version) {
        if (options.Version) Print(stdout, QStringLiteral("velmotra " VELMOTRA_VERSION));
        if (options.Help)
            Print(stdout,
                  StartUsage() +
                      QStringLiteral("\n\nДиагностика блоков управления автомобилей российского производства."
                                     "\n  --dir ПАПКА   папка программы: option.cfg, LOG/, INI/"
                                     "\n  --port ПОРТ   устройство, sim, sim:ИМЯ встроенного автомобиля или "
                                     "sim:ФАЙЛ автомобиля"
                                     "\n  --unit ТИП    открыть окно блока этого типа после запуска"
                                     "\n  --help        эта справка"
                                     "\n  --version     версия программы"
                                     "\nКонсольная программа: velmotra-cli --help"));
        return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
    }
    VelmotraApplication app(argc, argv);
    const std::filesystem::path programDir = ProgramDirOf(options);
    // A built-in car's name, or a car file whose mistakes are shown before the windows come up; the port
    // takes the car read here rather than reading the file again.
    const std::string carName = CarNameOf(options.Port);
    std::shared_ptr<VirtualCar> car;
    if (!carName.empty()) {
        auto loaded = LoadNamedOrFileCar(carName);
        if (!loaded.Car) {
            QMessageBox::critical(nullptr, QStringLiteral("ОШИБКА"),
                                  QString::fromStdString(DescribeErrors(loaded.Errors)));
            return 2;
        }
        car = std::move(loaded.Car);
    }

    QtNotifier notifier;
    AppContext context(notifier);
    context.ProgramDir = programDir;
    context.Link.SetPortFactory(MakeSimPortFactory(carName, std::move(car)));
    if (!options.Port.empty()) context.Link.SetPortOverride(options.Port);
    try {
        Windows windows(context);
        windows.Main->show();
        // As the unit selection dialog would, once the main window has had its first show.
        if (options.Unit != 0)
            QTimer::singleShot(0, windows.Main.get(), [&] { windows.Main->ApplyUnitType(options.Unit); });
        return app.exec();
    } catch (const std::exception& e) {
        QMessageBox::critical(nullptr, QCoreApplication::applicationName(), QString::fromUtf8(e.what()));
        return 1;
    }
}
