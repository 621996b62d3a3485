#pragma once

#include "core/AppContext.h"
#include "immobilizer/ImmoRequests.h"
#include "immobilizer/ImmoTables.h"
#include "immobilizer/ImmoView.h"

#include "widgets/UnitWindow.h"

#include <QWidget>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>

class QComboBox;
class QLabel;
class QPushButton;
class QStatusBar;
class QToolButton;

namespace velmotra {

class ImmoThread;
class Notifier;
class Grid;
class TCOMPortFunc;
class TErrorECU;

// What the immobilizer windows share: the tool buttons, the parameter grid, the lists, the command buttons,
// the status bar, the keyboard, log saving and the closing. The unit's profile says which lists and
// buttons it has; the window starts the unit's polling thread and shows what the thread tells it.
class ImmoForm : public QWidget, public UnitWindow<ImmoView> {
public:
    using MakeThread = std::function<std::unique_ptr<ImmoThread>(AppContext&, ImmoView&, ImmoRequests&)>;

    ~ImmoForm() override;

    // Shows the window maximised on the screen of the one that opened it.
    void Open(const QWidget* over);
    void Start();
    void Stop();
    void SaveLog();
    // A polling thread runs: from the start button until the end view.
    bool Running() const { return run_.Running(); }

    // The window's controls, by their part in it.
    QToolButton* StartButton() const { return start_; }
    QToolButton* StopButton() const { return stop_; }
    QToolButton* SaveButton() const { return save_; }
    Grid* Params() const { return params_; }
    Grid* List(ImmoList list) const;
    QComboBox* ActuatorList() const { return actuators_; }
    QComboBox* InputList() const { return inputs_; }
    QLabel* InputState() const { return inputState_; }
    QPushButton* OnButton() const { return on_; }
    QPushButton* OffButton() const { return off_; }
    QPushButton* ClearButton() const { return clear_; }
    QString Status(int panel) const;
    const ImmoRequests& Requests() const { return requests_; }

    void SetParam(int row, const std::string& text) override;
    void ShowList(ImmoList list, std::span<const ListRow> rows) override;
    void SetInputState(const std::string& text) override;

protected:
    ImmoForm(AppContext& app, const ImmoProfile& profile, MakeThread make);
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void RunStarting() override { ClearPage(); }
    void RunEnding() override { ClearPage(); }

private:
    void Build();
    void BuildKeyboard();
    // The start and end views: every parameter "---", the lists down to one empty row, first items chosen.
    void ClearPage();
    void SelectFirstItems();
    // S and D: the button shows pressed while the key is held and is clicked at once.
    void PressWhileHeld(QPushButton* button);
    void Release(QPushButton* button);

    AppContext& app_;
    const ImmoProfile& profile_;
    MakeThread make_;
    ImmoRequests requests_;

    QToolButton* start_ = nullptr;
    QToolButton* stop_ = nullptr;
    QToolButton* save_ = nullptr;
    Grid* params_ = nullptr;
    std::map<ImmoList, Grid*> lists_;
    QComboBox* actuators_ = nullptr;
    QComboBox* inputs_ = nullptr;
    QLabel* inputState_ = nullptr;
    QPushButton* on_ = nullptr;
    QPushButton* off_ = nullptr;
    QPushButton* clear_ = nullptr;
    QStatusBar* bar_ = nullptr;
};

// For the main window's routing: a maker of the window from the program's shared parts, and an opener that
// shows it over the window it was opened from.
template <class Form> auto MakeForm(AppContext& app) {
    return [&app] { return std::make_unique<Form>(app); };
}
inline auto OpenOver(QWidget& over) {
    return [&over](ImmoForm& form, int) { form.Open(&over); };
}

} // namespace velmotra
