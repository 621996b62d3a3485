// The engine window's parameter sets, its configuration for a unit type and the live refresh.

#include "TECU.h"

#include "ActuatorPanel.h"
#include "ParamSelection.h"

#include "core/AppContext.h"
#include "engine/EngineCatalogue.h"
#include "widgets/GraphStack.h"
#include "widgets/Grid.h"
#include "widgets/GuiThread.h"
#include "widgets/Scale.h"
#include "widgets/XYPlot.h"

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QTabWidget>

namespace velmotra {

namespace {

// Converts with an explicit length, so the view does not need to end in a null character.
QString Text(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QStringList Texts(std::span<const std::string_view> texts) {
    QStringList list;
    list.reserve(static_cast<qsizetype>(texts.size()));
    for (const auto text : texts)
        list.append(Text(text));
    return list;
}

// Steps is true only when IsFlag is exactly 1.0, so any other value, including the default
// scale's, gives a plain continuous axis.
ChartScale ScaleOf(const GraphScale& scale) {
    return {.Low = scale.Low,
            .High = scale.High,
            .Step = scale.Step,
            .Decimals = static_cast<int>(scale.Decimals),
            .Steps = scale.IsFlag == 1.0};
}

// Selector index of the user set: indices 0 to 8 come from SetEntries for the profile, and
// TableSet and GraphSet also fall back to the user set for -1 or anything past this index, though
// only this exact index makes the list editable.
constexpr int UserItem = 9;

} // namespace

// An unknown unit type returns before anything changes, leaving configuring_ untouched. While
// configuring_ is set, TableListEdited and GraphListEdited ignore the signals fired by refilling
// the lists, so the user sets are not overwritten before LoadSettings reads them.
void TECU::Configure(int unitType) {
    const EngineProfile* profile = FindEngineProfile(unitType);
    if (!profile) return;
    configuring_ = true;
    unitType_ = unitType;
    profile_ = profile;
    setWindowTitle(Text(profile->Caption));
    actuators_.Configure(*profile);

    tableSelection_->SetItems(Texts(profile->CheckListItems));
    graphSelection_->SetItems(Texts(profile->GraphListItems));
    // Both axis lists offer the graph parameters and start at the first one; LoadSettings may then
    // restore a saved choice.
    for (QComboBox* list : {yList_, xList_}) {
        list->clear();
        list->addItems(Texts(profile->GraphListItems));
        list->setCurrentIndex(0);
    }
    const QStringList actuatorItems = Texts(profile->ActuatorItems);
    tableActuators_->SetItems(actuatorItems, profile->ActuatorDropDownRows);
    graphActuators_->SetItems(actuatorItems, profile->ActuatorDropDownRows);

    adc_->SetNames(Texts(profile->AdcRows));
    misfire_->SetNames(Texts(profile->MisfireRows));
    knock_->SetNames(Texts(profile->KnockRows));
    // Without its own caption the profile keeps whatever caption the knock page had before.
    if (!profile->ExtraCaption.empty()) knockCaption_->setText(Text(profile->ExtraCaption));
    pages_->setTabVisible(PageExtra, profile->ExtraPage);

    const PassportLayout& passport = profile->Passport;
    // Cutting to zero rows first drops every item of the previous profile, even in rows the new
    // layout keeps.
    passport_[0]->setRowCount(0);
    passport_[0]->setRowCount(static_cast<int>(passport.EcuRows.size()));
    for (int row = 0; row < passport_[0]->rowCount(); ++row)
        passport_[0]->SetText(row, 0, Text(passport.EcuRows[static_cast<std::size_t>(row)]));
    passportFrames_[1]->setVisible(passport.VehicleGrid);
    passport_[1]->setRowCount(0);
    passport_[1]->setRowCount(static_cast<int>(passport.VehicleRows.size()));
    for (int row = 0; row < passport_[1]->rowCount(); ++row)
        passport_[1]->SetText(row, 0, Text(passport.VehicleRows[static_cast<std::size_t>(row)]));
    passportFrames_[2]->setVisible(passport.EquipmentGrid);
    passport_[2]->setRowCount(0);
    // The row count comes from EquipmentRowCount, not from the names: with a count of 5 and 3
    // names, rows 3 and 4 get an empty name, and every row's value starts as "---".
    passport_[2]->setRowCount(passport.EquipmentRowCount);
    if (passport.EquipmentRowHeight > 0)
        for (int row = 0; row < passport.EquipmentRowCount; ++row)
            passport_[2]->setRowHeight(row, Scaled(passport.EquipmentRowHeight));
    for (int row = 0; row < passport.EquipmentRowCount; ++row) {
        const auto index = static_cast<std::size_t>(row);
        passport_[2]->SetText(
            row, 0, index < passport.EquipmentRows.size() ? Text(passport.EquipmentRows[index]) : QString());
        passport_[2]->SetText(row, 1, QStringLiteral("---"));
    }

    // Both selectors start at the first set, so a missing or out-of-range saved index in
    // LoadSettings leaves that set chosen.
    tableSelection_->Selector()->setCurrentIndex(0);
    graphSelection_->Selector()->setCurrentIndex(0);
    LoadSettings();
    configuring_ = false;
}

// Without a profile the set is empty; otherwise a fixed set comes from the profile, and any other
// index gives the stored user set.
ParamSet TECU::TableSet() const {
    if (!profile_) return {};
    const int index = tableSelection_->Selector()->currentIndex();
    return index >= 0 && index < UserItem ? SetEntries(*profile_, index) : tableUserSet_;
}

ParamSet TECU::GraphSet() const {
    if (!profile_) return {};
    const int index = graphSelection_->Selector()->currentIndex();
    return index >= 0 && index < UserItem ? SetEntries(*profile_, index) : graphUserSet_;
}

// tableShown_ keeps the row-to-parameter mapping that RefreshLive later uses to write values. Name
// cells are reused or created, and a parameter number past ParamNames gets a blank name. Its value
// is the last received one, or blank if none has arrived yet.
void TECU::ShowTableSet() {
    if (!profile_) return;
    tableShown_ = TableSet();
    tableSelection_->Tick(tableShown_);
    table_->setRowCount(static_cast<int>(tableShown_.size()));
    for (std::size_t row = 0; row < tableShown_.size(); ++row) {
        const auto p = static_cast<std::size_t>(tableShown_[row]);
        const bool known = p < profile_->ParamNames.size();
        QTableWidgetItem* name = table_->item(static_cast<int>(row), 0);
        if (!name) table_->setItem(static_cast<int>(row), 0, name = new QTableWidgetItem);
        name->setText(known ? Text(profile_->ParamNames[p]) : QString());
        table_->SetValue(static_cast<int>(row),
                         p < params_.size() ? QString::fromStdString(params_[p].Text) : QString());
    }
    // An empty set hides the table entirely instead of showing an empty grid.
    table_->setVisible(!tableShown_.empty());
    const bool user = tableSelection_->Selector()->currentIndex() == UserItem;
    tableSelection_->SetEditable(user);
    if (user && pages_->currentIndex() == PageTable) tableSelection_->List()->setFocus();
}

// Tick receives the whole set, but only its first GraphLimit entries become graphShown_ and get a
// graph row.
void TECU::ShowGraphSet() {
    if (!profile_) return;
    const ParamSet set = GraphSet();
    graphSelection_->Tick(set);
    graphShown_.assign(set.begin(),
                       set.begin() + static_cast<std::ptrdiff_t>(std::min(set.size(), GraphLimit)));
    for (std::size_t k = 0; k < graphShown_.size(); ++k) {
        const auto p = static_cast<std::size_t>(graphShown_[k]);
        // A parameter with no scale in the profile gets a default-built GraphScale.
        const GraphScale scale = p < profile_->GraphScales.size() ? profile_->GraphScales[p] : GraphScale{};
        graphs_->SetRow(static_cast<int>(k),
                        p < profile_->ParamNames.size() ? Text(profile_->ParamNames[p]) : QString(),
                        ScaleOf(scale));
    }
    graphs_->SetShownCount(static_cast<int>(graphShown_.size()));
    const bool user = graphSelection_->Selector()->currentIndex() == UserItem;
    graphSelection_->SetEditable(user);
    if (user && pages_->currentIndex() == PageGraph) graphSelection_->List()->setFocus();
}

// Only the user set can be edited. EditUserSet merges the ticked items, capped at ParamSlotCount,
// and the result is saved before it is redrawn.
void TECU::TableListEdited() {
    if (configuring_ || tableSelection_->Selector()->currentIndex() != UserItem) return;
    tableUserSet_ = EditUserSet(tableUserSet_, tableSelection_->Ticked(), ParamSlotCount).Set;
    SaveSettings();
    ShowTableSet();
}

// When the edit reaches GraphLimit, the capped set is still saved, and an error notice tells the
// user the largest number of graphs is chosen.
void TECU::GraphListEdited() {
    if (configuring_ || graphSelection_->Selector()->currentIndex() != UserItem) return;
    const SetEdit edit = EditUserSet(graphUserSet_, graphSelection_->Ticked(), GraphLimit);
    graphUserSet_ = edit.Set;
    SaveSettings();
    if (edit.LimitHit)
        app_.Notifier.Show(MessageKind::Error, "ВНИМАНИЕ!",
                           " Выбрано максимально возможное количество графиков");
    ShowGraphSet();
}

// The user set becomes every check-list index in order, 0 to n-1. The table shows it only if the
// user item is the current selector choice.
void TECU::SelectAllTable() {
    if (!profile_) return;
    tableUserSet_.clear();
    for (int i = 0; i < static_cast<int>(profile_->CheckListItems.size()); ++i)
        tableUserSet_.push_back(i);
    table_->SetHighlightArmed(false);
    SaveSettings();
    ShowTableSet();
    if (pages_->currentIndex() == PageTable) tableSelection_->List()->setFocus();
}

// Works without a profile: the set is cleared and saved, and ShowTableSet then returns at once.
void TECU::ClearTable() {
    tableUserSet_.clear();
    table_->SetHighlightArmed(false);
    SaveSettings();
    ShowTableSet();
    if (pages_->currentIndex() == PageTable) tableSelection_->List()->setFocus();
}

void TECU::ClearGraphs() {
    graphUserSet_.clear();
    SaveSettings();
    ShowGraphSet();
    if (pages_->currentIndex() == PageGraph) graphSelection_->List()->setFocus();
}

void TECU::ChooseSet(int page, int index) {
    ParamSelection* selection = page == PageGraph ? graphSelection_ : tableSelection_;
    selection->Selector()->setCurrentIndex(index);
    // Choosing the set already chosen applies it all the same.
    page == PageGraph ? ShowGraphSet() : ShowTableSet();
    // Unlike ShowTableSet and ShowGraphSet, focus moves to the list for the user item whatever
    // page is current.
    if (index == UserItem) selection->List()->setFocus();
}

void TECU::SetYAxisParam() {
    if (!profile_) return;
    // An empty list (index -1) counts as parameter 0. An index with no scale leaves the axis as it
    // was.
    const auto p = static_cast<std::size_t>(std::max(0, yList_->currentIndex()));
    if (p < profile_->GraphScales.size()) plot_->SetYAxis(ScaleOf(profile_->GraphScales[p]));
}

void TECU::SetXAxisParam() {
    if (!profile_) return;
    const auto p = static_cast<std::size_t>(std::max(0, xList_->currentIndex()));
    if (p < profile_->GraphScales.size()) plot_->SetXAxis(ScaleOf(profile_->GraphScales[p]));
}

// Everything runs inside RunInGui, so params_ and the widgets are touched from that call and not
// directly from the caller's thread.
void TECU::RefreshLive(std::span<const Value> params) {
    RunInGui(this, [this, params] {
        params_.assign(params.begin(), params.end());
        // A recorder that fails to take the row ends recording through RecordingFailed; the
        // display still updates.
        if (recorder_ && !recorder_->Row(params_)) RecordingFailed();
        // Shared empty value returned for out-of-range parameter numbers, so lookups never index
        // past params_ and such rows show empty text and no number.
        static const Value none;
        auto value = [this](int p) -> const Value& {
            return p >= 0 && static_cast<std::size_t>(p) < params_.size()
                       ? params_[static_cast<std::size_t>(p)]
                       : none;
        };
        // Only the page on view is updated. On the table page the x and y list indices serve
        // directly as parameter numbers, and a point is added only when both values carry a
        // number.
        const int page = pages_->currentIndex();
        if (page == PageTable) {
            for (std::size_t row = 0; row < tableShown_.size(); ++row)
                table_->SetValue(static_cast<int>(row), QString::fromStdString(value(tableShown_[row]).Text));
            const auto x = value(xList_->currentIndex()).Number;
            const auto y = value(yList_->currentIndex()).Number;
            if (x && y) plot_->AddPoint(*x, *y);
        }
        if (page != PageGraph) return;
        // The arrays are sized GraphLimit, and graphShown_ never exceeds that because ShowGraphSet
        // truncates it.
        std::array<std::optional<double>, GraphLimit> samples{};
        std::array<QString, GraphLimit> shown{};
        for (std::size_t k = 0; k < graphShown_.size(); ++k) {
            const Value& shownValue = value(graphShown_[k]);
            samples[k] = shownValue.Number;
            shown[k] = QString::fromStdString(shownValue.Text);
        }
        // Both spans are cut to the shown count, so unused slots are not pushed; the cycle period
        // is read atomically.
        graphs_->Push(std::span(samples).first(graphShown_.size()),
                      std::span(shown).first(graphShown_.size()), requests_.CyclePeriod.load());
    });
}

} // namespace velmotra
