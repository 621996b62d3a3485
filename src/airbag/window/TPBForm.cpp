/*
 * Builds the airbag window and serves as the AirbagView that PBThread reports to. The window posts
 * two things to requests_: the current tab's index, and the numbers of the command buttons
 * pressed. The thread takes these on its own thread. The thread's Refresh and ShowFaults calls run
 * on the GUI thread through RunInGui and touch only widgets of the page then current. Open resets
 * the grids and the guarded controls before showing the window. Start has run_ build a fresh
 * PBThread for each run.
 */
#include "TPBForm.h"

#include "RestraintPicture.h"
#include "core/UnitTable.h"

#include "airbag/AirbagLayout.h"
#include "airbag/PBThread.h"
#include "airbag/StatusPicture.h"
#include "link/TCOMPortFunc.h"
#include "widgets/CaptionFrame.h"
#include "widgets/Grid.h"
#include "widgets/GuiThread.h"
#include "widgets/KeyPreview.h"
#include "widgets/LogSaver.h"
#include "widgets/Look.h"
#include "widgets/Scale.h"
#include "widgets/StatusPanels.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace velmotra {

namespace {

// The height of the toolbar buttons, in design units, scaled when the buttons are made.
constexpr int ButtonHeight = 30;

// The readouts in the window's order: Parametr1 to Parametr4.
struct Readout {
    const char* Caption;
    Restraint Of;
};
// The row order gives the object names Parametr1 to Parametr4. It is not Restraint's order: row 0
// shows DriverBelt, whose index is 1.
constexpr Readout Readouts[] = {
    {"Сопротивление РБ водителя, Ом", Restraint::DriverBelt},
    {"Сопротивление ПБ водителя, Ом", Restraint::DriverAirbag},
    {"Сопротивление РБ пассажира, Ом", Restraint::PassengerBelt},
    {"Сопротивление ПБ пассажира, Ом", Restraint::PassengerAirbag},
};

QString Text(const std::string& text) {
    return QString::fromStdString(text);
}

// A group under its caption bar; what it holds is in the group's bold font.
CaptionFrame* Group(const char* caption, QWidget* parent) {
    auto* group = new CaptionFrame(QString::fromUtf8(caption), parent);
    group->setFont(Bold(group->font()));
    return group;
}

// A column of the group's contents, below its caption bar.
QVBoxLayout* ColumnIn(CaptionFrame* group) {
    auto* layout = new QVBoxLayout(group);
    QMargins margins = layout->contentsMargins();
    margins.setTop(group->Top() + margins.left());
    layout->setContentsMargins(margins);
    return layout;
}

// Column 0 gets the captions, column 1 "---".
void ResetGrid(Grid* grid, std::span<const std::string_view> captions) {
    for (std::size_t row = 0; row < captions.size(); ++row) {
        const int r = static_cast<int>(row);
        grid->SetText(r, 0,
                      QString::fromUtf8(captions[row].data(), static_cast<qsizetype>(captions[row].size())));
        grid->SetText(r, 1, QStringLiteral("---"));
    }
}

} // namespace

// The link, error list and program directory are kept for each PBThread that Start builds.
TPBForm::TPBForm(AppContext& app)
    : UnitWindow(this, app, UnitKind::Airbag), link_(app.Link), errors_(app.Errors),
      programDir_(app.ProgramDir) {
    setWindowTitle(QStringLiteral(" Подушки безопасности"));
    setFont(InterfaceFont(8));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* tools = new QToolBar(this);
    const auto tool = [&](const char* caption) {
        auto* button = ToolButton(QString::fromUtf8(caption), tools);
        button->setFixedHeight(Scaled(ButtonHeight));
        tools->addWidget(button);
        return button;
    };
    start_ = tool("Начать диагностику (F1)");
    stop_ = tool("Закончить (ESC)");
    save_ = tool("Сохранить лог (Alt+S)");
    // The three toolbar buttons are handed to run_.
    run_.SetButtons(start_, stop_, save_);
    layout->addWidget(tools);

    pages_ = new QTabWidget(this);
    StyleTabs(pages_);
    pages_->tabBar()->setFocusPolicy(Qt::NoFocus);
    // Tab indices are what requests_.Page carries and what Refresh compares with PageParameters
    // and PageUnitPassport, so this order must match those constants.
    pages_->addTab(Scrolled(ParametersPage()), QStringLiteral("Параметры"));
    pages_->addTab(Scrolled(FaultsPage()), QStringLiteral("Ошибки"));
    pages_->addTab(Scrolled(PassportPage()), QStringLiteral("Паспорт"));
    layout->addWidget(pages_, 1);

    auto* bar = new QStatusBar(this);
    // Four status panels of 200, 200, 500 and 50 design units.
    run_.MakePanels(bar, {Scaled(200), Scaled(200), Scaled(500), Scaled(50)}, false);
    layout->addWidget(bar);

    connect(start_, &QToolButton::clicked, this, &TPBForm::Start);
    connect(stop_, &QToolButton::clicked, this, &TPBForm::Stop);
    connect(save_, &QToolButton::clicked, this, &TPBForm::SaveLogClick);
    // A tab change is posted at once, so the thread's next pass asks the new page's records.
    connect(pages_, &QTabWidget::currentChanged, this, [this](int page) { requests_.Page = page; });
    BuildKeys();
}

TPBForm::~TPBForm() {
    run_.EndAndWait();
}

QScrollArea* TPBForm::Scrolled(QWidget* page) {
    auto* area = new QScrollArea(this);
    area->setWidget(page);
    area->setWidgetResizable(true);
    area->setFocusPolicy(Qt::NoFocus);
    // pages_->count() is read before addTab adds this page, so scrolls_ gets indices 0, 1 and 2 in
    // tab order, as ScrolledArea expects.
    scrolls_[static_cast<std::size_t>(pages_->count())] = area;
    return area;
}

QWidget* TPBForm::ParametersPage() {
    auto* page = new QWidget;
    auto* row = new QHBoxLayout(page);
    auto* paramsGroup = Group("  Параметры СНПБ", page);
    auto* paramsLayout = ColumnIn(paramsGroup);
    // Columns of 300 and 150 design units, with one row for each parameter caption.
    params_ = new Grid(paramsGroup, AirbagLook(8), {300, 150}, static_cast<int>(ParamRows));
    paramsLayout->addWidget(params_);
    row->addWidget(paramsGroup, 1);

    auto* right = new QVBoxLayout;
    auto* readouts = new QGridLayout;
    for (std::size_t i = 0; i < std::size(Readouts); ++i) {
        auto* caption = new QLabel(QString::fromUtf8(Readouts[i].Caption), page);
        auto* value = new QLabel(page);
        // i + 1, so the names run Parametr1 to Parametr4.
        value->setObjectName(QStringLiteral("Parametr%1").arg(i + 1));
        value->setStyleSheet(PaddedReadoutStyle());
        value->setFont(ReadoutDigits(14));
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        value->setMinimumWidth(Scaled(90));
        readouts->addWidget(caption, static_cast<int>(i), 0);
        readouts->addWidget(value, static_cast<int>(i), 1);
        readouts_[i] = value;
    }
    right->addLayout(readouts);
    auto* pictureGroup = Group("  Конфигурация системы", page);
    auto* pictureLayout = ColumnIn(pictureGroup);
    picture_ = new RestraintPicture(pictureGroup);
    // Given the window's font, so that the picture's labels do not inherit the group's bold font.
    picture_->setFont(font());
    pictureLayout->addWidget(picture_);
    right->addWidget(pictureGroup);
    right->addWidget(ControlGroup(page));
    right->addStretch();
    row->addLayout(right);
    return page;
}

QWidget* TPBForm::ControlGroup(QWidget* parent) {
    auto* group = Group("  Управление СНПБ", parent);
    auto* grid = new QGridLayout(group);
    // The 24-unit top margin keeps the grid below the caption bar, where the guard sits.
    grid->setContentsMargins(Scaled(8), Scaled(24), Scaled(8), Scaled(8));
    // The guard sits in the group's header: nothing below it acts until it is ticked.
    guard_ = new QCheckBox(group);
    // The guard is placed by hand rather than in the grid layout, so it lies at x 150 on the
    // group's top edge.
    guard_->move(Scaled(150), 0);
    guard_->setFocusPolicy(Qt::NoFocus);
    warning_ = new QLabel(QStringLiteral("Внимание!"), group);
    warningText_ = new QLabel(QStringLiteral("Блокировка СНПБ и отключение ПБ пассажира меняют защиту "
                                             "водителя и пассажира при ударе."),
                              group);
    warningText_->setWordWrap(true);
    for (QLabel* label : {warning_, warningText_})
        label->setStyleSheet(WarningStyle());
    grid->addWidget(warning_, 0, 0);
    grid->addWidget(warningText_, 0, 1, 1, 3);
    lockCaption_ = new QLabel(QStringLiteral("Блокировка СНПБ"), group);
    passengerCaption_ = new QLabel(QStringLiteral("ПБ пассажира"), group);
    lockState_ = new QLineEdit(group);
    passengerState_ = new QLineEdit(group);
    for (QLineEdit* edit : {lockState_, passengerState_}) {
        edit->setReadOnly(true);
        edit->setFocusPolicy(Qt::NoFocus);
    }
    // Commands 1 and 3 are the odd "Включить" buttons and 2 and 4 the "Выключить" ones.
    // commands_[0] and [1] go on the lock row and [2] and [3] on the passenger row.
    for (int command = 1; command <= 4; ++command) {
        auto* button =
            new QPushButton(command % 2 ? QStringLiteral("Включить") : QStringLiteral("Выключить"), group);
        button->setFocusPolicy(Qt::NoFocus);
        connect(button, &QPushButton::clicked, this, [this, command] { Command(command); });
        commands_[static_cast<std::size_t>(command - 1)] = button;
    }
    // The captions take focus so that ReleaseCommand can move focus to the selected row's caption.
    lockCaption_->setFocusPolicy(Qt::StrongFocus);
    passengerCaption_->setFocusPolicy(Qt::StrongFocus);
    grid->addWidget(lockCaption_, 1, 0);
    grid->addWidget(lockState_, 1, 1);
    grid->addWidget(commands_[0], 1, 2);
    grid->addWidget(commands_[1], 1, 3);
    grid->addWidget(passengerCaption_, 2, 0);
    grid->addWidget(passengerState_, 2, 1);
    grid->addWidget(commands_[2], 2, 2);
    grid->addWidget(commands_[3], 2, 3);
    // clicked fires only on user clicks, not on setChecked. The F5 key therefore calls
    // EnableControls itself.
    connect(guard_, &QCheckBox::clicked, this, [this](bool on) { EnableControls(on); });
    return group;
}

QWidget* TPBForm::FaultsPage() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    auto* group = Group("  Ошибки блока управления ПБ", page);
    auto* groupLayout = ColumnIn(group);
    // The grid starts with a single row; ShowFaults resizes it to each fault list.
    faults_ = new Grid(group, AirbagLook(8, 9), {70, 510}, 1);
    groupLayout->addWidget(faults_);
    layout->addWidget(group, 1);
    auto* buttons = new QHBoxLayout;
    clear_ = new QPushButton(QStringLiteral("Сброс ошибок"), page);
    reset_ = new QPushButton(QStringLiteral("Сброс контроллера"), page);
    for (QPushButton* button : {clear_, reset_}) {
        button->setFocusPolicy(Qt::NoFocus);
        buttons->addWidget(button);
    }
    buttons->addStretch();
    layout->addLayout(buttons);
    // Clear posts 1 and reset posts 2. The thread's fault page takes the value and clears it in
    // one step.
    connect(clear_, &QPushButton::clicked, this, [this] { requests_.AirbagFaultCommand = 1; });
    connect(reset_, &QPushButton::clicked, this, [this] { requests_.AirbagFaultCommand = 2; });
    return page;
}

QWidget* TPBForm::PassportPage() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    auto* unit = Group("  Паспорт блока управления", page);
    auto* unitLayout = ColumnIn(unit);
    passport_ = new Grid(unit, AirbagLook(8), {300, 150}, static_cast<int>(PassportRows));
    unitLayout->addWidget(passport_);
    auto* car = Group("  Данные автомобиля", page);
    auto* carLayout = ColumnIn(car);
    vehicle_ = new Grid(car, AirbagLook(8), {300, 150}, static_cast<int>(VehicleRows));
    // Three rows of 18 design units plus 4. At scale 1 that is 58 pixels, so the vehicle grid
    // never scrolls.
    vehicle_->setFixedHeight(Scaled(18) * static_cast<int>(VehicleRows) + 4);
    carLayout->addWidget(vehicle_);
    layout->addWidget(unit, 1);
    layout->addWidget(car);
    return page;
}

void TPBForm::Open() {
    ResetGrid(params_, AirbagParamCaptions());
    ResetGrid(passport_, PassportCaptions());
    ResetGrid(vehicle_, VehicleCaptions());
    // Cleared so that a command posted before this opening is not sent when the next run starts.
    requests_.AirbagCommand = 0;
    requests_.AirbagFaultCommand = 0;
    guard_->setChecked(false);
    EnableControls(false);
    SelectRow(0);
    // Posted explicitly because currentChanged fires only when the tab changes, not for the tab
    // already current.
    requests_.Page = pages_->currentIndex();
    // Without a window manager a maximised window keeps its own size: it is given the screen's room first.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) setGeometry(screen->availableGeometry());
    showMaximized();
}

// The guard itself and the command readouts are left out, so the guard can always re-enable the
// rest.
void TPBForm::EnableControls(bool enabled) {
    for (QWidget* control : std::initializer_list<QWidget*>{warning_, warningText_, lockCaption_,
                                                            passengerCaption_, lockState_, passengerState_})
        control->setEnabled(enabled);
    for (QPushButton* button : commands_)
        button->setEnabled(enabled);
}

void TPBForm::SelectRow(int row) {
    selectedRow_ = row;
    for (QLabel* caption : {lockCaption_, passengerCaption_})
        caption->setFont(Bold(caption->font(), (caption == lockCaption_) == (row == 0)));
}

void TPBForm::Command(int command) {
    requests_.AirbagCommand = command;
    // Commands 1 and 2 belong to the lock row (row 0), and 3 and 4 to the passenger row (row 1).
    SelectRow(command <= 2 ? 0 : 1);
}

bool TPBForm::Running() const {
    return run_.Running();
}

void TPBForm::Start() {
    run_.Start([this] {
        // Each run gets a new thread. The window is passed as its view, and DecimalSeparator() is
        // used for the decoded number texts.
        return std::make_unique<PBThread>(link_, *this, requests_, errors_, programDir_, DecimalSeparator());
    });
}

void TPBForm::Stop() {
    run_.Stop();
}

void TPBForm::SaveLogClick() {
    // While running, or with no ChooseLogFile, run_ saves the log itself. Otherwise the chosen
    // file gets a copy of the run's log, and an empty choice copies nothing.
    if (Running() || !ChooseLogFile) {
        run_.SaveLog();
        return;
    }
    const QString target = ChooseLogFile();
    if (!target.isEmpty()) CopyLog(run_.LogPath(), target);
}

QString TPBForm::Status(int panel) const {
    return run_.Panels().Text(panel);
}

void TPBForm::Refresh(const AirbagTexts& texts) {
    // Only the current page is written. For example, passport texts that arrive while Parameters
    // is shown reach the grid at a later Refresh made while the passport tab is current.
    RunInGui(this, [this, &texts] {
        if (pages_->currentIndex() == PageParameters) {
            for (std::size_t row = 0; row < ParamRows; ++row)
                params_->SetText(static_cast<int>(row), 1, Text(texts.Params[row]));
            // The picture, both state boxes and the four resistance readouts all come from the
            // same texts.
            const StatusPicture picture = PictureOf(texts);
            picture_->Show(picture);
            lockState_->setText(Text(picture.LockState));
            passengerState_->setText(Text(picture.PassengerState));
            for (std::size_t i = 0; i < std::size(Readouts); ++i)
                readouts_[i]->setText(Text(texts.Resistance(Readouts[i].Of)));
        }
        if (pages_->currentIndex() == PageUnitPassport) {
            for (std::size_t row = 0; row < PassportRows; ++row)
                passport_->SetText(static_cast<int>(row), 1, Text(texts.Passport[row]));
            for (std::size_t row = 0; row < VehicleRows; ++row)
                vehicle_->SetText(static_cast<int>(row), 1, Text(texts.Vehicle[row]));
        }
    });
}

void TPBForm::ShowFaults(std::span<const FaultRow> rows) {
    RunInGui(this, [this, rows] {
        // clearContents drops the old texts. setRowCount then matches the grid to the list, so an
        // empty span leaves no rows.
        faults_->clearContents();
        faults_->setRowCount(static_cast<int>(rows.size()));
        for (std::size_t i = 0; i < rows.size(); ++i) {
            faults_->SetText(static_cast<int>(i), 0, Text(rows[i].Code));
            faults_->SetText(static_cast<int>(i), 1, Text(rows[i].Description));
        }
    });
}

void TPBForm::closeEvent(QCloseEvent* event) {
    // A run still going ends on its own; its end step runs on the hidden window.
    run_.LetEnd();
    QWidget::closeEvent(event);
}

void TPBForm::BuildKeys() {
    constexpr int None = Qt::NoModifier;
    KeyPreview::Bindings keys;
    // Ctrl+1, Ctrl+2 and Ctrl+3 select tabs 0, 1 and 2.
    for (int page = 0; page < 3; ++page)
        keys.On(Qt::ControlModifier, Qt::Key_1 + page, [this, page] { pages_->setCurrentIndex(page); });
    keys.On(None, Qt::Key_F5, [this] {
        // setChecked emits no clicked, so the controls are enabled here to follow the new tick.
        guard_->setChecked(!guard_->isChecked());
        EnableControls(guard_->isChecked());
    });
    // Switches the selected row: 0 becomes 1 and 1 becomes 0.
    keys.On(None, Qt::Key_Space, [this] { SelectRow(1 - selectedRow_); });
    // D and S hold the selected row's command button down: clicked once, shown pressed until the key is up.
    for (const int key : {int(Qt::Key_D), int(Qt::Key_S)})
        keys.Hold(
            None, key, [this, key] { HoldCommand(key == Qt::Key_D ? 0 : 1); }, [this] { ReleaseCommand(); });
    // Space goes on to the focused control unless it moves the selection.
    BindKeys(std::move(keys), {{{None, Qt::Key_Space}, [this] { return !ControlsActive(); }}});
}

QScrollArea* TPBForm::ScrolledArea() const {
    // Indexed by tab, as Scrolled filled scrolls_.
    return scrolls_[static_cast<std::size_t>(pages_->currentIndex())];
}

bool TPBForm::ControlsActive() const {
    // Commands act only on the parameters page with the guard ticked; this also decides whether
    // Space moves the selection.
    return pages_->currentIndex() == PageParameters && guard_->isChecked();
}

void TPBForm::HoldCommand(int column) {
    if (!ControlsActive()) return;
    // D is column 0 and S column 1. For example, with the passenger row selected (1), S picks
    // commands_[1 × 2 + 1] = commands_[3], which posts command 4.
    heldButton_ = commands_[static_cast<std::size_t>(selectedRow_ * 2 + column)];
    heldButton_->click();
    // The button is clicked once, then held shown pressed until ReleaseCommand.
    heldButton_->setDown(true);
}

void TPBForm::ReleaseCommand() {
    // A key-up that follows an ignored press does nothing. After a release, focus goes to the
    // selected row's caption.
    if (!heldButton_) return;
    heldButton_->setDown(false);
    heldButton_ = nullptr;
    (selectedRow_ == 0 ? lockCaption_ : passengerCaption_)->setFocus();
}

} // namespace velmotra
