#include "UnitWindows.h"

#include "airbag/window/TPBForm.h"
#include "body/window/TEPLux.h"
#include "engine/window/TECU.h"
#include "immobilizer/window/TAPS6.h"
#include "immobilizer/window/TAPS61.h"
#include "steering/window/TEMUR2Form.h"
#include "steering/window/TEMURForm.h"

#include <QEvent>

namespace velmotra {

namespace {

// Shows the main window again once a unit window is closed; a minimised unit window does not count.
class MainComesBack : public QObject {
public:
    MainComesBack(QWidget& main, QObject* parent) : QObject(parent), main_(main) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Hide && !event->spontaneous()) main_.show();
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget& main_;
};

} // namespace

UnitWindows::UnitWindows(AppContext& app, QWidget& main, UnitRouting& routing)
    : app_(app), main_(main), routing_(routing) {
    // Each unit window adds its line here.
    Add<TECU>(
        UnitKind::Engine, [&app] { return std::make_unique<TECU>(app); },
        [](TECU& window, int type) { window.Open(type); });
    Add<TAPS6>(UnitKind::Aps6, MakeForm<TAPS6>(app), OpenOver(main));
    Add<TAPS61>(UnitKind::Aps61, MakeForm<TAPS61>(app), OpenOver(main));
    Add<TEMURForm>(
        UnitKind::Emur, [this] { return std::make_unique<TEMURForm>(app_); },
        [](TEMURForm& window, int) { window.Open(); });
    Add<TEMUR2Form>(
        UnitKind::Mando, [this] { return std::make_unique<TEMUR2Form>(app_); },
        [](TEMUR2Form& window, int) { window.Open(); });
    Add<TEPLux>(
        UnitKind::Body, [this] { return std::make_unique<TEPLux>(app_); }, [](TEPLux& w, int) { w.Open(); });
    Add<TPBForm>(
        UnitKind::Airbag, [this] { return std::make_unique<TPBForm>(app_); },
        [](TPBForm& window, int) { window.Open(); });
}

UnitWindows::~UnitWindows() = default;

void UnitWindows::Keep(std::unique_ptr<QWidget> window) {
    window->installEventFilter(new MainComesBack(main_, window.get()));
    windows_.push_back(std::move(window));
}

} // namespace velmotra
