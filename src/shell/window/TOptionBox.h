#pragma once

#include "link/Settings.h"
#include "shell/TuningView.h"

#include "widgets/ZoomDialog.h"

#include <filesystem>
#include <memory>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QSpinBox;

namespace velmotra {

struct AppContext;
class Notifier;
class InitParam_Thread;

// The settings dialog. Its controls are the settings in effect: every change reaches the link at once,
// saved or not. "ОК" saves; closing drops unsaved changes of the lists and number fields, while the three
// check boxes keep theirs.
class TOptionBox : public ZoomDialog, public TuningView {
public:
    TOptionBox(AppContext& app, QWidget* parent);
    ~TOptionBox() override;

    // The saved record into every control, as after a complete read of option.cfg at start-up.
    void LoadFromRecord(const Settings& record);
    // The three check boxes, as the first-start dialog saves them.
    bool DtrChecked() const;
    bool RtsChecked() const;
    bool AltInitChecked() const;

    void BeginTuning(int range) override;
    void StepTuning() override;
    void EndTuning(bool found, int width) override;

    QPushButton* OkButton() const { return ok_; }
    QPushButton* CancelButton() const { return cancel_; }
    QPushButton* TuningButton() const { return tuning_; }
    QComboBox* PortBox() const { return port_; }
    QCheckBox* DtrBox() const { return dtr_; }
    QCheckBox* AltInitBox() const { return altInit_; }
    QProgressBar* Progress() const { return progress_; }
    QSpinBox* P3Spin() const { return p3_; }
    QComboBox* AdapterBox() const { return adapter_; }
    QComboBox* ElmBaudBox() const { return elmBaud_; }
    // The number field of a setting; none for the lists, the check boxes and the hidden pulse width.
    QSpinBox* Spin(SettingId id) const;

protected:
    void Shown() override { CopyRecordFields(); }
    void Closing(int result) override;

private:
    // Port, speed and the number fields from a record; the check boxes stay as they are.
    void ShowRecordFields(const Settings& record);
    // The same from the saved record, when there is a valid one.
    void CopyRecordFields();
    void Save();
    void StartTuning();
    // The adapter kind and the ELM327 speed from their file beside option.cfg into the controls.
    // What is wrong with the file is told once, when the dialog is made.
    void ShowAdapterFile(Notifier* notifier = nullptr);
    std::filesystem::path AdapterPath() const;

    AppContext& app_;
    QComboBox* port_;
    QComboBox* speed_;
    QSpinBox* initCycle_;
    QSpinBox* requestInterval_;
    QSpinBox* p3_;
    QSpinBox* attempts_;
    QLineEdit* pulseWidth_;
    QCheckBox* dtr_;
    QCheckBox* rts_;
    QCheckBox* altInit_;
    QComboBox* adapter_;
    QComboBox* elmBaud_;
    QPushButton* ok_;
    QPushButton* cancel_;
    QPushButton* tuning_;
    QProgressBar* progress_;
    std::unique_ptr<InitParam_Thread> tuningThread_;
};

} // namespace velmotra
