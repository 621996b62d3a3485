/*
 * Runs the first-start dialog, which says that no configuration exists and offers tuning now or
 * later. Tuning now starts an InitParam_Thread with this dialog as its TuningView. The thread's
 * begin and step calls swap the two buttons for a progress bar, and its end call swaps them back.
 * When a pulse width is found, a complete settings record is built from the defaults, the found
 * width and the options dialog's three line check boxes. That record is then saved and copied into
 * the options dialog.
 */
#include "TInitOnStart.h"

#include "widgets/Look.h"

#include "TOptionBox.h"
#include "core/AppContext.h"

#include "shell/InitParam_Thread.h"
#include "widgets/GuiThread.h"
#include "widgets/ProgressSteps.h"
#include "widgets/ThreadWait.h"
#include "widgets/WindowFrame.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

namespace velmotra {

TInitOnStart::TInitOnStart(AppContext& app, TOptionBox& options, QWidget* parent)
    : ZoomDialog(parent, true), app_(app), options_(options) {
    FrameWindow(this, QStringLiteral(" ВНИМАНИЕ!"), 324, 146);
    const char* lines[] = {"Программа запускается на этом компьютере впервые",
                           "или был удален файл конфигурации программы.",
                           "Требуется настройка параметров инициализации ЭБУ.",
                           "Вы можете сделать это прямо сейчас или позже в", "настройках программы."};
    const QFont small = SmallPrint(font());
    int y = 8;
    for (const char* line : lines) {
        auto* label = new QLabel(QString::fromUtf8(line), this);
        label->setFont(small);
        label->setGeometry(6, y, 316, 18);
        y += 18;
    }
    now_ = new QPushButton(QStringLiteral("Настроить сейчас"), this);
    now_->setGeometry(20, 108, 130, 28);
    later_ = new QPushButton(QStringLiteral("Настроить позже"), this);
    later_->setGeometry(174, 108, 130, 28);
    // The bar takes the place of the two buttons. BeginTuning hides them while the bar runs.
    progress_ = NewProgressBar(this, QRect(20, 110, 284, 24));
    progress_->setRange(0, InitParam_Thread::Steps);

    connect(now_, &QPushButton::clicked, this, [this] {
        // A click while tuning runs is ignored. A finished earlier thread is joined and then
        // replaced, so only one tuning client of the link exists at a time.
        WaitForEndingThreads();
        if (tuningThread_ && tuningThread_->Running()) return;
        StopAndWait(tuningThread_.get());
        tuningThread_ = std::make_unique<InitParam_Thread>(app_.Link, *this);
        tuningThread_->Start();
    });
    // Later closes without touching option.cfg.
    connect(later_, &QPushButton::clicked, this, &TInitOnStart::reject);
}

TInitOnStart::~TInitOnStart() {
    // The thread may be waiting for this window's thread in a synchronous call: a plain join would hang.
    StopAndWait(tuningThread_.get());
}

// Every close, accepted or not, stops and joins the tuning thread first.
void TInitOnStart::Closing(int) {
    StopAndWait(tuningThread_.get());
}

// The progress bar overlaps the button row, so the buttons are hidden before the bar starts.
void TInitOnStart::BeginTuning(int range) {
    RunInGui(this, [this, range] {
        now_->hide();
        later_->hide();
        StartProgress(progress_, range);
    });
}

void TInitOnStart::StepTuning() {
    RunInGui(this, [this] { AdvanceProgress(progress_); });
}

void TInitOnStart::EndTuning(bool found, int width) {
    // Runs queued, not inside the thread's call: closing the dialog waits for the thread, which is still
    // in its end step while this is called.
    QMetaObject::invokeMethod(
        this,
        [this, found, width] {
            // The buttons come back whatever the outcome, so a failed save leaves Now available
            // for another try.
            progress_->hide();
            now_->show();
            later_->show();
            // A failed tuning closes the dialog as Later would, and nothing is written.
            if (!found) {
                reject();
                return;
            }
            // Only the pulse width and the three line check boxes come from this run. Every other
            // field keeps its default.
            Settings record = Settings::Defaults();
            record[SettingId::PulseWidth] = width;
            record[SettingId::Dtr] = options_.DtrChecked() ? 1 : 0;
            record[SettingId::Rts] = options_.RtsChecked() ? 1 : 0;
            record[SettingId::AltInit] = options_.AltInitChecked() ? 1 : 0;
            app_.SavedSettings.Record = record;
            const bool saved = app_.SavedSettings.Save(app_.SettingsPath(), app_.Notifier);
            // The options dialog then shows exactly what was written, even when the save failed.
            options_.LoadFromRecord(record);
            // A file that could not be created or written keeps the dialog open, with its message shown.
            if (saved) accept();
        },
        Qt::QueuedConnection);
}

} // namespace velmotra
