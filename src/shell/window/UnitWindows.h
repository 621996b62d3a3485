#pragma once

#include "UnitRouting.h"
#include "core/AppContext.h"
#include "core/UnitTable.h"
#include "core/UnitTypes.h"

#include <QWidget>

#include <memory>
#include <vector>

namespace velmotra {

// The unit windows behind the main window's routing. Each is made once, when a unit first needs it, then
// configured for the chosen unit type and shown; the main window comes back when the unit window closes.
class UnitWindows {
public:
    UnitWindows(AppContext& app, QWidget& main, UnitRouting& routing);
    ~UnitWindows();
    UnitWindows(const UnitWindows&) = delete;
    UnitWindows& operator=(const UnitWindows&) = delete;

    // Routes the unit types of a kind to one window: make builds it, open(window, unitType) configures and
    // shows it.
    template <class Window, class Make, class Open> void Add(UnitKind kind, Make make, Open open) {
        Add<Window>(UnitTypesOf(kind), make, open);
    }
    template <class Window, class Make, class Open>
    void Add(const std::vector<int>& unitTypes, Make make, Open open) {
        auto window = std::make_shared<Window*>(nullptr);
        for (const int type : unitTypes)
            routing_.Register(type, [this, window, make, open, type] {
                if (!*window) {
                    std::unique_ptr<Window> made = make();
                    *window = made.get();
                    Keep(std::move(made));
                }
                open(**window, type);
            });
    }

private:
    void Keep(std::unique_ptr<QWidget> window);

    QWidget& main_;
    UnitRouting& routing_;
    std::vector<std::unique_ptr<QWidget>> windows_;
};

} // namespace velmotra
