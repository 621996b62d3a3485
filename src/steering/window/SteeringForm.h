#pragma once

#include "core/AppContext.h"
#include "core/UnitTable.h"
#include "steering/SteeringRequests.h"
#include "steering/SteeringView.h"

#include "widgets/ChartScale.h"
#include "widgets/UnitWindow.h"

#include <QString>
#include <QWidget>

#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class QLabel;
class QScrollArea;
class QTabWidget;
class QToolButton;

namespace velmotra {

class Grid;

class GraphStack;
class Notifier;
class SteeringThread;
class TCOMPortFunc;
class TErrorECU;

// One graph row of a steering window: the value it draws and its vertical scale.
struct SteeringGraph {
    int Value;
    ChartScale Scale;
};

// What tells the EMUR window and the Mando window apart; the rest of them is the same.
struct SteeringFormSetup {
    using MakeThread = std::unique_ptr<SteeringThread> (*)(TCOMPortFunc&, SteeringView&, SteeringRequests&,
                                                           TErrorECU&, const std::filesystem::path&,
                                                           const std::string& separator);
    UnitKind Kind;                              // its caption and log file are the unit table's
    bool Passport;                              // the third page, with the unit's passport and equipment
    int FirstPage;                              // the page the first showing opens on
    std::span<const std::string_view> Captions; // by value
    std::vector<SteeringGraph> Graphs;
    std::vector<int> Indicators; // values of the right column's indicators
    bool ModeLamps;
    std::span<const std::string_view> IdentificationLabels; // the right column's identification
    MakeThread Make;
};

// A power steering unit's window: start and stop of its polling thread, live values as graph rows and
// indicators with the mode lamps, the fault list with its commands, the unit's passport, the log.
class SteeringForm : public QWidget, public UnitWindow<SteeringView> {
public:
    SteeringForm(SteeringFormSetup setup, AppContext& app, QWidget* parent = nullptr);
    ~SteeringForm() override;

    void RefreshLive(const SteeringLive& live) override;
    void ShowIdentification(int label, const std::string& text) override;
    void ShowFaults(std::span<const FaultRow> rows) override;
    void ShowNoFaults() override;

    // Shown over the whole screen, as the window is designed for it.
    void Open();
    void StartDiagnosis();
    void StopDiagnosis();
    void SaveLogFile();
    void ShowPage(int page);
    // Busy from the start until the end step has given the buttons back.
    bool Busy() const { return run_.Running(); }

    SteeringRequests& Requests() { return requests_; }
    GraphStack* Graphs() const { return graphs_; }
    QTabWidget* Pages() const { return pages_; }
    QLabel* Indicator(int i) const { return indicators_.at(static_cast<std::size_t>(i)); }
    QLabel* Lamp(int i) const { return lamps_.at(static_cast<std::size_t>(i)); }
    QLabel* IdentificationLabel(int i) const { return labels_.at(static_cast<std::size_t>(i)); }
    Grid* FaultGrid() const { return faults_; }
    Grid* PassportGrid() const { return passport_; }
    Grid* EquipmentGrid() const { return equipment_; }
    QToolButton* StartButton() const { return start_; }
    QToolButton* StopButton() const { return stop_; }
    QToolButton* PauseButton() const { return pause_; }
    QScrollArea* GraphArea() const { return graphArea_; }
    QString StatusText(int panel) const;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    QScrollArea* ScrolledArea() const override;

private:
    QWidget* BuildParamsPage();
    QWidget* BuildFaultsPage();
    QWidget* BuildPassportPage();
    QWidget* BuildRightColumn();
    void BuildKeys();
    void Display(const SteeringLive& live);
    void ShowGraphButtons(bool shown);
    void ScrollGraphs(int direction);
    void ToggleGraphHeight(int row);

    const SteeringFormSetup setup_;
    TCOMPortFunc& link_;
    TErrorECU& errors_;
    const std::filesystem::path programDir_;
    SteeringRequests requests_;
    bool shownBefore_ = false;

    QToolButton* start_ = nullptr;
    QToolButton* stop_ = nullptr;
    QToolButton* save_ = nullptr;
    QTabWidget* pages_ = nullptr;
    std::vector<QScrollArea*> pageAreas_;
    QScrollArea* graphArea_ = nullptr;
    GraphStack* graphs_ = nullptr;
    std::vector<QLabel*> indicators_;
    std::vector<QLabel*> lamps_;
    std::vector<QLabel*> labels_;
    QToolButton* pause_ = nullptr;
    QToolButton* narrower_ = nullptr;
    QToolButton* wider_ = nullptr;
    Grid* faults_ = nullptr;
    Grid* passport_ = nullptr;
    Grid* equipment_ = nullptr;
};

} // namespace velmotra
