/*
 * Declares the engine window, which is both a Qt main window and the EngineView the polling thread
 * writes to. Its private methods fall into groups: building pages, sets and the live refresh,
 * actuators, keys, and the settings file. Accessors expose widgets and state to tests and key
 * bindings. The private members hold the profile, the parameter values, the user and shown sets,
 * the request fields shared with the polling thread, and the CSV recorder.
 */
#pragma once

#include "ActuatorControl.h"
#include "ParamSets.h"

#include "core/CsvRecorder.h"
#include "engine/EngineRequests.h"
#include "engine/EngineView.h"
#include "widgets/UnitWindow.h"

#include <QMainWindow>

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QAction;
class QComboBox;
class QLabel;
class QPushButton;
class QScrollArea;
class QTabWidget;
class QToolButton;

namespace velmotra {

class ActuatorPanel;
class GraphStack;
class Grid;
class ParamSelection;
class StatusPanels;
class XYPlot;
struct AppContext;
struct EngineProfile;

// The engine window: one window for every engine unit type, configured from the type's profile before each
// show. It shows what the polling thread's decoder hands it and posts the user's commands as request
// fields; it never talks to the unit itself.
class TECU : public QMainWindow, public UnitWindow<EngineView> {
public:
    explicit TECU(AppContext& app, QWidget* parent = nullptr);
    ~TECU() override;

    // The type's names, sets, actuators and grids, and its settings file read back; then shown.
    void Configure(int unitType);
    // Configures for the type, resets every shown value, then shows the window maximised.
    void Open(int unitType);

    void Start();
    void Stop();
    bool Running() const;
    void SaveTraceLog();
    void ToggleRecording();
    bool Recording() const;
    // Returns the last recording's path, which is kept after the recording ends.
    QString RecordingPath() const { return recordingPath_; }

    // EngineView: every call runs in the window's thread and returns when done.
    void RefreshLive(std::span<const Value> params) override;
    void FillGrid(EngineGrid grid, std::span<const std::string> texts) override;
    void SetPassport(PassportGrid grid, int row, const std::string& text) override;
    void ShowFaults(std::span<const FaultRow> rows) override;
    void ShowActuator(int page, const std::string& label, int sliderValue, bool hasValue) override;

    // What tests and the keyboard reach.
    int UnitType() const { return unitType_; }
    const EngineProfile* Profile() const { return profile_; }
    EngineRequests& Requests() { return requests_; }
    QTabWidget* Pages() const { return pages_; }
    Grid* Table() const { return table_; }
    Grid* AdcGrid() const { return adc_; }
    Grid* MisfireGrid() const { return misfire_; }
    Grid* KnockGrid() const { return knock_; }
    Grid* FaultGrid() const { return faults_; }
    Grid* PassportGridOf(PassportGrid grid) const;
    ParamSelection* TableSelection() const { return tableSelection_; }
    ParamSelection* GraphSelection() const { return graphSelection_; }
    // Any page other than PageGraph gives the table page's panel.
    ActuatorPanel* Actuators(int page) const { return page == PageGraph ? graphActuators_ : tableActuators_; }
    GraphStack* Graphs() const { return graphs_; }
    XYPlot* Plot() const { return plot_; }
    QComboBox* YAxisList() const { return yList_; }
    QComboBox* XAxisList() const { return xList_; }
    QPushButton* PauseButton() const { return pause_; }
    QPushButton* NarrowerButton() const { return narrower_; }
    QPushButton* WiderButton() const { return wider_; }
    // Fault commands 1 to 4 map to slots 0 to 3, the same numbers the buttons write to
    // requests_.FaultCommand.
    QPushButton* FaultButton(int command) const {
        return faultButtons_[static_cast<std::size_t>(command - 1)];
    }
    QToolButton* StartButton() const { return start_; }
    QToolButton* StopButton() const { return stop_; }
    QToolButton* SaveButton() const { return save_; }
    QToolButton* RecordButton() const { return record_; }
    StatusPanels& Status() const { return run_.Panels(); }
    // page indexes the six slots directly, 0 to 5.
    QScrollArea* PageArea(int page) const { return areas_[static_cast<std::size_t>(page)]; }
    // Any set number other than GraphUserSet returns the table page's user set.
    const ParamSet& UserSet(int set) const { return set == GraphUserSet ? graphUserSet_ : tableUserSet_; }
    QString SettingsPath() const;
    void ShowPage(int page);

protected:
    void closeEvent(QCloseEvent* event) override;
    // A run that ends also ends any CSV recording.
    void RunEnded() override { EndRecording(); }
    QScrollArea* ScrolledArea() const override { return PageArea(pages_->currentIndex()); }

private:
    // Building the pages (TECUPages.cpp).
    void BuildToolBar();
    QWidget* BuildTablePage();
    QWidget* BuildGraphPage();
    QWidget* BuildFaultPage();
    QWidget* BuildPassportPage();
    QWidget* BuildExtraPage();
    QWidget* AddPage(int page, const QString& caption, QWidget* content);

    // Sets and the live refresh (TECUSets.cpp).
    ParamSet TableSet() const;
    ParamSet GraphSet() const;
    void ShowTableSet();
    void ShowGraphSet();
    void TableListEdited();
    void GraphListEdited();
    void SelectAllTable();
    void ClearTable();
    void ClearGraphs();
    void SetYAxisParam();
    void SetXAxisParam();
    void ChooseSet(int page, int index);

    // Actuators (TECUActuators.cpp).
    void WireActuators(int page);
    void SelectActuator(int page);
    void ActuatorButton(int page, ActuatorControl::Action action);
    void SliderReleased(int page);
    void StepSlider(int page, int delta, bool tens);
    void PageChanged(int page);

    // Keyboard (TECUKeys.cpp).
    void BuildKeys();
    void ActuatorKey(int key, bool fine);
    void HoldActuatorKey(int key);
    void ReleaseActuatorKey();
    void ScrollBy(QScrollArea* area, int dx, int dy);
    void ScrollGrid(QWidget* grid, int dy);

    // The settings file (TECUSettings.cpp).
    void LoadSettings();
    void SaveSettings() const;

    void Reset();
    void EndRecording();
    // A write to the recording failed: it stops, the button comes back and the user is told.
    void RecordingFailed();

    AppContext& app_;
    // The request fields the window sets; the polling thread is built with them.
    EngineRequests requests_;
    // Built from requests_, which is declared above and so constructed first. Reordering these two
    // members would hand it an unconstructed object.
    ActuatorControl actuators_{requests_};
    int unitType_ = 0;
    // Null until a unit type is configured. Methods such as SelectActuator, ToggleRecording and
    // the Start factory return early while it is null.
    const EngineProfile* profile_ = nullptr;
    // While set, the combo boxes' index-change handlers skip their work, so filling the boxes does
    // not act as a user choice.
    bool configuring_ = false;

    // One value per profile parameter, reset by Reset to no value and the text ---.
    std::vector<Value> params_;
    ParamSet tableUserSet_;
    ParamSet graphUserSet_;
    ParamSet tableShown_;
    ParamSet graphShown_;
    // Engaged only while a recording exists; Recording() also requires the recorder to be open.
    std::optional<CsvRecorder> recorder_;
    QString recordingPath_;

    QTabWidget* pages_ = nullptr;
    // One scroll area per tab, the hidden sixth included, filled by AddPage.
    std::array<QScrollArea*, 6> areas_{};
    QToolButton* start_ = nullptr;
    QToolButton* stop_ = nullptr;
    QToolButton* save_ = nullptr;
    QToolButton* record_ = nullptr;

    Grid* table_ = nullptr;
    QWidget* tableFrame_ = nullptr;
    Grid* adc_ = nullptr;
    ParamSelection* tableSelection_ = nullptr;
    ActuatorPanel* tableActuators_ = nullptr;
    QComboBox* yList_ = nullptr;
    QComboBox* xList_ = nullptr;
    XYPlot* plot_ = nullptr;

    GraphStack* graphs_ = nullptr;
    ParamSelection* graphSelection_ = nullptr;
    ActuatorPanel* graphActuators_ = nullptr;
    QPushButton* pause_ = nullptr;
    QPushButton* narrower_ = nullptr;
    QPushButton* wider_ = nullptr;

    Grid* faults_ = nullptr;
    std::array<QPushButton*, 4> faultButtons_{};
    // The three passport grids in build order, indexed by PassportGrid's value.
    std::array<Grid*, 3> passport_{};
    std::array<QWidget*, 3> passportFrames_{};
    Grid* misfire_ = nullptr;
    Grid* knock_ = nullptr;
    QLabel* knockCaption_ = nullptr;
    // The actuator button drawn held down by an S or D key, cleared when the key is let go.
    QWidget* pressed_ = nullptr;
};

} // namespace velmotra
