/*
 * Builds a steering unit's window from a SteeringFormSetup and serves as the SteeringView that its
 * polling thread reports to. The tab index is the page number shared with the thread through
 * requests_. Tabs are therefore added in SteeringPage order, with the passport tab last and only
 * when the setup asks for it. Thread calls run on the GUI thread through RunInGui and update only
 * the page on show. Buttons and keys write requests_ or act on the graph stack, and run_ starts
 * the thread through setup_.Make and must end it before the widgets go.
 */
#include "SteeringForm.h"

#include "steering/SteeringLayouts.h"
#include "steering/SteeringThread.h"

#include "link/TCOMPortFunc.h"
#include "widgets/GraphStack.h"
#include "widgets/Grid.h"
#include "widgets/GuiThread.h"
#include "widgets/KeyPreview.h"
#include "widgets/Look.h"
#include "widgets/Scale.h"
#include "widgets/StatusPanels.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <qcustomplot.h>

namespace velmotra {

namespace {

constexpr const char* FaultListCaption = "  Ошибки ЭМУР";
constexpr const char* Unset = "---";

// The view need not be terminated, so its length is passed explicitly.
QString Q(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QLabel* Caption(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setFont(Arial(9));
    return label;
}

// A grid under its caption as the unit windows draw their groups': a bar over the grid's whole width.
void AddCaptioned(QVBoxLayout* layout, Grid* grid, const QString& text, int stretch = 0) {
    // The bar copies the grid's current width, so that width must be fixed first, as NewGrid does.
    auto* label = new QLabel(text, grid->parentWidget());
    label->setFont(Arial(8, true));
    label->setAutoFillBackground(true);
    label->setStyleSheet(CaptionBarStyle());
    label->setFixedSize(grid->width(), Scaled(18));
    auto* group = new QVBoxLayout;
    group->setSpacing(0);
    group->addWidget(label);
    group->addWidget(grid, 1);
    layout->addLayout(group, stretch);
}

// A grid of the given design widths, exactly as wide as its columns.
Grid* NewGrid(int rows, std::initializer_list<int> widths, GridLook look, QWidget* parent) {
    auto* grid = new Grid(parent, std::move(look), widths, rows);
    grid->setStyleSheet(GreyTableStyle());
    int total = 0;
    for (const int width : widths)
        total += Scaled(width);
    // Four pixels are added to the scaled column sum; {70, 510} at scale 1 gives 584.
    grid->setFixedWidth(total + 4);
    return grid;
}

} // namespace

SteeringForm::SteeringForm(SteeringFormSetup setup, AppContext& app, QWidget* parent)
    : QWidget(parent, Qt::Window), UnitWindow(this, app, setup.Kind), setup_(std::move(setup)),
      link_(app.Link), errors_(app.Errors), programDir_(app.ProgramDir) {
    setWindowTitle(QString::fromUtf8(KindEntry(setup_.Kind).Caption));
    setStyleSheet(GreyScrollAreasStyle());
    PaintGrey(this);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* tools = new QToolBar(this);
    tools->setFixedHeight(Scaled(30));
    start_ = ToolButton(QStringLiteral("Начать диагностику (F1)"), tools);
    stop_ = ToolButton(QStringLiteral("Закончить (ESC)"), tools);
    save_ = ToolButton(QStringLiteral("Сохранить лог (Alt+S)"), tools);
    run_.SetButtons(start_, stop_, save_);
    for (auto* button : {start_, stop_, save_})
        tools->addWidget(button);
    layout->addWidget(tools);
    connect(start_, &QToolButton::clicked, this, &SteeringForm::StartDiagnosis);
    connect(stop_, &QToolButton::clicked, this, &SteeringForm::StopDiagnosis);
    connect(save_, &QToolButton::clicked, this, &SteeringForm::SaveLogFile);

    pages_ = new QTabWidget(this);
    pages_->setFocusPolicy(Qt::NoFocus);
    StyleTabs(pages_);
    // Each page sits in its own scroll area, and pageAreas_ keeps the areas in tab order for
    // ScrolledArea.
    const auto addPage = [this](QWidget* content, const QString& title) {
        auto* area = new QScrollArea;
        area->setWidgetResizable(true);
        area->setFrameShape(QFrame::NoFrame);
        area->setWidget(content);
        pageAreas_.push_back(area);
        pages_->addTab(area, title);
    };
    addPage(BuildParamsPage(), QStringLiteral("Параметры"));
    addPage(BuildFaultsPage(), QStringLiteral("Ошибки"));
    // Without the passport page the window has two tabs, and Ctrl+3 is never bound.
    if (setup_.Passport) addPage(BuildPassportPage(), QStringLiteral("Паспорт БУ"));
    layout->addWidget(pages_, 1);
    connect(pages_, &QTabWidget::currentChanged, this, [this](int page) {
        // The tab index is the SteeringPage value the polling thread tests, so its next step polls
        // the new page.
        requests_.Page = page;
        ShowGraphButtons(page == SteeringPageParams);
    });

    auto* bar = new QStatusBar(this);
    bar->setSizeGripEnabled(false);
    layout->addWidget(bar);
    run_.MakePanels(bar, {Scaled(200), Scaled(200), Scaled(500), Scaled(50)}, true);

    // Keys come last because they count the tabs and graph rows made above.
    BuildKeys();
}

SteeringForm::~SteeringForm() {
    // The thread calls into this window, so the run is ended and waited for before the child
    // widgets are destroyed.
    run_.EndAndWait();
}

QWidget* SteeringForm::BuildParamsPage() {
    auto* page = new QWidget;
    auto* row = new QHBoxLayout(page);
    row->setContentsMargins(2, 2, 2, 2);

    graphArea_ = new QScrollArea(page);
    graphArea_->setWidgetResizable(true);
    // One graph row per setup_.Graphs entry; Display pushes samples in that same order.
    graphs_ = new GraphStack(static_cast<int>(setup_.Graphs.size()));
    graphArea_->setWidget(graphs_);
    row->addWidget(graphArea_, 1);
    row->addWidget(BuildRightColumn());
    return page;
}

QWidget* SteeringForm::BuildRightColumn() {
    auto* column = new QWidget;
    column->setFixedWidth(Scaled(290));
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(4, 0, 4, 0);
    // indicators_ follows setup_.Indicators, which lets Display pair each label with its value
    // index.
    for (const int value : setup_.Indicators) {
        auto* indicator = new QLabel(QString::fromLatin1(Unset), column);
        indicator->setFont(DigitFont(32));
        indicator->setAlignment(Qt::AlignCenter);
        indicator->setStyleSheet(ReadoutLabelStyle());
        indicator->setFixedHeight(44);
        layout->addWidget(indicator);
        auto* caption = new QLabel(Q(setup_.Captions[static_cast<std::size_t>(value)]), column);
        caption->setFont(Arial(8));
        layout->addWidget(caption);
        indicators_.push_back(indicator);
    }
    if (setup_.ModeLamps) {
        layout->addSpacing(6);
        // Built in ModeLamps order, so Display pairs lamps_[i] with the i-th lamp's bit.
        for (const auto& lamp : ModeLamps()) {
            auto* label = new QLabel(Q(lamp.Caption), column);
            label->setFont(Arial(9, true));
            label->setFrameShape(QFrame::Panel);
            label->setFrameShadow(QFrame::Sunken);
            label->setEnabled(false);
            layout->addWidget(label);
            lamps_.push_back(label);
        }
    }
    // The order of these labels is the label index that ShowIdentification takes.
    for (const auto caption : setup_.IdentificationLabels) {
        layout->addWidget(Caption(Q(caption), column));
        auto* value = new QLabel(column);
        value->setFont(Arial(9, true));
        layout->addWidget(value);
        labels_.push_back(value);
    }
    layout->addSpacing(8);
    auto* buttons = new QHBoxLayout;
    pause_ = ToolButton(QStringLiteral("Пауза  "), column);
    // Checkable, so the Pause key's click toggles it. showEvent unchecks it.
    pause_->setCheckable(true);
    narrower_ = ToolButton(QStringLiteral("Уже  "), column);
    wider_ = ToolButton(QStringLiteral("Шире  "), column);
    for (auto* button : {pause_, narrower_, wider_})
        buttons->addWidget(button);
    layout->addLayout(buttons);
    layout->addStretch(1);
    // Display checks the stack's paused state, so pausing also freezes the indicators.
    connect(pause_, &QToolButton::toggled, this, [this](bool paused) { graphs_->SetPaused(paused); });
    connect(narrower_, &QToolButton::clicked, this, [this] { graphs_->Narrower(); });
    connect(wider_, &QToolButton::clicked, this, [this] { graphs_->Wider(); });
    return column;
}

QWidget* SteeringForm::BuildFaultsPage() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    faults_ = NewGrid(1, {70, 510}, SteeringLook(Arial(9, true), Arial(8)), page);
    faults_->setWordWrap(true);
    faults_->verticalHeader()->setDefaultSectionSize(Scaled(24));
    faults_->setEnabled(false);
    faults_->setStyleSheet(faults_->styleSheet() + DisabledTableInkStyle());
    AddCaptioned(layout, faults_, QString::fromUtf8(FaultListCaption), 1);
    auto* buttons = new QHBoxLayout;
    auto* clear = new QPushButton(QStringLiteral("Сброс ошибок"), page);
    auto* reset = new QPushButton(QStringLiteral("Сброс контроллера"), page);
    for (auto* button : {clear, reset}) {
        button->setFocusPolicy(Qt::NoFocus);
        buttons->addWidget(button);
    }
    buttons->addStretch(1);
    layout->addLayout(buttons);
    // The buttons only post a command. The polling thread carries it out after its next fault
    // read, which happens only while this page is shown, and then resets it.
    connect(clear, &QPushButton::clicked, this,
            [this] { requests_.SteeringFaultCommand = SteeringCommandClear; });
    connect(reset, &QPushButton::clicked, this,
            [this] { requests_.SteeringFaultCommand = SteeringCommandReset; });
    return page;
}

QWidget* SteeringForm::BuildPassportPage() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    passport_ = NewGrid(8, {300, 150}, SteeringLook(Arial(8), Arial(8)), page);
    // Eight rows of the default height plus four pixels.
    passport_->setFixedHeight(8 * passport_->verticalHeader()->defaultSectionSize() + 4);
    AddCaptioned(layout, passport_, QStringLiteral("  Паспорт блока управления"));
    equipment_ = NewGrid(6, {300, 150}, SteeringLook(Arial(8), Arial(8)), page);
    equipment_->setFixedHeight(6 * equipment_->verticalHeader()->defaultSectionSize() + 4);
    AddCaptioned(layout, equipment_, QStringLiteral("  Комплектация"));
    layout->addStretch(1);
    return page;
}

void SteeringForm::BuildKeys() {
    KeyPreview::Bindings keys;
    const int ctrl = Qt::ControlModifier;
    const int shift = Qt::ShiftModifier;
    const int alt = Qt::AltModifier;
    const int none = Qt::NoModifier;
    const int pageCount = pages_->count();
    // Ctrl+1 to Ctrl+N select the tabs in order, where N is the tab count.
    for (int page = 0; page < pageCount; ++page)
        keys.On(ctrl, Qt::Key_1 + page, [this, page] { ShowPage(page); });
    // With Shift held a digit key may come as its shifted sign.
    constexpr int Shifted[] = {Qt::Key_Exclam,  Qt::Key_At,          Qt::Key_NumberSign, Qt::Key_Dollar,
                               Qt::Key_Percent, Qt::Key_AsciiCircum, Qt::Key_Ampersand};
    // At most seven rows, the size of Shifted. The toggle acts only on the parameters page.
    for (int row = 0; row < graphs_->RowCount() && row < 7; ++row) {
        const auto toggle = [this, row] {
            if (pages_->currentIndex() == SteeringPageParams) ToggleGraphHeight(row);
        };
        keys.On(ctrl | shift, Qt::Key_1 + row, toggle);
        keys.On(ctrl | shift, Shifted[row], toggle);
    }
    keys.On(shift | alt, Qt::Key_Up, [this] { ScrollGraphs(-1); });
    keys.On(shift | alt, Qt::Key_Down, [this] { ScrollGraphs(1); });
    // Wraps an action so that it runs only on the parameters page, where the three graph buttons
    // are visible.
    const auto onParams = [this](auto action) {
        return [this, action] {
            if (pages_->currentIndex() == SteeringPageParams) action();
        };
    };
    keys.On(none, Qt::Key_Pause, onParams([this] { pause_->click(); }));
    for (const int key : {int(Qt::Key_Plus), int(Qt::Key_Equal)})
        keys.On(none, key, onParams([this] { wider_->click(); }));
    for (const int key : {int(Qt::Key_Minus), int(Qt::Key_Underscore)})
        keys.On(none, key, onParams([this] { narrower_->click(); }));
    // Space goes on to the focused control.
    BindKeys(std::move(keys), {{{none, Qt::Key_Space}, [] { return true; }}});
}

void SteeringForm::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A show made by the window system, such as a restore from minimised, keeps the state; only a
    // show by the program starts afresh.
    if (event->spontaneous()) return;
    // A command clicked during an earlier showing is dropped, so reopening the window does not
    // clear faults or reset the unit.
    requests_.SteeringFaultCommand = SteeringCommandNone;
    pause_->setChecked(false);
    graphs_->SetPaused(false);
    const int interval = link_.Settings().Get(SettingId::RequestInterval);
    // Each row gets the caption of the value it draws and the setup's scale.
    for (std::size_t row = 0; row < setup_.Graphs.size(); ++row) {
        const auto& graph = setup_.Graphs[row];
        graphs_->SetRow(static_cast<int>(row), Q(setup_.Captions[static_cast<std::size_t>(graph.Value)]),
                        graph.Scale);
    }
    graphs_->SetShownCount(static_cast<int>(setup_.Graphs.size()));
    // Also empties the traces and takes the zoom back.
    graphs_->SetRequestIntervalMs(interval);
    if (setup_.Passport) {
        const auto captions = EmurPassportCaptions();
        // Both grids return to "---" on each showing, so no texts from an earlier run stay.
        for (int row = 0; row < 8; ++row) {
            passport_->SetText(row, 0, Q(captions[static_cast<std::size_t>(row)]));
            passport_->SetText(row, 1, QString::fromLatin1(Unset));
        }
        const auto equipment = EquipmentCaptions();
        for (int row = 0; row < 6; ++row) {
            equipment_->SetText(row, 0, Q(equipment[static_cast<std::size_t>(row)]));
            equipment_->SetText(row, 1, QString::fromLatin1(Unset));
        }
    }
    // Only the first showing picks setup_.FirstPage; later showings keep the tab last used. The
    // page request is written again either way.
    if (!shownBefore_) ShowPage(setup_.FirstPage);
    shownBefore_ = true;
    requests_.Page = pages_->currentIndex();
    ShowGraphButtons(pages_->currentIndex() == SteeringPageParams);
}

void SteeringForm::closeEvent(QCloseEvent* event) {
    // A run still going ends on its own; its end step runs on the hidden window.
    run_.LetEnd();
    QWidget::closeEvent(event);
}

void SteeringForm::Open() {
    // Without a window manager a maximised window keeps its own size.
    if (const QScreen* screen = this->screen()) setGeometry(screen->availableGeometry());
    showMaximized();
}

void SteeringForm::ShowPage(int page) {
    // A page past the tab count, such as 2 without the passport page, is ignored.
    if (page < 0 || page >= pages_->count()) return;
    pages_->setCurrentIndex(page);
    requests_.Page = page;
    ShowGraphButtons(page == SteeringPageParams);
}

void SteeringForm::ShowGraphButtons(bool shown) {
    for (auto* button : {pause_, narrower_, wider_})
        button->setVisible(shown);
}

void SteeringForm::StartDiagnosis() {
    // The factory builds the unit's thread with this window as its view and DecimalSeparator() as
    // the separator for decoded numbers.
    run_.Start(
        [this] { return setup_.Make(link_, *this, requests_, errors_, programDir_, DecimalSeparator()); });
}

void SteeringForm::StopDiagnosis() {
    run_.Stop();
}

void SteeringForm::SaveLogFile() {
    run_.SaveLog();
}

QString SteeringForm::StatusText(int panel) const {
    return run_.Panels().Text(panel);
}

void SteeringForm::RefreshLive(const SteeringLive& live) {
    // live is captured by reference because each view call returns only once the front end has
    // carried it out.
    RunInGui(this, [this, &live] { Display(live); });
}

void SteeringForm::Display(const SteeringLive& live) {
    static const Value unset{std::nullopt, Unset};
    // An index past the answer's values gives "---" with no number, for example index 11 in a
    // six-value answer.
    const auto valueOf = [&](int value) -> const Value& {
        const auto index = static_cast<std::size_t>(value);
        return index < live.Values.size() ? live.Values[index] : unset;
    };
    // Only the page on show is updated; an answer that arrives while the fault page is shown
    // changes nothing here.
    const int page = pages_->currentIndex();
    if (page == SteeringPageParams) {
        if (!graphs_->Paused()) {
            for (std::size_t i = 0; i < indicators_.size(); ++i)
                indicators_[i]->setText(QString::fromStdString(valueOf(setup_.Indicators[i]).Text));
            std::vector<std::optional<double>> samples;
            std::vector<QString> texts;
            for (const auto& graph : setup_.Graphs) {
                // A value the layout does not carry has no number and draws nothing.
                const Value& value = valueOf(graph.Value);
                samples.push_back(value.Number);
                texts.push_back(QString::fromStdString(value.Text));
            }
            graphs_->Push(samples, texts, requests_.SampleInterval);
        }
        // The lamps go on while the graphs stand still.
        const auto lamps = ModeLamps();
        for (std::size_t i = 0; i < lamps_.size() && i < lamps.size(); ++i) {
            const bool lit = (live.ModeFlags & lamps[i].Bit) != 0;
            // A style sheet is costly to apply: only a lamp that changes gets its new one.
            if (lamps_[i]->property("lit") == QVariant(lit)) continue;
            lamps_[i]->setProperty("lit", lit);
            lamps_[i]->setEnabled(lit);
            lamps_[i]->setStyleSheet(LampStyle(lit, lamps[i].Alarm));
        }
    }
    if (page == SteeringPagePassport && setup_.Passport) {
        // Rows 0 to 5 take the identification texts as far as the answer carries them; rows 6 and
        // 7 take P14 and P15.
        for (int row = 0; row < 6 && static_cast<std::size_t>(row) < live.Identification.size(); ++row)
            passport_->SetText(row, 1,
                               QString::fromStdString(live.Identification[static_cast<std::size_t>(row)]));
        passport_->SetText(6, 1, QString::fromStdString(valueOf(EmurRomSumValue).Text));
        passport_->SetText(7, 1, QString::fromStdString(valueOf(EmurEepromSumValue).Text));
        // An equipment row keeps its text when the flags give none for it.
        for (int row = 0; row < 6; ++row)
            if (const auto value = EquipmentText(live.EquipmentFlags, row))
                equipment_->SetText(row, 1, Q(*value));
    }
}

void SteeringForm::ShowIdentification(int label, const std::string& text) {
    RunInGui(this, [this, label, &text] {
        if (label >= 0 && static_cast<std::size_t>(label) < labels_.size())
            labels_[static_cast<std::size_t>(label)]->setText(QString::fromStdString(text));
    });
}

void SteeringForm::ShowFaults(std::span<const FaultRow> rows) {
    // Only the span is copied, not its rows, which the synchronous call keeps alive. The grid
    // takes exactly rows.size() rows, and its rows grow to fit wrapped descriptions.
    RunInGui(this, [this, rows] {
        faults_->setRowCount(static_cast<int>(rows.size()));
        for (int row = 0; row < static_cast<int>(rows.size()); ++row) {
            const auto& fault = rows[static_cast<std::size_t>(row)];
            faults_->SetText(row, 0, QString::fromStdString(fault.Code));
            faults_->SetText(row, 1, QString::fromStdString(fault.Description));
        }
        faults_->resizeRowsToContents();
    });
}

void SteeringForm::ShowNoFaults() {
    RunInGui(this, [this] {
        // As the view requires, only cell (0, 0) changes, and a row is made if the grid has none.
        if (faults_->rowCount() == 0) faults_->setRowCount(1);
        faults_->SetText(0, 0, Q(NoFaultsText));
    });
}

QScrollArea* SteeringForm::ScrolledArea() const {
    // pageAreas_ holds the areas in tab order; at() throws for an index outside them.
    return pageAreas_.at(static_cast<std::size_t>(pages_->currentIndex()));
}

void SteeringForm::ScrollGraphs(int direction) {
    const int page = pages_->currentIndex();
    // The fault page has no graphs to scroll. A negative direction steps up and any other steps
    // down.
    if (page != SteeringPageParams && !(setup_.Passport && page == SteeringPagePassport)) return;
    graphArea_->verticalScrollBar()->triggerAction(direction < 0 ? QAbstractSlider::SliderSingleStepSub
                                                                 : QAbstractSlider::SliderSingleStepAdd);
}

void SteeringForm::ToggleGraphHeight(int row) {
    // The same toggle as a double-click on the graph: the stack's own sizing, undone by the next one and by
    // the next showing.
    graphs_->ToggleEnlarged(row);
}

} // namespace velmotra
