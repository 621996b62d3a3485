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

// How a kind's window is made and opened: most take the program's parts and open on their own; the engine's
// opens for the chosen type; the immobilizers' open over the main window.
using Route = void (*)(UnitWindows& windows, UnitKind kind, AppContext& app, QWidget& main);

template <class Window> void OpensAlone(UnitWindows& windows, UnitKind kind, AppContext& app, QWidget&) {
    windows.Add<Window>(
        kind, [&app] { return std::make_unique<Window>(app); }, [](Window& window, int) { window.Open(); });
}

template <class Window> void OpensForType(UnitWindows& windows, UnitKind kind, AppContext& app, QWidget&) {
    windows.Add<Window>(
        kind, [&app] { return std::make_unique<Window>(app); },
        [](Window& window, int type) { window.Open(type); });
}

template <class Window> void OpensOver(UnitWindows& windows, UnitKind kind, AppContext& app, QWidget& main) {
    windows.Add<Window>(kind, MakeForm<Window>(app), OpenOver(main));
}

struct WindowEntry {
    UnitKind Kind;
    Route Add;
};

// The window column of the unit table: a kind without its window does not build.
constexpr WindowEntry Windows[] = {
    {UnitKind::Engine, OpensForType<TECU>},  {UnitKind::Aps6, OpensOver<TAPS6>},
    {UnitKind::Aps61, OpensOver<TAPS61>},    {UnitKind::Body, OpensAlone<TEPLux>},
    {UnitKind::Emur, OpensAlone<TEMURForm>}, {UnitKind::Mando, OpensAlone<TEMUR2Form>},
    {UnitKind::Airbag, OpensAlone<TPBForm>},
};
static_assert(CoversEveryKind(Windows));

} // namespace

UnitWindows::UnitWindows(AppContext& app, QWidget& main, UnitRouting& routing)
    : main_(main), routing_(routing) {
    for (const WindowEntry& entry : Windows)
        entry.Add(*this, entry.Kind, app, main);
}

UnitWindows::~UnitWindows() = default;

void UnitWindows::Keep(std::unique_ptr<QWidget> window) {
    window->installEventFilter(new MainComesBack(main_, window.get()));
    windows_.push_back(std::move(window));
}

} // namespace velmotra
