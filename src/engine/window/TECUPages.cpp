// The engine window's pages, at their design sizes on this screen.

#include "TECU.h"

#include "ActuatorPanel.h"
#include "ParamSelection.h"

#include "widgets/CaptionFrame.h"
#include "widgets/GraphStack.h"
#include "widgets/Grid.h"
#include "widgets/Look.h"
#include "widgets/Scale.h"
#include "widgets/XYPlot.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>

namespace velmotra {

namespace {

// The window's size before scaling, given to resize in BuildToolBar.
constexpr int DesignWidth = 1028;
constexpr int DesignHeight = 878;
// The number of graph strips, each 92 units tall. The stack is 8 times 92 plus 2, which is 738,
// and the page is 740 before scaling.
constexpr int GraphRows = 8;

// A grid filling its frame below the caption.
Grid* FitInto(CaptionFrame* frame, GridLook look, int nameWidth, int valueWidth, int rowHeight) {
    auto* grid = new Grid(frame, std::move(look));
    // The geometry comes from the frame's current size, so the frame must already have its rect.
    // The grid sits 2 pixels in from each side and one below the caption, with 3 left at the
    // bottom.
    grid->setGeometry(2, frame->Top() + 1, frame->width() - 4, frame->height() - frame->Top() - 3);
    // Only the name and value columns get widths. The widths and the row height are given in
    // design units and scaled.
    grid->setColumnWidth(0, Scaled(nameWidth));
    grid->setColumnWidth(1, Scaled(valueWidth));
    grid->verticalHeader()->setDefaultSectionSize(Scaled(rowHeight));
    return grid;
}

Grid* LiveGridIn(CaptionFrame* frame, int nameWidth, int valueWidth) {
    // Every live grid shares this look and a row height of 24.
    return FitInto(frame, LiveLook(Arial(8), LiveValueFont()), nameWidth, valueWidth, 24);
}

QPushButton* Button(const QString& text, QWidget* parent, QRect rect) {
    auto* button = new QPushButton(text, parent);
    button->setGeometry(rect);
    // No focus, so clicking these buttons leaves keyboard focus where it was.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

} // namespace

QWidget* TECU::AddPage(int page, const QString& caption, QWidget* content) {
    auto* area = new QScrollArea;
    area->setWidget(content);
    // Not resizable, so the page keeps its design size and the area scrolls when the window is
    // smaller.
    area->setWidgetResizable(false);
    GreyWindowRole(area);
    PaintGrey(content);
    // The area is stored by page index, and PageArea and ScrolledArea read it back from there.
    areas_[static_cast<std::size_t>(page)] = area;
    // The tab goes in at the page's index, and the constructor adds pages in index order, so
    // positions match.
    pages_->insertTab(page, area, caption);
    return content;
}

void TECU::BuildToolBar() {
    setWindowTitle(QStringLiteral("ЭБУ"));
    // The window is sized to the scaled design size and given Arial 8 as its font.
    resize(Scaled(DesignWidth), Scaled(DesignHeight));
    setFont(Arial(8));
    auto* bar = addToolBar(QStringLiteral("Инструменты"));
    bar->setMovable(false);
    auto tool = [bar](const QString& text) {
        auto* button = ToolButton(text, bar);
        button->setMinimumHeight(Scaled(28));
        bar->addWidget(button);
        return button;
    };
    start_ = tool(QStringLiteral("Начать диагностику (F1)"));
    stop_ = tool(QStringLiteral("Закончить (ESC)"));
    save_ = tool(QStringLiteral("Сохранить лог (Alt+S)"));
    run_.SetButtons(start_, stop_, save_);
    bar->addSeparator();
    record_ = tool(QStringLiteral("Запись CSV"));
    record_->setCheckable(true);
    record_->setToolTip(QStringLiteral("Запись параметров в LOG/ECU-ГГГГММДД-ЧЧММСС.csv (Ctrl+R)"));
    connect(start_, &QToolButton::clicked, this, [this] { Start(); });
    connect(stop_, &QToolButton::clicked, this, [this] { Stop(); });
    connect(save_, &QToolButton::clicked, this, [this] { SaveTraceLog(); });
    // The button's own toggling is undone: the recording's state decides how it looks.
    connect(record_, &QToolButton::clicked, this, [this] {
        // For a click while not recording, the button is first unchecked. ToggleRecording then
        // checks it again only if the file opens.
        record_->setChecked(Recording());
        ToggleRecording();
    });
}

QWidget* TECU::BuildTablePage() {
    auto* page = new QWidget;
    page->resize(Scaled(1008), Scaled(496));

    // Frames take their rect in design units through ScaledRect, so every position here follows
    // the screen's scale.
    auto* tableFrame = new CaptionFrame(QStringLiteral("  Параметры ЭБУ"), page, ScaledRect(6, 8, 447, 481));
    tableFrame_ = tableFrame;
    table_ = LiveGridIn(tableFrame, 350, 70);
    table_->setRowCount(0);

    // true gives the table page its select-all button.
    tableSelection_ = new ParamSelection(true, QStringLiteral("Пользовательский"), page);
    tableSelection_->setGeometry(ScaledRect(461, 8, 220, 160));

    auto* adcFrame = new CaptionFrame(QStringLiteral("  Коды АЦП"), page, ScaledRect(689, 9, 312, 159));
    adc_ = LiveGridIn(adcFrame, 216, 70);

    tableActuators_ = new ActuatorPanel(QStringLiteral("  Управление ИМ"), true, page);
    tableActuators_->setGeometry(ScaledRect(460, 175, 541, 53));

    auto* xy = new CaptionFrame(QStringLiteral("  График y=F(x)"), page, ScaledRect(460, 234, 541, 255));
    auto* about =
        new QLabel(QStringLiteral("Построение графика зависимости одного параметра от другого."), xy);
    about->setWordWrap(true);
    about->setGeometry(ScaledRect(6, 24, 210, 44));
    auto* yLabel = new QLabel(QStringLiteral("По вертикали"), xy);
    yLabel->setGeometry(ScaledRect(6, 76, 210, 18));
    yList_ = new QComboBox(xy);
    yList_->setGeometry(ScaledRect(6, 96, 210, 22));
    auto* xLabel = new QLabel(QStringLiteral("По горизонтали"), xy);
    xLabel->setGeometry(ScaledRect(6, 130, 210, 18));
    xList_ = new QComboBox(xy);
    xList_->setGeometry(ScaledRect(6, 150, 210, 22));
    plot_ = new XYPlot(xy);
    plot_->setGeometry(ScaledRect(226, 19, 309, 234));

    // The selector and axis handlers skip while configuring_ is set. List edits are not guarded
    // here, because ParamSelection blocks its own item changes.
    connect(tableSelection_->Selector(), &QComboBox::currentIndexChanged, this, [this] {
        if (!configuring_) ShowTableSet();
    });
    connect(tableSelection_->List(), &QListWidget::itemChanged, this, [this] { TableListEdited(); });
    connect(tableSelection_->SelectAllButton(), &QPushButton::clicked, this, [this] { SelectAllTable(); });
    connect(tableSelection_->ClearButton(), &QPushButton::clicked, this, [this] { ClearTable(); });
    connect(yList_, &QComboBox::currentIndexChanged, this, [this] {
        if (!configuring_) SetYAxisParam();
    });
    connect(xList_, &QComboBox::currentIndexChanged, this, [this] {
        if (!configuring_) SetXAxisParam();
    });
    return page;
}

QWidget* TECU::BuildGraphPage() {
    auto* page = new QWidget;
    page->resize(Scaled(1008), Scaled(GraphRows * 92 + 4));

    // The stack gets one strip per GraphRows and takes the page's full height.
    graphs_ = new GraphStack(GraphRows, page);
    graphs_->setGeometry(0, 0, Scaled(769), Scaled(GraphRows * 92 + 2));

    // false leaves this panel without a select-all button, so only its clear button is connected
    // below.
    graphSelection_ = new ParamSelection(false, QStringLiteral("Пользовательский "), page);
    graphSelection_->setGeometry(ScaledRect(776, 8, 220, 328));
    graphActuators_ = new ActuatorPanel(QStringLiteral(" Управление ИМ"), false, page);
    graphActuators_->setGeometry(ScaledRect(776, 351, 220, 86));

    pause_ = Button(QStringLiteral("Пауза  "), page, ScaledRect(776, 452, 72, 25));
    pause_->setCheckable(true);
    narrower_ = Button(QStringLiteral("Уже  "), page, ScaledRect(850, 452, 72, 25));
    wider_ = Button(QStringLiteral("Шире  "), page, ScaledRect(924, 452, 72, 25));

    connect(graphSelection_->Selector(), &QComboBox::currentIndexChanged, this, [this] {
        if (!configuring_) ShowGraphSet();
    });
    connect(graphSelection_->List(), &QListWidget::itemChanged, this, [this] { GraphListEdited(); });
    connect(graphSelection_->ClearButton(), &QPushButton::clicked, this, [this] { ClearGraphs(); });
    // When the button was checked, Reset's unchecking also reaches SetPaused(false) through this
    // handler.
    connect(pause_, &QPushButton::toggled, this, [this](bool paused) { graphs_->SetPaused(paused); });
    connect(narrower_, &QPushButton::clicked, this, [this] { graphs_->Narrower(); });
    connect(wider_, &QPushButton::clicked, this, [this] { graphs_->Wider(); });
    return page;
}

QWidget* TECU::BuildFaultPage() {
    auto* page = new QWidget;
    page->resize(Scaled(820), Scaled(350));
    auto* frame = new CaptionFrame(QStringLiteral("  Ошибки ЭБУ"), page, ScaledRect(17, 12, 584, 325));
    faults_ = FitInto(frame, StaticLook(Arial(9, true), Arial(8)), 70, 510, 18);
    faults_->setToolTip(QStringLiteral("Ошибки блока управления"));
    // Starts with one row, matching what ShowFaults leaves when there are no faults.
    faults_->setRowCount(1);
    const char* captions[] = {"Сброс ошибок ЭБУ", "Сброс всех ошибок", "Сброс контроллера",
                              "Сброс ЭБУ с инициализацией"};
    int widest = 0;
    for (int i = 0; i < 4; ++i) {
        QPushButton* button =
            Button(QString::fromUtf8(captions[i]), page, ScaledRect(617, 12 + i * 33, 165, 25));
        // widest tracks the larger of each button's width and its size hint, so long captions are
        // not cut.
        widest = std::max({widest, button->width(), button->sizeHint().width()});
        faultButtons_[static_cast<std::size_t>(i)] = button;
        // Each button only stores its number, 1 to 4, in requests_.FaultCommand, and sends nothing
        // itself.
        connect(button, &QPushButton::clicked, this,
                [this, command = i + 1] { requests_.FaultCommand = command; });
    }
    // The column of buttons as wide as its longest caption needs.
    for (QPushButton* button : faultButtons_)
        button->resize(widest, button->height());
    // The page widens only if the buttons need it. At a scale of one, 617 plus 165 plus 12 is 794,
    // which stays within 820, while a widest of 230 makes the page 859.
    page->resize(std::max(page->width(), faultButtons_[0]->x() + widest + Scaled(12)), page->height());
    return page;
}

QWidget* TECU::BuildPassportPage() {
    auto* page = new QWidget;
    page->resize(Scaled(870), Scaled(340));
    // Describes where and how each passport grid is drawn: its caption, rect, column widths, row
    // height, and name and value font sizes.
    struct GridPlace {
        const char* Caption;
        QRect Rect;
        int NameWidth, ValueWidth, RowHeight, NamePoints, ValuePoints;
    };
    const GridPlace places[] = {
        {"  Паспорт ЭБУ", ScaledRect(17, 12, 454, 212), 300, 150, 23, 8, 8},
        {"  Паспорт автомобиля", ScaledRect(17, 236, 454, 92), 300, 150, 23, 8, 8},
        {"  Комплектация", ScaledRect(497, 12, 354, 316), 300, 50, 24, 8, 9},
    };
    // Grids are built in the order of places, which is the order PassportGridOf indexes.
    for (std::size_t i = 0; i < 3; ++i) {
        const GridPlace& place = places[i];
        auto* frame = new CaptionFrame(QString::fromUtf8(place.Caption), page, place.Rect);
        passportFrames_[i] = frame;
        passport_[i] = FitInto(frame, StaticLook(Arial(place.NamePoints), Arial(place.ValuePoints, true)),
                               place.NameWidth, place.ValueWidth, place.RowHeight);
    }
    return page;
}

QWidget* TECU::BuildExtraPage() {
    auto* page = new QWidget;
    page->resize(Scaled(1000), Scaled(496));
    auto* misfireFrame =
        new CaptionFrame(QStringLiteral(" Пропуски воспламенения"), page, ScaledRect(6, 8, 484, 481));
    // The misfire and knock grids share size and look, and FillGrid adds rows beyond their
    // captions.
    misfire_ = LiveGridIn(misfireFrame, 390, 70);
    auto* knockFrame =
        new CaptionFrame(QStringLiteral(" Параметры детонации"), page, ScaledRect(500, 8, 484, 481));
    knockCaption_ = knockFrame->Caption();
    knock_ = LiveGridIn(knockFrame, 390, 70);
    return page;
}

} // namespace velmotra
