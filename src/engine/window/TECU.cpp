/*
 * Runs the engine window's life cycle and handles the EngineView calls the polling thread makes.
 * The constructor builds the tool bar and six pages at fixed tab indexes, then wires the actuator
 * panels and keys. Open configures for a unit type, resets every shown value and maximises the
 * window. Start hands the run a factory that builds an ECU_Thread with this window and requests_.
 * View calls do their widget work through RunInGui. A CSV recording lives in recorder_ from
 * ToggleRecording until EndRecording or a failed write, and its state shows in status panel 4 and
 * on the checkable record button.
 */
#include "TECU.h"

#include "ActuatorPanel.h"
#include "ParamSelection.h"

#include "core/AppContext.h"
#include "core/UnitTable.h"
#include "engine/ECU_Thread.h"
#include "engine/EngineCatalogue.h"
#include "link/PlatformFile.h"
#include "widgets/GraphStack.h"
#include "widgets/Grid.h"
#include "widgets/GuiThread.h"
#include "widgets/Look.h"
#include "widgets/StatusPanels.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSlider>
#include <QTabWidget>
#include <QToolButton>

namespace velmotra {

namespace {

constexpr const char* NoValue = "---";
// Index of the status panel that reports the CSV recording.
constexpr int RecordingPanel = 4;

} // namespace

TECU::TECU(AppContext& app, QWidget* parent)
    : QMainWindow(parent), UnitWindow(this, app, UnitKind::Engine), app_(app) {
    BuildToolBar();
    pages_ = new QTabWidget(this);
    StyleTabs(pages_);
    // Pages go in at their own indexes in ascending order, so each tab index matches its page
    // constant and its slot in areas_.
    AddPage(PageTable, QStringLiteral("Переменные (список)"), BuildTablePage());
    AddPage(PageGraph, QStringLiteral("Параметры (график)"), BuildGraphPage());
    AddPage(PageFaults, QStringLiteral("Ошибки"), BuildFaultPage());
    AddPage(PagePassport, QStringLiteral("Паспорт"), BuildPassportPage());
    AddPage(PageExtra, QStringLiteral("Доп. параметры"), BuildExtraPage());
    // Tab 5 gets an empty page and is hidden at once. ShowPage refuses hidden tabs, so Ctrl+6 does
    // nothing.
    AddPage(5, QStringLiteral("Парам.Экспл."), new QWidget);
    pages_->setTabVisible(5, false);
    setCentralWidget(pages_);
    run_.MakePanels(statusBar(), {200, 200, 500, 50, 300}, true);
    // Wiring needs the actuator panels, which exist only after the table and graph pages are
    // built.
    WireActuators(PageTable);
    WireActuators(PageGraph);
    connect(pages_, &QTabWidget::currentChanged, this, [this](int page) { PageChanged(page); });
    BuildKeys();
}

TECU::~TECU() {
    // Ends the run and waits for it, since the polling thread was built with this window and
    // requests_.
    run_.EndAndWait();
}

void TECU::Open(int unitType) {
    Configure(unitType);
    Reset();
    // Without a window manager a maximised window keeps its own size: it is given the screen's room first.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) setGeometry(screen->availableGeometry());
    showMaximized();
}

bool TECU::Running() const {
    return run_.Running();
}

// What showing the window starts from: nothing driven, nothing paused, every value unknown.
void TECU::Reset() {
    actuators_.Shown();
    requests_.Page = pages_->currentIndex();
    // The time windows start anew, unzoomed and running.
    pause_->setChecked(false);
    graphs_->SetPaused(false);
    graphs_->SetRequestIntervalMs(app_.Settings.Get(SettingId::RequestInterval));
    for (Grid* grid : {table_, adc_, misfire_, knock_})
        grid->SetHighlightArmed(false);
    // Holds one slot per profile parameter, each with no value and the text ---. Without a profile
    // the vector is empty.
    params_.assign(profile_ ? profile_->ParamNames.size() : 0, Value{std::nullopt, NoValue});
    for (const PassportGrid grid : {PassportGrid::Ecu, PassportGrid::Vehicle}) {
        Grid* passport = PassportGridOf(grid);
        for (int row = 0; row < passport->rowCount(); ++row)
            passport->SetText(row, 1, QString::fromUtf8(NoValue));
    }
    const bool graphPage = pages_->currentIndex() == PageGraph;
    for (QPushButton* button : {pause_, narrower_, wider_})
        button->setVisible(graphPage);
    ShowTableSet();
    ShowGraphSet();
    SelectActuator(PageTable);
    SetYAxisParam();
    SetXAxisParam();
    SelectActuator(PageGraph);
}

void TECU::Start() {
    run_.Start([this]() -> std::unique_ptr<LinkThread> {
        if (!profile_) return nullptr;
        const int page = pages_->currentIndex();
        // The current page goes into requests_. On the two actuator pages, the actuator control is
        // also told of the start and the panel's selection is sent again.
        requests_.Page = page;
        if (page == PageTable || page == PageGraph) {
            actuators_.Started(page);
            SelectActuator(page);
        }
        return std::make_unique<ECU_Thread>(app_.Link, *this, requests_, app_.Errors, app_.ProgramDir,
                                            unitType_, DecimalSeparator());
    });
}

void TECU::Stop() {
    run_.Stop();
}

void TECU::closeEvent(QCloseEvent* event) {
    // A run still going ends on its own; its end step runs on the hidden window.
    run_.LetEnd();
    EndRecording();
    SaveSettings();
    event->accept();
}

void TECU::SaveTraceLog() {
    run_.SaveLog();
}

bool TECU::Recording() const {
    return recorder_ && recorder_->IsOpen();
}

void TECU::ToggleRecording() {
    if (Recording()) {
        EndRecording();
        return;
    }
    if (!profile_) return;
    // Recordings go to LOG under the program directory, which is created on demand. Each file is
    // named from the current local time as ECU-yyyyMMdd-HHmmss.csv.
    const QDir log(QString::fromStdString((app_.ProgramDir / "LOG").string()));
    log.mkpath(QStringLiteral("."));
    const QString path =
        log.filePath(QStringLiteral("ECU-%1.csv")
                         .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"))));
    // The recorder is built first and dropped again if opening fails, so Recording() stays false.
    recorder_.emplace();
    if (!recorder_->Open(PathFromUtf8(path.toStdString()), profile_->ParamNames)) {
        recorder_.reset();
        Status().Set(RecordingPanel, QStringLiteral("Запись CSV: ошибка открытия файла"));
        return;
    }
    // The path is stored before the write-failure check, since RecordingFailed names the file from
    // it.
    recordingPath_ = path;
    if (recorder_->WriteFailed()) {
        RecordingFailed();
        return;
    }
    record_->setChecked(true);
    Status().Set(RecordingPanel, QStringLiteral("Запись CSV: ") + QFileInfo(path).fileName());
}

void TECU::RecordingFailed() {
    recorder_.reset();
    record_->setChecked(false);
    const QString name = QFileInfo(recordingPath_).fileName();
    Status().Set(RecordingPanel, QStringLiteral("Запись CSV остановлена: ошибка записи в файл ") + name);
    // Told once the refresh that found it is over, so that the polling thread does not wait on the box.
    const std::string text = "Ошибка записи в файл " +
                             QDir::toNativeSeparators(recordingPath_).toStdString() +
                             "\nЗапись CSV остановлена, записанные строки сохранены";
    // text is captured by copy, because the local string is gone by the time the queued call runs.
    QMetaObject::invokeMethod(
        this, [this, text] { app_.Notifier.Show(MessageKind::Error, "ОШИБКА", text); }, Qt::QueuedConnection);
}

void TECU::EndRecording() {
    if (!recorder_) return;
    // Destroying the recorder ends the recording. The path is kept, so the status and
    // RecordingPath can still name it.
    recorder_.reset();
    record_->setChecked(false);
    Status().Set(RecordingPanel,
                 QStringLiteral("Запись CSV закончена: ") + QFileInfo(recordingPath_).fileName());
}

void TECU::FillGrid(EngineGrid grid, std::span<const std::string> texts) {
    RunInGui(this, [this, grid, texts] {
        Grid* target = grid == EngineGrid::Adc ? adc_ : grid == EngineGrid::Misfire ? misfire_ : knock_;
        // Unit type 30's extra page has more rows than its captions: the record says how many.
        if (grid != EngineGrid::Adc && target->rowCount() < static_cast<int>(texts.size())) {
            // New rows get an empty item in column 0. With 10 rows and 12 texts, rows 10 and 11
            // are added before the values are set.
            const int from = target->rowCount();
            target->setRowCount(static_cast<int>(texts.size()));
            for (int row = from; row < target->rowCount(); ++row)
                target->setItem(row, 0, new QTableWidgetItem);
        }
        // Rows beyond the texts keep their old values. Texts beyond the rows are dropped, which
        // can only happen on the ADC grid, since the other two grow.
        for (int row = 0; row < target->rowCount() && row < static_cast<int>(texts.size()); ++row)
            target->SetValue(row, QString::fromStdString(texts[static_cast<std::size_t>(row)]));
    });
}

Grid* TECU::PassportGridOf(PassportGrid grid) const {
    return passport_[static_cast<std::size_t>(grid)];
}

void TECU::SetPassport(PassportGrid grid, int row, const std::string& text) {
    // text is captured by reference, which holds because EngineView calls return only when the GUI
    // work is done.
    RunInGui(this, [this, grid, row, &text] {
        PassportGridOf(grid)->SetText(row, 1, QString::fromStdString(text));
    });
}

void TECU::ShowFaults(std::span<const FaultRow> rows) {
    RunInGui(this, [this, rows] {
        // At least one row stays, and row 0 is blanked first, so an empty list shows a single
        // empty row. Three faults give rows 0 to 2.
        faults_->setRowCount(std::max<int>(1, static_cast<int>(rows.size())));
        faults_->SetText(0, 0, QString());
        faults_->SetText(0, 1, QString());
        for (std::size_t i = 0; i < rows.size(); ++i) {
            faults_->SetText(static_cast<int>(i), 0, QString::fromStdString(rows[i].Code));
            faults_->SetText(static_cast<int>(i), 1, QString::fromStdString(rows[i].Description));
        }
    });
}

void TECU::ShowActuator(int page, const std::string& label, int sliderValue, bool hasValue) {
    RunInGui(this, [this, page, &label, sliderValue, hasValue] {
        ActuatorPanel* panel = Actuators(page);
        panel->State()->setText(QString::fromStdString(label));
        if (hasValue) {
            // The blocker keeps the slider's own signals from firing for this move. Without
            // hasValue, only the label changes.
            const QSignalBlocker quiet(panel->Slider());
            panel->Slider()->setValue(sliderValue);
        }
    });
}

} // namespace velmotra
