/*
 * Declares the main window, a widget that is also detection's view. It owns the detection thread
 * and the unit routing, holds the dialogs given through SetDialogs, and exposes its widgets to
 * tests. Per-line labels and found marks are kept in arrays indexed by the DetectionLine and
 * EquipmentRow enums.
 */
#pragma once

#include "UnitRouting.h"

#include "shell/DetectionView.h"
#include "widgets/StatusPanels.h"

#include <QWidget>

#include <array>
#include <memory>

class QDialog;
class QLabel;
class QProgressBar;
class QRadioButton;
class QToolButton;

namespace velmotra {

struct AppContext;
class ClickableLabel;
class Define_ECU;
class TAboutBox;
class TChoiceECUBox;
class TInitOnStart;
class TOptionBox;

// The main window: what detection found in the car, and the program's commands.
class TMainForm : public QWidget, public DetectionView {
public:
    // The client size handed to FrameWindow. The status bar takes the bottom 24 pixels of it, and
    // the toolbar rule spans it less 12.
    static constexpr int ClientWidth = 756;
    static constexpr int ClientHeight = 494;

    explicit TMainForm(AppContext& app);
    ~TMainForm() override;

    // Each pointer stays null until SetDialogs. A null dialog makes its command, or the first-show
    // step that uses it, do nothing.
    struct Dialogs {
        TOptionBox* Options = nullptr;
        TChoiceECUBox* Choice = nullptr;
        TAboutBox* About = nullptr;
        QDialog* Research = nullptr;
        TInitOnStart* InitOnStart = nullptr;
    };
    // Copies the pointers only. This window never deletes the dialogs.
    void SetDialogs(const Dialogs& dialogs) { dialogs_ = dialogs; }
    UnitRouting& Routing() { return routing_; }

    // The commands of the buttons and function keys.
    void StartDetection();
    void StopDetection();
    void ChooseUnit();
    void OpenResearch();
    void OpenSettings();
    void OpenAbout();
    // Opens the window of a unit-type number and hides this one; 0 does nothing, and a number whose window
    // is not there yet says so.
    void ApplyUnitType(int unitType);
    // Commands that would start a second client of the link check this first.
    bool DetectionRunning() const;

    // Detection's view, carried out in this window's thread.
    void BeginDetection(int progressRange) override;
    void EndDetection() override;
    void StepProgress(int steps) override;
    void SetLine(DetectionLine line, const std::string& text) override;
    void ShowFound(EquipmentRow row, bool found) override;
    void SetStatus(int panel, const std::string& text) override;

    // For the window's tests.
    QLabel* Line(DetectionLine line) const { return lines_[static_cast<std::size_t>(line)]; }
    QLabel* FoundIcon(EquipmentRow row) const { return found_[static_cast<std::size_t>(row)]; }
    QLabel* NotFoundIcon(EquipmentRow row) const { return notFound_[static_cast<std::size_t>(row)]; }
    QToolButton* DetectButton() const { return detect_; }
    QToolButton* CancelButton() const { return cancel_; }
    QToolButton* ChoiceButton() const { return choice_; }
    QToolButton* ResearchButton() const { return research_; }
    QToolButton* SettingsButton() const { return settings_; }
    QRadioButton* GazButton() const { return gaz_; }
    QProgressBar* Progress() const { return progress_; }
    QLabel* NoticeLabel() const { return notice_; }
    const StatusPanels& Status() const { return *status_; }
    // Called when a line is double-clicked.
    void LineDoubleClicked(DetectionLine line);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildToolbar();
    void BuildCarGroups();
    void BuildEquipmentGroup();
    void SetRunning(bool running);
    void ShowStopping(bool stopping);
    void FirstShow();
    void Warn(const char* text);

    AppContext& app_;
    Dialogs dialogs_;
    UnitRouting routing_;
    // Kept after its run ends, until the next start replaces it or closing joins it.
    std::unique_ptr<Define_ECU> detection_;
    // Set by the first showEvent, so FirstShow runs once.
    bool shown_ = false;
    // True from an accepted stop request until the run's end step clears it.
    bool stopping_ = false;

    QToolButton* detect_ = nullptr;
    QToolButton* cancel_ = nullptr;
    QToolButton* choice_ = nullptr;
    QToolButton* research_ = nullptr;
    QToolButton* settings_ = nullptr;
    QToolButton* about_ = nullptr;
    QRadioButton* vaz_ = nullptr;
    QRadioButton* gaz_ = nullptr;
    // Indexed by DetectionLine and filled by the Build methods. Detection writes its text here.
    std::array<QLabel*, DetectionLineCount> lines_{};
    // Indexed by EquipmentRow and parallel to notFound_.
    std::array<QLabel*, EquipmentRowCount> found_{};
    std::array<QLabel*, EquipmentRowCount> notFound_{};
    QLabel* notice_ = nullptr;
    QProgressBar* progress_ = nullptr;
    std::unique_ptr<StatusPanels> status_;
};

} // namespace velmotra
