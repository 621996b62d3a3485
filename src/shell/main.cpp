// velmotra: the windowed program.

#include "link/PlatformFile.h"
#include "sim/SimPortFactory.h"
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
    context.ProgramDir = options.ProgramDir;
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
        QMessageBox::critical(nullptr, QStringLiteral("Velmotra1.3.4"), QString::fromUtf8(e.what()));
        return 1;
    }
}
