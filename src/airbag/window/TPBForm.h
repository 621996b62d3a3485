#pragma once

#include "airbag/AirbagRequests.h"
#include "airbag/AirbagView.h"
#include "core/AppContext.h"

#include "widgets/UnitWindow.h"

#include <QWidget>

#include <array>
#include <filesystem>
#include <functional>
#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QTabWidget;
class QToolButton;

namespace velmotra {

class Grid;
class Notifier;
class RestraintPicture;
class TCOMPortFunc;
class TErrorECU;

// The airbag window: starts and stops the airbag connection, shows the unit's parameters, resistances and
// the status picture of the restraint system, locks and unlocks the system and switches the passenger
// airbag behind a guard, shows and clears the faults, and shows the unit's passport.
class TPBForm : public QWidget, public UnitWindow<AirbagView> {
public:
    explicit TPBForm(AppContext& app);
    ~TPBForm() override;

    // Configures the window for a fresh showing and shows it.
    void Open();

    void Start();
    void Stop();
    void SaveLogClick();
    bool Running() const;

    void Refresh(const AirbagTexts& texts) override;
    void ShowFaults(std::span<const FaultRow> rows) override;

    // Where a log is saved to: asks the user unless a test answers instead.
    std::function<QString()> ChooseLogFile;

    AirbagRequests& Requests() { return requests_; }
    QToolButton* StartButton() const { return start_; }
    QToolButton* StopButton() const { return stop_; }
    QToolButton* SaveButton() const { return save_; }
    QTabWidget* Pages() const { return pages_; }
    Grid* ParamGrid() const { return params_; }
    Grid* FaultGrid() const { return faults_; }
    Grid* PassportGrid() const { return passport_; }
    Grid* VehicleGrid() const { return vehicle_; }
    QLabel* Readout(int i) const { return readouts_.at(static_cast<std::size_t>(i)); }
    RestraintPicture* Picture() const { return picture_; }
    QCheckBox* Guard() const { return guard_; }
    QLabel* LockCaption() const { return lockCaption_; }
    QLabel* PassengerCaption() const { return passengerCaption_; }
    QLineEdit* LockState() const { return lockState_; }
    QLineEdit* PassengerState() const { return passengerState_; }
    QPushButton* CommandButton(int command) const {
        return commands_.at(static_cast<std::size_t>(command - 1));
    }
    QPushButton* ClearButton() const { return clear_; }
    QPushButton* ResetButton() const { return reset_; }
    QString Status(int panel) const;
    // 0 the lock row, 1 the passenger row.
    int SelectedRow() const { return selectedRow_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    QScrollArea* ScrolledArea() const override;

private:
    QWidget* ParametersPage();
    QWidget* FaultsPage();
    QWidget* PassportPage();
    QWidget* ControlGroup(QWidget* parent);
    QScrollArea* Scrolled(QWidget* page);
    void EnableControls(bool enabled);
    void SelectRow(int row);
    void Command(int command);
    // The keyboard: D and S give the selected row's commands while the control group is on.
    void BuildKeys();
    bool ControlsActive() const;
    void HoldCommand(int column);
    void ReleaseCommand();

    TCOMPortFunc& link_;
    TErrorECU& errors_;
    const std::filesystem::path programDir_;
    AirbagRequests requests_;

    QToolButton* start_;
    QToolButton* stop_;
    QToolButton* save_;
    QTabWidget* pages_;
    std::array<QScrollArea*, 3> scrolls_{};
    Grid* params_;
    Grid* faults_;
    Grid* passport_;
    Grid* vehicle_;
    std::array<QLabel*, 4> readouts_{};
    RestraintPicture* picture_;
    QCheckBox* guard_;
    QLabel* warning_;
    QLabel* warningText_;
    QLabel* lockCaption_;
    QLabel* passengerCaption_;
    QLineEdit* lockState_;
    QLineEdit* passengerState_;
    std::array<QPushButton*, 4> commands_{};
    QPushButton* clear_;
    QPushButton* reset_;
    int selectedRow_ = 0;
    QPushButton* heldButton_ = nullptr;
};

} // namespace velmotra
