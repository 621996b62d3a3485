// velmotra: the windowed program.

#include "link/PlatformFile.h"
#include "sim/CarFile.h"
#include "sim/SimPortFactory.h"
#include "sim/car/EngineCars.h"
#include "widgets/QtNotifier.h"
#include "window/Application.h"
#include "window/TMainForm.h"

#include <QMessageBox>
#include <QTimer>

using namespace velmotra;

int main(int argc, char** argv) {
    VelmotraApplication app(argc, argv);
    StartOptions options;
    options.ProgramDir = PathFromUtf8(QCoreApplication::applicationDirPath().toStdString());
    QString error;
    if (!ParseStartOptions(QCoreApplication::arguments(), options, error)) {
        QMessageBox::critical(nullptr, QStringLiteral("ОШИБКА"), error);
        return 2;
    }
    // A built-in car's name, or a car file whose mistakes are shown before the windows come up.
    if (options.Port.starts_with("sim:") && !MakeNamedCar(options.Port.substr(4), VirtualCar::Clock::now())) {
        const auto loaded = LoadCarFile(PathFromUtf8(options.Port.substr(4)));
        if (!loaded.Car) {
            QMessageBox::critical(nullptr, QStringLiteral("ОШИБКА"),
                                  QString::fromStdString(DescribeErrors(loaded.Errors)));
            return 2;
        }
    }

    QtNotifier notifier;
    AppContext context(notifier);
    context.ProgramDir = options.ProgramDir;
    context.Link.SetPortFactory(MakeSimPortFactory());
    if (!options.Port.empty()) context.Link.SetPortOverride(options.Port);
    try {
        Windows windows(context);
        windows.Main->show();
        // As the unit selection dialog would, once the main window has had its first show.
        if (options.Unit != 0)
            QTimer::singleShot(0, windows.Main.get(), [&] { windows.Main->ApplyUnitType(options.Unit); });
        return app.exec();
    } catch (const std::exception& e) {
        QMessageBox::critical(nullptr, QStringLiteral("Velmotra1.3.4"), QString::fromUtf8(e.what()));
        return 1;
    }
}
