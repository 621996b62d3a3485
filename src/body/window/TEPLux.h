#pragma once

#include "body/BodyRequests.h"
#include "body/BodyView.h"

#include "widgets/UnitWindow.h"

#include <QWidget>

#include <array>
#include <memory>

class QCheckBox;
class QLabel;
class QPushButton;
class QScrollArea;
class QToolButton;

namespace velmotra {

struct AppContext;
class Grid;
class IndicatorImage;
class StatusPanels;
class TErrorLUX;

// The body electronics window of the "Калина ЛЮКС": the door module and key fob with their indicators, the
// state labels, the parameters, the software and the configuration list, which the user may change and
// write back. It is the view of its polling thread: every call from the thread runs in this window's thread.
class TEPLux : public QWidget, public UnitWindow<BodyView> {
public:
    explicit TEPLux(AppContext& app, QWidget* parent = nullptr);
    ~TEPLux() override;

    // Shows the window maximised (and as large as the screen where nothing maximises it).
    void Open();
    void Start();
    void Stop();
    void ShowFaultWindow();
    void SaveLogFile();
    void WriteConfig();
    bool Running() const;

    void InWindowThread(const std::function<void()>& step) override;
    void ShowIndicator(BodyIndicator indicator, bool shown) override;
    void SetStateLabel(int row, const std::string& text) override;
    void SetParam(int row, const std::string& text) override;
    void SetSoftware(int row, const std::string& text) override;
    void SetConfig(int item, const std::string& text) override;
    ConfigValues Config() override;
    void ConfigWritten() override;
    void ShowFaults(BodyFaultList list, std::span<const FaultRow> rows) override;
    void SetFaultCell(BodyFaultList list, int row, int column, const std::string& text) override;
    void EmptyFaultLists() override;

    BodyRequests& Requests() { return requests_; }
    QToolButton* StartButton() const { return start_; }
    QToolButton* StopButton() const { return stop_; }
    QToolButton* FaultsButton() const { return faults_; }
    QToolButton* SaveButton() const { return save_; }
    QPushButton* WriteButton() const { return write_; }
    QCheckBox* AllParamsBox() const { return allParams_; }
    IndicatorImage* Indicator(BodyIndicator indicator) const {
        return indicators_[static_cast<std::size_t>(indicator)];
    }
    QLabel* StateLabel(int row) const { return labels_[static_cast<std::size_t>(row)]; }
    Grid* ParamGrid() const { return params_; }
    Grid* SoftwareGrid() const { return software_; }
    Grid* ConfigList() const { return config_; }
    QScrollArea* ScrollArea() const { return scroll_; }
    TErrorLUX* FaultWindow() const { return faultWindow_; }
    const StatusPanels& Panels() const { return run_.Panels(); }

protected:
    void closeEvent(QCloseEvent* event) override;
    void RunStarting() override { ClearStates(); }
    QScrollArea* ScrolledArea() const override { return scroll_; }

private:
    void BuildToolBar(QWidget* content);
    void BuildLabels(QWidget* content);
    void BuildConfiguration(QWidget* content);
    void BuildParameters(QWidget* content);
    void ClearStates();
    void LockClicked(int command);
    bool RefuseWithoutRun();

    AppContext& app_;
    BodyRequests requests_;
    QScrollArea* scroll_ = nullptr;
    QToolButton* start_ = nullptr;
    QToolButton* stop_ = nullptr;
    QToolButton* faults_ = nullptr;
    QToolButton* save_ = nullptr;
    QPushButton* write_ = nullptr;
    QCheckBox* allParams_ = nullptr;
    std::array<IndicatorImage*, BodyIndicatorCount> indicators_{};
    std::array<QLabel*, 11> labels_{};
    Grid* params_ = nullptr;
    Grid* software_ = nullptr;
    Grid* config_ = nullptr;
    TErrorLUX* faultWindow_ = nullptr;
};

} // namespace velmotra
