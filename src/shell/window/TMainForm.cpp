/*
 * Runs the main window. It lays out a toolbar, the car and engine groups and an equipment group,
 * and fills their value labels from a Define_ECU detection thread for which this window is the
 * DetectionView. The thread's calls reach this window's thread through RunInGui: BeginDetection
 * clears the labels and swaps the toolbar to its running state, and EndDetection swaps it back.
 * Commands come from the toolbar buttons and the function keys, and those that need the link are
 * refused while detection runs. Double-clicking a type label turns its text into a unit-type
 * number, and routing_ opens that unit's window. The first show loads option.cfg or offers the
 * first-start dialog.
 */
#include "TMainForm.h"

#include "widgets/Look.h"

#include "TAboutBox.h"
#include "TChoiceECUBox.h"
#include "TInitOnStart.h"
#include "TOptionBox.h"
#include "core/AppContext.h"
#include "core/UnitTypes.h"

#include "shell/Define_ECU.h"
#include "shell/EngineClassification.h"
#include "widgets/ClickableLabel.h"
#include "widgets/GuiThread.h"
#include "widgets/KeyPreview.h"
#include "widgets/Pictures.h"
#include "widgets/ProgressSteps.h"
#include "widgets/ThreadWait.h"
#include "widgets/WindowFrame.h"

#include <QCloseEvent>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QRadioButton>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>

#include <algorithm>

namespace velmotra {

namespace {

// The equipment rows: caption, detail caption, and their lines.
struct EquipmentLayout {
    EquipmentRow Row;
    const char* Caption;
    const char* DetailCaption;
    DetectionLine Type;
    DetectionLine Detail;
};

// LineDoubleClicked indexes this table by EquipmentRow value, so entries must stay in that enum's
// order. BuildEquipmentGroup stacks them top to bottom, 47 pixels apart.
constexpr EquipmentLayout Equipment[] = {
    {EquipmentRow::Immobilizer, "Иммобилайзер:", "Состояние иммо:", DetectionLine::ImmobilizerType,
     DetectionLine::ImmobilizerState},
    {EquipmentRow::Body, "Электропакет:", "Идентификатор:", DetectionLine::BodyType, DetectionLine::BodyId},
    {EquipmentRow::Climate, "САУО/САУКУ:", "Заводской номер:", DetectionLine::ClimateType,
     DetectionLine::ClimateDetail},
    {EquipmentRow::Steering, "Усилитель руля:", "Заводской номер:", DetectionLine::SteeringType,
     DetectionLine::SteeringDetail},
    {EquipmentRow::Abs, "Система ABS:", "Заводской номер:", DetectionLine::AbsType, DetectionLine::AbsDetail},
    {EquipmentRow::Airbag, "Система НПБ:", "Заводской номер:", DetectionLine::AirbagType,
     DetectionLine::AirbagDetail},
};

// Shown while detection runs. ShowStopping swaps it with StoppingNotice.
constexpr const char* Notice =
    "Подождите! Процесс определения ЭБУ и дополнительного оборудования  займет некоторое время";
// A stop is honoured between two addresses, which can take a few seconds: the user sees at once that it was
// taken.
constexpr const char* StoppingNotice = "Остановка определения комплектации...";
constexpr const char* NoUnitWindow = " Окно диагностики этого блока пока недоступно";

// Captions are fixed at 20 pixels high and belong to their parent widget, which deletes them.
QLabel* Caption(QWidget* parent, const char* text, int x, int y, int width) {
    auto* label = new QLabel(QString::fromUtf8(text), parent);
    label->setGeometry(x, y, width, 20);
    return label;
}

} // namespace

TMainForm::TMainForm(AppContext& app) : app_(app) {
    FrameWindow(
        this,
        QStringLiteral(" Velmotra " VELMOTRA_VERSION " - Диагностика автомобилей российского производства"),
        ClientWidth, ClientHeight, Backdrop::WithCar);
    // Keeps the title bar, system menu and close button but leaves out minimise and maximise, and
    // asks for a fixed size.
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                   Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setWindowIcon(QIcon(ProgramIcon(64)));
    // The builders fill the button and label members that every handler and view call below uses,
    // so they run before anything can call in.
    BuildToolbar();
    BuildCarGroups();
    BuildEquipmentGroup();

    notice_ = new QLabel(QString::fromUtf8(Notice), this);
    notice_->setWordWrap(true);
    notice_->setGeometry(12, 264, 352, 46);
    notice_->setStyleSheet(NoticeStyle());
    notice_->hide();
    progress_ = NewProgressBar(this, QRect(12, 314, 352, 20));

    auto* bar = new QStatusBar(this);
    bar->setGeometry(0, ClientHeight - 24, ClientWidth, 24);
    // Three panels, addressed 0 to 2 by SetStatus. BeginDetection clears panels 0 and 2 and keeps
    // 1.
    status_ = std::make_unique<StatusPanels>(bar, std::initializer_list<int>{250, 300, 50});

    // Each key calls the same method as its button, so the same running checks apply. For example,
    // F2 during detection does nothing even though its button is disabled.
    new KeyPreview(this, {{Qt::Key_F1, [this] { StartDetection(); }},
                          {Qt::Key_Escape, [this] { StopDetection(); }},
                          {Qt::Key_F2, [this] { ChooseUnit(); }},
                          {Qt::Key_F3, [this] { OpenResearch(); }},
                          {Qt::Key_F4, [this] { OpenSettings(); }},
                          {Qt::Key_F5, [this] { OpenAbout(); }}});
    CentreOn(this, nullptr);
}

TMainForm::~TMainForm() {
    // The thread may be waiting for this window's thread in a synchronous call: a plain join would hang.
    StopAndWait(detection_.get());
}

// Each row names the member to fill, its x and width, and its handler. Detect and cancel share x 6
// and width 196, so they swap in one spot as SetRunning shows one and hides the other.
void TMainForm::BuildToolbar() {
    struct Tool {
        QToolButton** Button;
        const char* Text;
        const char* Hint;
        int X;
        int Width;
        void (TMainForm::*Action)();
    };
    const Tool tools[] = {
        {&detect_, "Определение комплектации", "Определение комплектации автомобиля", 6, 196,
         &TMainForm::StartDetection},
        {&cancel_, "Отменить опр. комплектации", "Отменить процесс определения комплектации автомобиля", 6,
         196, &TMainForm::StopDetection},
        {&choice_, "Выбор блока", "Выбор блока для диагностики", 206, 120, &TMainForm::ChooseUnit},
        {&research_, "Реверсинг протокола", nullptr, 330, 160, &TMainForm::OpenResearch},
        {&settings_, "Настройки", "Настройки программы", 494, 120, &TMainForm::OpenSettings},
        {&about_, "О программе", "Информация о программе", 618, 130, &TMainForm::OpenAbout},
    };
    for (const auto& tool : tools) {
        auto* button = new QToolButton(this);
        button->setText(QString::fromUtf8(tool.Text));
        // The reversing button has no hint, so it gets no tooltip.
        if (tool.Hint) button->setToolTip(QString::fromUtf8(tool.Hint));
        button->setAutoRaise(true);
        button->setGeometry(tool.X, 6, tool.Width, 34);
        button->setFocusPolicy(Qt::NoFocus);
        connect(button, &QToolButton::clicked, this, tool.Action);
        *tool.Button = button;
    }
    // Detection is idle at start, so only the detect button shows.
    cancel_->hide();
    auto* rule = new QFrame(this);
    rule->setFrameShape(QFrame::HLine);
    rule->setFrameShadow(QFrame::Sunken);
    rule->setGeometry(6, 44, ClientWidth - 12, 4);
}

void TMainForm::BuildCarGroups() {
    auto* car = new QGroupBox(QStringLiteral("   Автомобиль "), this);
    car->setGeometry(8, 52, 360, 100);
    vaz_ = new QRadioButton(QStringLiteral("ВАЗ"), car);
    vaz_->setGeometry(16, 22, 60, 20);
    // The first radio starts checked. StartDetection reads only the second radio, so detection is
    // for Vaz unless that one is checked.
    vaz_->setChecked(true);
    gaz_ = new QRadioButton(QStringLiteral("ГАЗ"), car);
    gaz_->setGeometry(84, 22, 60, 20);
    auto* carLine = new QLabel(car);
    carLine->setGeometry(16, 46, 330, 20);
    const QFont bold = Bold(carLine->font());
    carLine->setFont(bold);
    lines_[static_cast<std::size_t>(DetectionLine::Car)] = carLine;
    Caption(car, "Модель:", 16, 70, 70);
    lines_[static_cast<std::size_t>(DetectionLine::Model)] = new QLabel(car);
    Line(DetectionLine::Model)->setGeometry(90, 70, 256, 20);

    auto* engine = new QGroupBox(QStringLiteral("   Блок управления  двигателем"), this);
    engine->setGeometry(8, 158, 360, 100);
    const std::pair<const char*, DetectionLine> rows[] = {{"Контроллер:", DetectionLine::EngineType},
                                                          {"Заводской номер:", DetectionLine::EngineSerial},
                                                          {"Версия прошивки:", DetectionLine::Firmware}};
    int y = 22;
    for (const auto& [text, line] : rows) {
        Caption(engine, text, 16, y, 120);
        // Only the controller line is clickable, and the static_cast below relies on that.
        QLabel* value = line == DetectionLine::EngineType ? new ClickableLabel(engine) : new QLabel(engine);
        value->setGeometry(136, y, 214, 20);
        lines_[static_cast<std::size_t>(line)] = value;
        y += 24;
    }
    Line(DetectionLine::EngineType)->setFont(bold);
    connect(static_cast<ClickableLabel*>(Line(DetectionLine::EngineType)), &ClickableLabel::doubleClicked,
            this, [this] { LineDoubleClicked(DetectionLine::EngineType); });
}

void TMainForm::BuildEquipmentGroup() {
    auto* group = new QGroupBox(QStringLiteral("   Дополнительное оборудование"), this);
    group->setGeometry(376, 52, 372, 306);
    const QPixmap foundMark = FoundMark(16);
    const QPixmap notFoundMark = NotFoundMark(16);
    const QFont bold = Bold(font());
    int y = 22;
    for (const auto& row : Equipment) {
        const auto index = static_cast<std::size_t>(row.Row);
        // Both icons of a row sit at the same spot and start hidden. ShowFound then shows exactly
        // one of them.
        for (auto* icons : {&found_, &notFound_}) {
            auto* icon = new QLabel(group);
            icon->setPixmap(icons == &found_ ? foundMark : notFoundMark);
            icon->setGeometry(10, y + 2, 16, 16);
            icon->hide();
            (*icons)[index] = icon;
        }
        Caption(group, row.Caption, 32, y, 116);
        auto* type = new ClickableLabel(group);
        type->setGeometry(150, y, 214, 20);
        type->setFont(bold);
        // The row's type line is captured by value because the loop variable does not outlive the
        // loop.
        connect(type, &ClickableLabel::doubleClicked, this,
                [this, line = row.Type] { LineDoubleClicked(line); });
        Caption(group, row.DetailCaption, 32, y + 21, 116);
        auto* detail = new QLabel(group);
        detail->setGeometry(150, y + 21, 214, 20);
        lines_[static_cast<std::size_t>(row.Type)] = type;
        lines_[static_cast<std::size_t>(row.Detail)] = detail;
        // The sixth row starts at 22 + 5 * 47 = 257, and its detail line ends at 298, inside the
        // 306-high group.
        y += 47;
    }
}

bool TMainForm::DetectionRunning() const {
    // False when no thread was ever made, and also when the last one has ended but is still held.
    return detection_ && detection_->Running();
}

void TMainForm::StartDetection() {
    // Never a second client thread of the link while one runs.
    WaitForEndingThreads();
    if (DetectionRunning()) return;
    // The three link commands are disabled here and come back only through SetRunning(false),
    // which EndDetection calls.
    choice_->setEnabled(false);
    settings_->setEnabled(false);
    research_->setEnabled(false);
    // A previous thread that has ended is joined before it is replaced.
    StopAndWait(detection_.get());
    detection_.reset();
    // A stop from the previous run must not carry over into this one.
    stopping_ = false;
    detection_ = std::make_unique<Define_ECU>(app_.Link, *this, app_.Errors, app_.ProgramDir);
    // Set before Start. The radio is not read again during the run.
    detection_->Gaz = gaz_->isChecked();
    detection_->Start();
}

void TMainForm::StopDetection() {
    // A press while idle, or a second press while a stop is pending, does nothing.
    if (!DetectionRunning() || stopping_) return;
    detection_->Terminate();
    stopping_ = true;
    ShowStopping(true);
}

void TMainForm::ShowStopping(bool stopping) {
    cancel_->setEnabled(!stopping);
    notice_->setText(QString::fromUtf8(stopping ? StoppingNotice : Notice));
}

void TMainForm::ChooseUnit() {
    // UnitType is 0 when the dialog closed without a choice, and ApplyUnitType ignores 0.
    if (DetectionRunning() || !dialogs_.Choice) return;
    dialogs_.Choice->exec();
    ApplyUnitType(dialogs_.Choice->UnitType());
}

void TMainForm::OpenResearch() {
    if (!DetectionRunning() && dialogs_.Research) dialogs_.Research->exec();
}

void TMainForm::OpenSettings() {
    if (!DetectionRunning() && dialogs_.Options) dialogs_.Options->exec();
}

// About does not use the link, so it opens during detection too.
void TMainForm::OpenAbout() {
    if (dialogs_.About) dialogs_.About->exec();
}

void TMainForm::ApplyUnitType(int unitType) {
    // A unit window's thread would be a second client of the link while detection still uses it.
    if (unitType == 0 || DetectionRunning()) return;
    // On success the main window hides behind the unit window. Otherwise the user gets a warning.
    if (routing_.Open(unitType))
        hide();
    else
        Warn(NoUnitWindow);
}

void TMainForm::Warn(const char* text) {
    app_.Notifier.Show(MessageKind::Warning, "ВНИМАНИЕ", text);
}

void TMainForm::LineDoubleClicked(DetectionLine line) {
    // The double-clicked label's own text decides which unit opens.
    const QString text = Line(line)->text();
    // A row counts only when detection wrote a type into it or showed its found mark.
    auto row = [this](EquipmentRow r) {
        return !Line(Equipment[static_cast<std::size_t>(r)].Type)->text().isEmpty() ||
               !FoundIcon(r)->isHidden();
    };
    switch (line) {
    case DetectionLine::EngineType:
        // The controller text is turned into a unit-type number. A result of 0 does nothing in
        // ApplyUnitType.
        return ApplyUnitType(EngineUnitTypeOf(text.toStdString()));
    case DetectionLine::BodyType:
        // These two body types have no unit window, so a warning is shown instead of routing.
        if (text == QStringLiteral("Калина НОРМА"))
            return Warn(" Диагностика электропакета Калина НОРМА \nпока не реализована");
        if (text == QStringLiteral("PRIORA"))
            return Warn(" Диагностика электропакета PRIORA \nпока не реализована");
        break;
    default:
        break;
    }
    // An equipment row's type line opens the kind of unit the unit table finds for it.
    for (const auto& equipment : Equipment)
        if (equipment.Type == line && row(equipment.Row))
            if (const UnitKindEntry* kind = KindOnRow(equipment.Row, text.toStdString()))
                return ApplyUnitType(UnitTypesOf(kind->Kind).front());
}

void TMainForm::SetRunning(bool running) {
    // A stop taken before the thread's start step stays shown until its end step.
    if (!running) stopping_ = false;
    // Called with running true, this keeps a stop notice that was already taken. Called with
    // false, it restores the plain notice for the next run.
    ShowStopping(stopping_);
    detect_->setVisible(!running);
    cancel_->setVisible(running);
    notice_->setVisible(running);
    progress_->setVisible(running);
    // Commands are re-enabled only when a run ends, never when it starts.
    if (!running) {
        choice_->setEnabled(true);
        settings_->setEnabled(true);
        research_->setEnabled(true);
    }
}

void TMainForm::BeginDetection(int progressRange) {
    // All widget changes happen in this window's thread through RunInGui.
    RunInGui(this, [this, progressRange] {
        status_->Set(0, {});
        status_->Set(2, {});
        StartProgress(progress_, progressRange);
        for (QLabel* line : lines_)
            line->clear();
        // found_ and notFound_ have the same length, so one index hides both marks of a row.
        for (std::size_t i = 0; i < found_.size(); ++i) {
            found_[i]->hide();
            notFound_[i]->hide();
        }
        SetRunning(true);
    });
}

void TMainForm::EndDetection() {
    RunInGui(this, [this] { SetRunning(false); });
}

void TMainForm::StepProgress(int steps) {
    RunInGui(this, [this, steps] { AdvanceProgress(progress_, steps); });
}

void TMainForm::SetLine(DetectionLine line, const std::string& text) {
    // The lambda holds text by reference, so it must run before SetLine returns.
    RunInGui(this, [this, line, &text] { Line(line)->setText(QString::fromStdString(text)); });
}

void TMainForm::ShowFound(EquipmentRow row, bool found) {
    RunInGui(this, [this, row, found] {
        // After this, exactly one of the row's two marks shows.
        FoundIcon(row)->setVisible(found);
        NotFoundIcon(row)->setVisible(!found);
    });
}

void TMainForm::SetStatus(int panel, const std::string& text) {
    // Same rule as SetLine: text is held by reference until the lambda has run.
    RunInGui(this, [this, panel, &text] { status_->Set(panel, QString::fromStdString(text)); });
}

void TMainForm::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Later shows, for example after ApplyUnitType hid the window, do not reload the settings.
    if (shown_) return;
    shown_ = true;
    FirstShow();
}

void TMainForm::FirstShow() {
    std::error_code ignored;
    // Folder errors are ignored here, and the load below runs either way.
    std::filesystem::create_directories(app_.ProgramDir / "INI", ignored);
    std::filesystem::create_directories(app_.ProgramDir / "LOG", ignored);
    // Loaded copies the record into the options dialog. Missing offers the first-start dialog. A
    // failed read leaves both dialogs as they are.
    switch (app_.SavedSettings.Load(app_.SettingsPath(), app_.Settings, app_.Notifier)) {
    case LoadResult::Loaded:
        if (dialogs_.Options) dialogs_.Options->LoadFromRecord(app_.SavedSettings.Record);
        break;
    case LoadResult::Missing:
        // Once the main window is on the screen.
        if (dialogs_.InitOnStart)
            QTimer::singleShot(0, dialogs_.InitOnStart, [this] { dialogs_.InitOnStart->exec(); });
        break;
    case LoadResult::ReadFailed:
        break;
    }
}

void TMainForm::closeEvent(QCloseEvent* event) {
    // Asks the thread to stop and then waits for it, so the window never closes while detection
    // still uses the link.
    StopDetection();
    StopAndWait(detection_.get());
    event->accept();
}

} // namespace velmotra
