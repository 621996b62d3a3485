/*
 * Builds the body diagnostics window as fixed-size, scaled content inside a scroll area. It
 * implements BodyView, so each decoder call reaches the widgets through RunInGui. Buttons, the
 * lock images, the parameter box and the configuration list set flags in requests_, which the
 * polling thread reads on its next pass. run_ starts, stops and saves the run, and TErrorLUX,
 * sharing the same requests_, shows the fault lists.
 */
#include "TEPLux.h"

#include "DoorModulePicture.h"
#include "TErrorLUX.h"
#include "core/UnitTable.h"

#include "body/BodyTables.h"
#include "body/EPLux_Thread.h"
#include "core/AppContext.h"
#include "widgets/CaptionFrame.h"
#include "widgets/CaptionZoom.h"
#include "widgets/Grid.h"
#include "widgets/GuiThread.h"
#include "widgets/KeyPreview.h"
#include "widgets/Look.h"
#include "widgets/Scale.h"
#include "widgets/StatusPanels.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace velmotra {

namespace {

constexpr const char* NotRunning = " Диагностика электропакета не запущена \n";
constexpr QPoint PictureAt{18, 47};
constexpr QSize PictureSize{306, 450};
// The design screen's width: the window fills a screen without a sideways scroll bar.
constexpr QSize ContentSize{1024, 560};

// The length is passed explicitly because a string_view need not end in a null.
QString Text(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<int>(text.size()));
}

// The configuration list's values: a drop-down of the values the item offers, no free typing.
class ConfigChoices : public GridCells {
public:
    using GridCells::GridCells;

    // Only column 1 of a row whose item is writable gets an editor, and there the choice is
    // limited to SetValue and ClearValue; nullptr leaves any other cell unedited.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&,
                          const QModelIndex& index) const override {
        const auto items = ConfigItems();
        if (index.column() != 1 || index.row() < 0 || index.row() >= static_cast<int>(items.size()))
            return nullptr;
        const ConfigItem& item = items[static_cast<std::size_t>(index.row())];
        if (!item.Writable) return nullptr;
        auto* box = new QComboBox(parent);
        box->addItems({Text(item.SetValue), Text(item.ClearValue)});
        // A choice is committed and the editor closed as soon as it is picked. The const_cast is
        // there because createEditor is const while commitData and closeEditor are not.
        connect(box, &QComboBox::activated, this, [this, box] {
            auto* self = const_cast<ConfigChoices*>(this);
            emit self->commitData(box);
            emit self->closeEditor(box);
        });
        return box;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        auto* box = static_cast<QComboBox*>(editor);
        const int at = box->findText(index.data().toString());
        // A text that is neither choice, such as the initial unknown text, leaves the box on its
        // first entry.
        if (at >= 0) box->setCurrentIndex(at);
    }
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
        // Writing the model fires itemChanged, which enables the write button.
        model->setData(index, static_cast<QComboBox*>(editor)->currentText());
    }
};

} // namespace

TEPLux::TEPLux(AppContext& app, QWidget* parent)
    : QWidget(parent), UnitWindow(this, app, UnitKind::Body), app_(app) {
    setWindowFlag(Qt::Window);
    setWindowTitle(QStringLiteral(" Диагностика электропакета КАЛИНА ЛЮКС"));
    PaintGrey(this);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    scroll_ = new QScrollArea(this);
    scroll_->setFrameShape(QFrame::NoFrame);
    auto* content = new QWidget;
    // The content keeps its scaled design size, and the scroll area supplies scroll bars when the
    // window is smaller.
    content->setFixedSize(Scaled(ContentSize.width()), Scaled(ContentSize.height()));
    scroll_->setWidget(content);
    layout->addWidget(scroll_);
    auto* bar = new QStatusBar(this);
    layout->addWidget(bar);
    run_.MakePanels(bar, {200, 200, 50}, false);

    BuildToolBar(content);
    auto* picture = new DoorModulePicture(content, PictureAt);
    picture->setGeometry(ScaledRect(PictureAt.x(), PictureAt.y(), PictureSize.width(), PictureSize.height()));
    // One image per indicator, placed on its scaled design square; they are created after the
    // picture, so they lie above it.
    for (int i = 0; i < BodyIndicatorCount; ++i) {
        const auto indicator = static_cast<BodyIndicator>(i);
        auto* image = new IndicatorImage(content, indicator);
        const QRect place = IndicatorPlace(indicator);
        image->setGeometry(ScaledRect(place));
        indicators_[static_cast<std::size_t>(i)] = image;
    }
    // Clicking the lit lock switches it off, clicking the unlit area switches it on.
    Indicator(BodyIndicator::block)->Pressed = [this] { LockClicked(BlockOff); };
    Indicator(BodyIndicator::Image5)->Pressed = [this] { LockClicked(BlockOn); };
    BuildLabels(content);
    BuildConfiguration(content);
    BuildParameters(content);

    faultWindow_ = new TErrorLUX(requests_, this);

    KeyPreview::Bindings keys;
    keys.On(Qt::NoModifier, Qt::Key_F2, [this] { ShowFaultWindow(); });
    BindKeys(std::move(keys));
}

TEPLux::~TEPLux() {
    // The run is ended and waited for before the child widgets it reports to are destroyed.
    run_.EndAndWait();
}

void TEPLux::BuildToolBar(QWidget* content) {
    const auto button = [&](const char* text, int x, int width, void (TEPLux::*action)()) {
        auto* tool = ToolButton(QString::fromUtf8(text), content);
        tool->setGeometry(ScaledRect(x, 2, width, 28));
        connect(tool, &QToolButton::clicked, this, action);
        return tool;
    };
    start_ = button("Начать диагностику (F1)", 4, 170, &TEPLux::Start);
    stop_ = button("Закончить (ESC)", 178, 120, &TEPLux::Stop);
    faults_ = button("Ошибки (F2)", 302, 100, &TEPLux::ShowFaultWindow);
    save_ = button("Сохранить лог (Alt+S)", 406, 160, &TEPLux::SaveLogFile);
    run_.SetButtons(start_, stop_, save_);
}

void TEPLux::BuildLabels(QWidget* content) {
    const auto captions = StateLabelCaptions();
    const QFont bold = Bold(font());
    for (std::size_t row = 0; row < captions.size(); ++row) {
        // Rows are 19 apart from 345, so row 2 lies at 383; the value sits at x 330 and its
        // caption at 374.
        const int y = 345 + static_cast<int>(row) * 19;
        auto* value = new QLabel(Text(Unknown), content);
        value->setFont(bold);
        value->setAlignment(Qt::AlignCenter);
        value->setGeometry(ScaledRect(330, y, 40, 17));
        auto* caption = new QLabel(Text(captions[row]), content);
        caption->setGeometry(ScaledRect(374, y, 222, 17));
        labels_[row] = value;
    }
}

void TEPLux::BuildConfiguration(QWidget* content) {
    auto* frame = new CaptionFrame(QStringLiteral(" Конфигурация"), content, ScaledRect(184, 35, 408, 292));

    software_ = new Grid(frame, SilverLook(false, false), {304, 100}, static_cast<int>(SoftwareRowCount));
    software_->setGeometry(ScaledRect(1, 18, 406, 3 * 18 + 2));
    const auto softwareCaptions = SoftwareCaptions();
    for (std::size_t row = 0; row < softwareCaptions.size(); ++row) {
        software_->SetTextGrowing(static_cast<int>(row), 0, Text(softwareCaptions[row]));
        software_->SetTextGrowing(static_cast<int>(row), 1, Text(Unknown));
    }

    config_ = new Grid(frame, SilverLook(false, false), {304, 100}, static_cast<int>(ConfigItemCount));
    config_->setGeometry(ScaledRect(1, 80, 406, 9 * 18 + 2));
    config_->horizontalHeader()->show();
    config_->horizontalHeader()->setFixedHeight(Scaled(18));
    config_->setHorizontalHeaderLabels({QStringLiteral("Параметр"), QStringLiteral("Значение")});
    config_->setItemDelegate(new ConfigChoices(config_));
    config_->setFocusPolicy(Qt::StrongFocus);
    config_->setEditTriggers(QAbstractItemView::CurrentChanged | QAbstractItemView::SelectedClicked |
                             QAbstractItemView::DoubleClicked);
    for (const auto& item : ConfigItems()) {
        // Items are numbered from 1, so item 1 lands on row 0.
        config_->SetTextGrowing(item.Item - 1, 0, Text(item.Key));
        config_->SetTextGrowing(item.Item - 1, 1, Text(Unknown));
        config_->item(item.Item - 1, 0)->setFlags(Qt::ItemIsEnabled);
        // The key column never edits, and a read-only item's value loses its editable flag as well
        // as being refused by createEditor.
        if (!item.Writable) config_->item(item.Item - 1, 1)->setFlags(Qt::ItemIsEnabled);
    }
    // Any change of a value, the user's or the decoder's, is something to write.
    connect(config_, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        if (item->column() == 1) write_->setEnabled(true);
    });

    write_ = new QPushButton(QStringLiteral("Записать изменения в конфигурации блока"), frame);
    write_->setGeometry(ScaledRect(1, 252, 406, 30));
    write_->setEnabled(false);
    connect(write_, &QPushButton::clicked, this, &TEPLux::WriteConfig);
}

void TEPLux::BuildParameters(QWidget* content) {
    auto* frame = new CaptionFrame(QStringLiteral(" Параметры ЭП"), content, ScaledRect(600, 35, 416, 486));
    allParams_ = new QCheckBox(QStringLiteral("Диагностика всех параметров ЭП"), frame);
    allParams_->setGeometry(ScaledRect(8, 18, 300, 20));
    // NormalCycle reads this flag and then asks the controller for two more records on each pass.
    connect(allParams_, &QCheckBox::toggled, this, [this](bool ticked) { requests_.AllParams = ticked; });
    params_ = new Grid(frame, SilverLook(false, false), {340, 60}, static_cast<int>(ParamRowCount));
    params_->setGeometry(ScaledRect(6, 42, 404, 24 * 18 + 2));
    const auto captions = BodyParamCaptions();
    for (std::size_t row = 0; row < captions.size(); ++row) {
        params_->SetTextGrowing(static_cast<int>(row), 0, Text(captions[row]));
        params_->SetTextGrowing(static_cast<int>(row), 1, Text(Unknown));
    }
}

void TEPLux::Open() {
    // The window first takes the primary screen's free area and is then maximized.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) setGeometry(screen->availableGeometry());
    showMaximized();
    ZoomOpen(this);
}

bool TEPLux::Running() const {
    return run_.Running();
}

void TEPLux::Start() {
    run_.Start([this] {
        return std::make_unique<EPLux_Thread>(app_.Link, *this, requests_, app_.Errors, app_.ProgramDir,
                                              DecimalSeparator());
    });
}

void TEPLux::Stop() {
    run_.Stop();
}

void TEPLux::ShowFaultWindow() {
    faultWindow_->exec();
}

void TEPLux::SaveLogFile() {
    run_.SaveLog();
}

bool TEPLux::RefuseWithoutRun() {
    // Returns true after a warning when no run is going, so callers stop.
    if (Running()) return false;
    app_.Notifier.Show(MessageKind::Warning, "ВНИМАНИЕ", NotRunning);
    return true;
}

void TEPLux::WriteConfig() {
    if (RefuseWithoutRun()) {
        // A refused write only disables the button; the edited values stay in the list.
        write_->setEnabled(false);
        return;
    }
    requests_.ConfigLoaded = 0;
    // With ConfigLoaded at 0 and the write pending, NormalCycle writes; the next status answer
    // then refills the list from the unit.
    requests_.ConfigWritePending = 1;
}

void TEPLux::LockClicked(int command) {
    if (RefuseWithoutRun()) return;
    requests_.BlockCommand = command;
    // Setting BlockReadPending makes the next normal pass send the command and read the lock state
    // back.
    requests_.BlockReadPending = 1;
}

void TEPLux::ClearStates() {
    // Only the first StateLabelsReset labels go back to the unknown text, while every parameter
    // value does.
    for (std::size_t row = 0; row < StateLabelsReset; ++row)
        labels_[row]->setText(Text(Unknown));
    for (int row = 0; row < static_cast<int>(ParamRowCount); ++row)
        params_->SetTextGrowing(row, 1, Text(Unknown));
}

void TEPLux::closeEvent(QCloseEvent* event) {
    // A run that is still ending finishes in the background; its end step updates this hidden window.
    run_.LetEnd();
    ClearStates();
    run_.Panels().Set(0, {});
    run_.Panels().Set(1, {});
    ZoomClose(this);
    event->accept();
}

void TEPLux::InWindowThread(const std::function<void()>& step) {
    RunInGui(this, step);
}

void TEPLux::ShowIndicator(BodyIndicator indicator, bool shown) {
    RunInGui(this, [this, indicator, shown] { Indicator(indicator)->setVisible(shown); });
}

void TEPLux::SetStateLabel(int row, const std::string& text) {
    // An out-of-range row is dropped before any switch to the window thread.
    if (row < 0 || static_cast<std::size_t>(row) >= labels_.size()) return;
    RunInGui(this, [this, row, &text] {
        labels_[static_cast<std::size_t>(row)]->setText(QString::fromStdString(text));
    });
}

void TEPLux::SetParam(int row, const std::string& text) {
    if (row < 0 || static_cast<std::size_t>(row) >= ParamRowCount) return;
    RunInGui(this, [this, row, &text] { params_->SetTextGrowing(row, 1, QString::fromStdString(text)); });
}

void TEPLux::SetSoftware(int row, const std::string& text) {
    if (row < 0 || static_cast<std::size_t>(row) >= SoftwareRowCount) return;
    RunInGui(this, [this, row, &text] { software_->SetTextGrowing(row, 1, QString::fromStdString(text)); });
}

void TEPLux::SetConfig(int item, const std::string& text) {
    if (item < 1 || static_cast<std::size_t>(item) > ConfigItemCount) return;
    RunInGui(this, [this, item, &text] {
        // Setting the text anew counts as a change too, as filling the list does.
        QTableWidgetItem* cell = config_->item(item - 1, 1);
        cell->setText(QString::fromStdString(text));
        write_->setEnabled(true);
    });
}

ConfigValues TEPLux::Config() {
    ConfigValues values;
    // The values are read in the window thread because the list belongs to it; a missing cell
    // gives an empty string.
    RunInGui(this, [this, &values] {
        for (std::size_t i = 0; i < ConfigItemCount; ++i)
            values[i] = CellText(config_, static_cast<int>(i), 1).toStdString();
    });
    return values;
}

void TEPLux::ConfigWritten() {
    RunInGui(this, [this] { write_->setEnabled(false); });
}

void TEPLux::ShowFaults(BodyFaultList list, std::span<const FaultRow> rows) {
    // Each fault-list call is passed on to the fault window in the window thread.
    RunInGui(this, [this, list, rows] { faultWindow_->ShowFaults(list, rows); });
}

void TEPLux::SetFaultCell(BodyFaultList list, int row, int column, const std::string& text) {
    RunInGui(this, [this, list, row, column, &text] { faultWindow_->SetFaultCell(list, row, column, text); });
}

void TEPLux::EmptyFaultLists() {
    RunInGui(this, [this] { faultWindow_->EmptyFaultLists(); });
}

} // namespace velmotra
