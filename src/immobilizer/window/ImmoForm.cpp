/*
 * Builds the immobilizer window for either profile and is the view the polling thread draws on.
 * The profile's HasStateList flag picks the layout: the APS-6 gets stored, current and state
 * lists, an input box and a switch-off button, and the APS-6.1 gets one fault list. Buttons and
 * keys only write command cells in requests_, which the thread reads once per cycle. The thread's
 * view calls are carried into the GUI thread by RunInGui. Start hands make_ this window and its
 * requests. Closing lets the run end and resets the selections.
 */
#include "ImmoForm.h"

#include "immobilizer/ImmoThread.h"
#include "widgets/CaptionFrame.h"
#include "widgets/CaptionZoom.h"
#include "widgets/Grid.h"
#include "widgets/GuiThread.h"
#include "widgets/KeyPreview.h"
#include "widgets/Look.h"
#include "widgets/Scale.h"
#include "widgets/StatusPanels.h"
#include "widgets/WindowFrame.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <QStatusBar>
#include <QToolButton>

namespace velmotra {

namespace {

// Every position is given in these design units and passed through Scaled; the design size is also
// the window's minimum.
constexpr int DesignWidth = 1024;
constexpr int DesignHeight = 600;
constexpr int StatusHeight = 22;

// Where a window's groups are, in design units: the APS-6 has the state list, the input list and the
// switch-off button besides what the APS-6.1 has; the APS-6.1's longer grids take the room.
struct Placement {
    QRect Params;
    QRect Faults; // the APS-6.1's one list
    QRect Stored; // the APS-6's two lists
    QRect Current;
    QRect State;
    QRect Inputs;
    QRect Actuators;
    QRect Clear;
};

// Rects are {x, y, width, height}; an empty rect belongs to a group that the layout never builds,
// such as Faults on the APS-6.
const Placement Aps6Places{{8, 40, 412, 206},   {},
                           {428, 40, 588, 184}, {428, 232, 588, 130},
                           {8, 254, 412, 150},  {8, 414, 412, 70},
                           {428, 372, 588, 70}, {876, 452, 140, 30}};
const Placement Aps61Places{{8, 40, 412, 314}, {428, 40, 588, 314}, {}, {}, {}, {},
                            {8, 364, 412, 70}, {428, 376, 140, 30}};

// A list as the grid shows it: one row per entry (a one-column grid shows the entry's text), at least one.
void ShowRows(Grid* grid, std::span<const ListRow> rows) {
    // An empty list still shows one blank row: 0 rows gives setRowCount(1), and that row takes a
    // default ListRow with empty texts.
    grid->setRowCount(static_cast<int>(std::max<std::size_t>(rows.size(), 1)));
    for (int row = 0; row < grid->rowCount(); ++row) {
        const ListRow entry =
            static_cast<std::size_t>(row) < rows.size() ? rows[static_cast<std::size_t>(row)] : ListRow{};
        // The state list is built with a single column width, so only Text is shown; the fault
        // lists show Code and Text.
        if (grid->columnCount() == 1) {
            grid->SetText(row, 0, QString::fromStdString(entry.Text));
        } else {
            grid->SetText(row, 0, QString::fromStdString(entry.Code));
            grid->SetText(row, 1, QString::fromStdString(entry.Text));
        }
    }
}

} // namespace

ImmoForm::ImmoForm(AppContext& app, const ImmoProfile& profile, MakeThread make)
    : QWidget(nullptr, Qt::Window), UnitWindow(this, app, profile.Kind), app_(app), profile_(profile),
      make_(std::move(make)) {
    // Build must run first, because the key bindings and ClearPage use the widgets it creates.
    Build();
    BuildKeyboard();
    ClearPage();
}

ImmoForm::~ImmoForm() {
    // Waits for the run to finish, so the thread makes no more view calls or requests_ reads once
    // the widgets go.
    run_.EndAndWait();
}

void ImmoForm::Build() {
    const int height = Scaled(DesignHeight);
    const std::string_view caption = KindEntry(profile_.Kind).Caption;
    FrameWindow(this, QString::fromUtf8(caption.data(), int(caption.size())), Scaled(DesignWidth), height,
                Backdrop::None);
    // Opened maximised as the other unit windows are: the design size is the least it takes.
    setMinimumSize(Scaled(DesignWidth), height);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint, false);
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    PaintGrey(this);

    const auto tool = [this](const char* name, const char* text, int x) {
        auto* button = ToolButton(QString::fromUtf8(text), this);
        button->setObjectName(QString::fromLatin1(name));
        button->setGeometry(ScaledRect(x, 4, 170, 28));
        return button;
    };
    start_ = tool("SpeedButton1", "Начать диагностику (F1)", 4);
    stop_ = tool("SpeedButton2", "Закончить (ESC)", 178);
    save_ = tool("SpeedButton3", "Сохранить лог (Alt+S)", 352);
    run_.SetButtons(start_, stop_, save_);
    connect(start_, &QToolButton::clicked, this, &ImmoForm::Start);
    connect(stop_, &QToolButton::clicked, this, &ImmoForm::Stop);
    connect(save_, &QToolButton::clicked, this, &ImmoForm::SaveLog);

    // Only the APS-6 profile has a state list, so every APS-6-only widget hangs on this flag.
    const bool aps6 = profile_.HasStateList;
    const Placement& at = aps6 ? Aps6Places : Aps61Places;
    const auto grid = [&](const char* title, const QRect& design, std::initializer_list<int> widths, int rows,
                          bool lines, bool scroll) {
        auto* group = new CaptionFrame(QString::fromUtf8(title), this, ScaledRect(design));
        auto* table = new Grid(group, SilverLook(true, lines), widths, rows);
        table->setVerticalScrollBarPolicy(scroll ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
        // Shown only: the user can scroll a list but not pick a cell.
        table->setAttribute(Qt::WA_TransparentForMouseEvents, !scroll);
        // The table fills its frame below the caption with a 2-pixel margin on each side.
        table->setGeometry(2, group->Top() + 2, group->width() - 4, group->height() - group->Top() - 4);
        return table;
    };
    // One row per parameter caption: captions go in column 0 and values in column 1; no scroll bar
    // and no mouse.
    params_ = grid(" Параметры", at.Params, {304, 100}, int(profile_.ParamCaptions.size()), true, false);
    params_->setObjectName(QStringLiteral("StringGrid1"));
    for (std::size_t row = 0; row < profile_.ParamCaptions.size(); ++row) {
        const auto caption_ = profile_.ParamCaptions[row];
        params_->SetText(int(row), 0, QString::fromUtf8(caption_.data(), int(caption_.size())));
    }
    if (aps6) {
        lists_[ImmoList::Stored] = grid(" Накопленные ошибки", at.Stored, {70, 484}, 1, false, true);
        lists_[ImmoList::Current] = grid(" Текущие ошибки", at.Current, {70, 484}, 1, false, true);
        lists_[ImmoList::State] = grid(" Текущее состояние иммобилайзера", at.State, {403}, 1, false, true);
    } else {
        lists_[ImmoList::Faults] = grid(" Ошибки", at.Faults, {70, 484}, 1, false, true);
    }

    const auto names = [](auto items) {
        QStringList list;
        for (const auto& item : items)
            list << QString::fromUtf8(item.Name.data(), int(item.Name.size()));
        return list;
    };
    auto* control = new CaptionFrame(QStringLiteral(" Управление ИМ"), this, ScaledRect(at.Actuators));
    actuators_ = new QComboBox(control);
    actuators_->setObjectName(QStringLiteral("ComboBox1"));
    actuators_->addItems(names(profile_.Actuators));
    actuators_->setGeometry(Scaled(8), control->Top() + Scaled(12), Scaled(250), Scaled(24));
    on_ = new QPushButton(QStringLiteral("Включить"), control);
    on_->setObjectName(QStringLiteral("Button3"));
    on_->setGeometry(Scaled(268), control->Top() + Scaled(10), Scaled(120), Scaled(28));
    connect(on_, &QPushButton::clicked, this,
            [this] { requests_.ImmoCommand = actuators_->currentIndex() + 1; });
    if (aps6) {
        off_ = new QPushButton(QStringLiteral("Выключить"), control);
        off_->setObjectName(QStringLiteral("Button2"));
        off_->setGeometry(Scaled(396), control->Top() + Scaled(10), Scaled(120), Scaled(28));
        connect(off_, &QPushButton::clicked, this,
                [this] { requests_.ImmoOffCommand = actuators_->currentIndex() + 1; });

        auto* state = new CaptionFrame(QStringLiteral(" Состояние ИМ"), this, ScaledRect(at.Inputs));
        inputs_ = new QComboBox(state);
        inputs_->setObjectName(QStringLiteral("ComboBox2"));
        inputs_->addItems(names(profile_.Inputs));
        inputs_->setGeometry(Scaled(8), state->Top() + Scaled(12), Scaled(250), Scaled(24));
        connect(inputs_, &QComboBox::currentIndexChanged, this,
                [this](int index) { requests_.SelectedInput = std::max(index, 0); });
        inputState_ = new QLabel(QStringLiteral("---"), state);
        inputState_->setObjectName(QStringLiteral("Label1"));
        inputState_->setFont(Bold(inputState_->font()));
        inputState_->setGeometry(Scaled(268), state->Top() + Scaled(14), Scaled(136), Scaled(20));
    }
    clear_ = new QPushButton(QStringLiteral("Сброс ошибок"), this);
    clear_->setObjectName(QStringLiteral("Button1"));
    clear_->setGeometry(ScaledRect(at.Clear));
    // Writes the profile's ClearCommand into the same cell the actuator commands use, so it
    // replaces any actuator command still pending.
    connect(clear_, &QPushButton::clicked, this, [this] { requests_.ImmoCommand = profile_.ClearCommand; });

    bar_ = new QStatusBar(this);
    // Placed at the design height at first; resizeEvent keeps it on the bottom edge as the window
    // grows.
    bar_->setGeometry(0, height - Scaled(StatusHeight), Scaled(DesignWidth), Scaled(StatusHeight));
    run_.MakePanels(bar_, {200, 200, 50}, false);
}

void ImmoForm::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The status bar keeps to the bottom edge, across the whole width.
    bar_->setGeometry(0, height() - Scaled(StatusHeight), width(), Scaled(StatusHeight));
}

void ImmoForm::BuildKeyboard() {
    constexpr int None = Qt::NoModifier;
    KeyPreview::Bindings keys;
    // F5 focuses the actuator box and opens its drop-down.
    keys.On(None, Qt::Key_F5, [this] {
        actuators_->setFocus();
        actuators_->showPopup();
    });
    // Holding D clicks Switch on and shows it pressed until the key is released; releasing also
    // returns focus to the actuator box.
    keys.Hold(
        None, Qt::Key_D, [this] { PressWhileHeld(on_); }, [this] { Release(on_); });
    // inputs_ and off_ are created only in the APS-6 branch, so F6 and S are bound only there.
    if (inputs_) {
        keys.On(None, Qt::Key_F6, [this] {
            inputs_->setFocus();
            inputs_->showPopup();
        });
        keys.Hold(
            None, Qt::Key_S, [this] { PressWhileHeld(off_); }, [this] { Release(off_); });
    }
    BindKeys(std::move(keys));
}

void ImmoForm::PressWhileHeld(QPushButton* button) {
    button->click();
    // The click writes the command; setDown only keeps the button drawn pressed while the key is
    // held.
    button->setDown(true);
}

void ImmoForm::Release(QPushButton* button) {
    button->setDown(false);
    actuators_->setFocus();
}

void ImmoForm::Open(const QWidget* over) {
    // Without a window manager a maximised window keeps its own size: it is given the screen's room first.
    const QScreen* screen = over ? over->screen() : nullptr;
    if (!screen) screen = QGuiApplication::primaryScreen();
    // availableGeometry leaves out the desktop's panels; with no screen at all, the window is
    // maximised at its current size.
    if (screen) setGeometry(screen->availableGeometry());
    showMaximized();
    ZoomOpen(this);
    raise();
    activateWindow();
}

void ImmoForm::Start() {
    // make_ is called through run_, which gets a fresh thread with this window as its view and the
    // same request cells.
    run_.Start([this] { return make_(app_, *this, requests_); });
}

void ImmoForm::Stop() {
    run_.Stop();
}

void ImmoForm::SaveLog() {
    run_.SaveLog();
}

Grid* ImmoForm::List(ImmoList list) const {
    const auto found = lists_.find(list);
    return found == lists_.end() ? nullptr : found->second;
}

QString ImmoForm::Status(int panel) const {
    return run_.Panels().Text(panel);
}

void ImmoForm::ClearPage() {
    // Column 1 of every parameter row goes back to "---" until a record fills it.
    for (int row = 0; row < params_->rowCount(); ++row)
        params_->SetText(row, 1, QStringLiteral("---"));
    // A single default row, so each list shows one blank row.
    const ListRow empty[1]{};
    for (const auto& [list, grid] : lists_)
        ShowRows(grid, empty);
    SelectFirstItems();
}

void ImmoForm::SelectFirstItems() {
    actuators_->setCurrentIndex(0);
    if (inputs_) inputs_->setCurrentIndex(0);
    // Set directly, because setCurrentIndex(0) emits no change signal when the index is already 0,
    // and the APS-6.1 has no input box at all.
    requests_.SelectedInput = 0;
}

void ImmoForm::SetParam(int row, const std::string& text) {
    // text is captured by reference; this relies on ImmoView's rule that the call returns only
    // after the front end has carried it out.
    RunInGui(this, [this, row, &text] { params_->SetText(row, 1, QString::fromStdString(text)); });
}

void ImmoForm::ShowList(ImmoList list, std::span<const ListRow> rows) {
    // rows is a view of the caller's data, which holds only because the call waits for the GUI
    // thread to finish.
    RunInGui(this, [this, list, rows] {
        // List returns null for a list with no grid in this layout, such as State on the APS-6.1;
        // those rows are dropped.
        if (Grid* grid = List(list)) ShowRows(grid, rows);
    });
}

void ImmoForm::SetInputState(const std::string& text) {
    RunInGui(this, [this, &text] {
        if (inputState_) inputState_->setText(QString::fromStdString(text));
    });
}

void ImmoForm::closeEvent(QCloseEvent* event) {
    // The thread finishes its cycle and runs its end view on the hidden window.
    run_.LetEnd();
    // Blanks the three status panels that MakePanels created.
    for (int panel = 0; panel < 3; ++panel)
        run_.Panels().Set(panel, QString());
    // The next opening starts at the first actuator and input, with SelectedInput back at 0.
    SelectFirstItems();
    ZoomClose(this);
    event->accept();
}

} // namespace velmotra
