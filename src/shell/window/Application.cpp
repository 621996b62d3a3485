/*
 * Starts the windowed program. The command line is parsed without an application object. The
 * application's name, interface font and Qt translations are then set, and every window is built
 * in a fixed order. Exceptions that escape event handlers become message boxes. Windows builds the
 * windows in dependency order and destroys them in the reverse order.
 */
#include "Application.h"

#include "AboutPage.h"
#include "TAboutBox.h"
#include "TChoiceECUBox.h"
#include "TInitOnStart.h"
#include "TMainForm.h"
#include "TOptionBox.h"
#include "UnitWindows.h"

#include "link/PlatformFile.h"
#include "link/ProgramFolder.h"
#include "tools/window/TKWPForm.h"
#include "widgets/DigitFont.h"

#include <QFont>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QTranslator>
#include <QUrl>

#include <exception>

namespace velmotra {

namespace {

// Qt's own dialogs and buttons speak Russian where Qt's translations are installed, English otherwise. Once
// per application, however often it is set up.
void InstallQtTranslations(QApplication& app) {
    const QString qtTexts = QStringLiteral("qtbase");
    // Found by object name among the application's direct children, so a second call installs no
    // second translator.
    if (app.findChild<QTranslator*>(qtTexts, Qt::FindDirectChildrenOnly)) return;
    auto* translator = new QTranslator(&app);
    translator->setObjectName(qtTexts);
    if (translator->load(QLocale(QLocale::Russian, QLocale::Russia), qtTexts, QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        app.installTranslator(translator);
    else
        delete translator;
}

} // namespace

Windows::Windows(AppContext& app) {
    SetDigitFontFolder(QString::fromStdString(Utf8FromPath(app.ProgramDir)));
    Main = std::make_unique<TMainForm>(app);
    Options = std::make_unique<TOptionBox>(app, Main.get());
    Choice = std::make_unique<TChoiceECUBox>(Main.get());
    About =
        std::make_unique<TAboutBox>(QUrl::fromLocalFile(AboutPage(QCoreApplication::applicationDirPath())),
                                    QString::fromStdString(Utf8FromPath(app.ProgramDir)), Main.get());
    Research = std::make_unique<TKWPForm>(app.Link, Main.get());
    // Options must exist before this dialog, which receives it by reference; Units also needs the
    // finished main window and its routing.
    InitOnStart = std::make_unique<TInitOnStart>(app, *Options, Main.get());
    Units = std::make_unique<UnitWindows>(app, *Main, Main->Routing());
    // The main window receives raw pointers only; ownership stays in these unique_ptrs.
    Main->SetDialogs({Options.get(), Choice.get(), About.get(), Research.get(), InitOnStart.get()});
}

Windows::~Windows() {
    // Units and the dialogs are released before Main, which is last. Windows built with Main.get()
    // as parent would otherwise be deleted by Qt along with Main and then again by their
    // unique_ptrs.
    Units.reset();
    InitOnStart.reset();
    Research.reset();
    About.reset();
    Choice.reset();
    Options.reset();
    Main.reset();
}

void SetUpApplication(QApplication& app) {
    QCoreApplication::setApplicationName(QStringLiteral("Velmotra" VELMOTRA_VERSION));
    // The desktop entry the window system matches the windows with, for their icon in the task bar.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.velmotra.Velmotra"));
    // The windows' sizes are designed around an 8-point interface font.
    QFont interface = QApplication::font();
    interface.setPointSize(8);
    app.setFont(interface);
    InstallQtTranslations(app);
}

VelmotraApplication::VelmotraApplication(int& argc, char** argv) : QApplication(argc, argv) {
    SetUpApplication(*this);
}

bool VelmotraApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        QMessageBox::critical(activeWindow(), applicationName(), QString::fromUtf8(e.what()));
    } catch (...) {
        QMessageBox::critical(activeWindow(), applicationName(), QStringLiteral("Неизвестная ошибка"));
    }
    // Reached only after a caught exception, so that event is reported as not handled.
    return false;
}

QString StartUsage() {
    return QStringLiteral(
        "Использование: velmotra [--dir ПАПКА] [--port ПОРТ] [--unit ТИП] [--help] [--version]");
}

bool ParseStartOptions(const QStringList& arguments, StartOptions& options, QString& error) {
    const QString usage = QStringLiteral("\n") + StartUsage();
    // Index 0 is the program's own name and is skipped.
    for (int i = 1; i < arguments.size(); ++i) {
        const QString& arg = arguments[i];
        if (arg == QLatin1String("--help") || arg == QLatin1String("-h")) {
            options.Help = true;
            continue;
        }
        if (arg == QLatin1String("--version")) {
            options.Version = true;
            continue;
        }
        const bool known =
            arg == QLatin1String("--dir") || arg == QLatin1String("--port") || arg == QLatin1String("--unit");
        // An unknown option and a known one with no value after it give the same error; "--port"
        // as the last argument is refused this way.
        if (!known || i + 1 >= arguments.size()) {
            error = QStringLiteral("Неизвестный параметр: ") + arg + usage;
            return false;
        }
        // The next argument is taken as the value even when it looks like an option: "--port
        // --help" sets Port to "--help".
        const QString value = arguments[++i];
        if (arg == QLatin1String("--dir")) {
            options.GivenDir = PathFromUtf8(value.toStdString());
        } else if (arg == QLatin1String("--port")) {
            options.Port = value.toStdString();
        } else {
            bool number = false;
            options.Unit = value.toInt(&number);
            // "abc", "0" and "-3" are all refused; only a positive integer is kept.
            if (!number || options.Unit <= 0) {
                error = QStringLiteral("Неверный тип блока: ") + value + usage;
                return false;
            }
        }
    }
    // Help and version do not stop the loop, so a bad option after them still fails. A repeated
    // option keeps its last value.
    return true;
}

std::filesystem::path ProgramDirOf(const StartOptions& options) {
    return ProgramFolder(PathFromUtf8(QCoreApplication::applicationDirPath().toStdString()),
                         options.GivenDir);
}

} // namespace velmotra
