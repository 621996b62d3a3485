#pragma once

#include "shell/TuningView.h"

#include "widgets/ZoomDialog.h"

#include <memory>

class QProgressBar;
class QPushButton;

namespace velmotra {

struct AppContext;
class InitParam_Thread;
class TOptionBox;

// Shown at a start without option.cfg: offers the pulse-width tuning, and after a successful one writes a
// complete option.cfg.
class TInitOnStart : public ZoomDialog, public TuningView {
public:
    TInitOnStart(AppContext& app, TOptionBox& options, QWidget* parent);
    ~TInitOnStart() override;

    void BeginTuning(int range) override;
    void StepTuning() override;
    void EndTuning(bool found, int width) override;

    QPushButton* NowButton() const { return now_; }
    QPushButton* LaterButton() const { return later_; }

protected:
    void Closing(int result) override;

private:
    AppContext& app_;
    TOptionBox& options_;
    QPushButton* now_;
    QPushButton* later_;
    QProgressBar* progress_;
    std::unique_ptr<InitParam_Thread> tuningThread_;
};

} // namespace velmotra
