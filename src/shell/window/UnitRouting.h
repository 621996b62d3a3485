#pragma once

#include <functional>
#include <map>

namespace velmotra {

// Which window opens for a unit-type number. The unit windows register here as they are built; a number
// without a window opens nothing.
class UnitRouting {
public:
    using Opener = std::function<void()>;

    void Register(int unitType, Opener open) { openers_[unitType] = std::move(open); }
    bool Routes(int unitType) const {
        const auto found = openers_.find(unitType);
        return found != openers_.end() && found->second;
    }
    // Opens the unit's window; false when the number has none (or an empty opener).
    bool Open(int unitType) const {
        if (!Routes(unitType)) return false;
        openers_.at(unitType)();
        return true;
    }

private:
    std::map<int, Opener> openers_;
};

} // namespace velmotra
