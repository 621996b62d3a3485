/*
 * Declares the research window. It builds the controls, owns at most one research thread and one
 * scan thread, and receives their output through the ResearchView overrides, which pass the work
 * to the GUI thread. Start and StartScan do nothing while busy, and Ended clears the busy state.
 */
#pragma once

#include "tools/ResearchView.h"

#include "widgets/ZoomDialog.h"

#include <memory>

class QCheckBox;
class QLineEdit;
class QLabel;
class QProgressBar;
class QPushButton;

namespace velmotra {

class LinePane;
class Research;
class ScanAddr;
class TCOMPortFunc;

// The protocol research window: hand-written requests to any address, and the address scan.
class TKWPForm : public ZoomDialog, public ResearchView {
public:
    TKWPForm(TCOMPortFunc& link, QWidget* parent);
    ~TKWPForm() override;

    void Start();
    void StartScan();
    void Stop();
    // True from a thread's start until its Ended step enables the buttons again.
    bool Busy() const;

    void AddLine(const std::string& text) override;
    void SetLine(int index, const std::string& text) override;
    void ClearLines() override;
    void ScanProgress(int done, int total) override;
    void StepValue(std::uint8_t value) override;
    void Ended() override;

    // These accessors return the child widgets, which the window owns as their Qt parent.
    QLineEdit* AddressBox() const { return address_; }
    QLineEdit* RequestBox() const { return request_; }
    QLineEdit* StepBox() const { return step_; }
    QCheckBox* InitBox() const { return init_; }
    QCheckBox* LoopBox() const { return loop_; }
    LinePane* Pane() const { return pane_; }
    QPushButton* StartButton() const { return start_; }
    QPushButton* ScanButton() const { return scan_; }
    QProgressBar* ScanBar() const { return scanBar_; }
    QLabel* StepLabel() const { return stepLabel_; }

protected:
    // A thread that is still running is left to end by itself rather than stopped.
    void Closing(int result) override;

private:
    void SetBusy(bool busy);

    TCOMPortFunc& link_;
    QLineEdit* address_;
    QCheckBox* init_;
    QLineEdit* request_;
    QCheckBox* loop_;
    QLineEdit* step_;
    LinePane* pane_;
    QPushButton* start_;
    QPushButton* stop_;
    QPushButton* scan_;
    QProgressBar* scanBar_;
    QLabel* stepLabel_;
    // Each start stops and waits for the previous thread before replacing it, and the destructor
    // does the same for both.
    std::unique_ptr<Research> research_;
    std::unique_ptr<ScanAddr> scanner_;
    bool busy_ = false;
};

} // namespace velmotra
