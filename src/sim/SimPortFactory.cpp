#include "SimPortFactory.h"

#include "CarFile.h"
#include "VirtualPort.h"
#include "car/BuiltInCar.h"
#include "car/EngineCars.h"

#include "link/PortList.h"

#include <map>
#include <mutex>

namespace velmotra {

namespace {

constexpr std::string_view FilePrefix = "sim:";

} // namespace

bool IsVirtualPortName(const std::string& name) {
    return name == VirtualCarPort || name.starts_with(FilePrefix);
}

PortFactory MakeSimPortFactory() {
    struct Cars {
        std::mutex Mutex;
        std::shared_ptr<VirtualCar> BuiltIn;
        std::map<std::string, std::shared_ptr<VirtualCar>> Files;
    };
    auto cars = std::make_shared<Cars>();
    return [cars](const std::string& name) -> std::shared_ptr<SerialPort> {
        if (!IsVirtualPortName(name)) return MakeSystemPort();
        std::lock_guard lock(cars->Mutex);
        if (name == VirtualCarPort) {
            if (!cars->BuiltIn) cars->BuiltIn = MakeBuiltInCar(VirtualCar::Clock::now());
            return std::make_shared<VirtualPort>(cars->BuiltIn);
        }
        auto& car = cars->Files[name];
        // A built-in car's name first, then a car file.
        const std::string rest = name.substr(FilePrefix.size());
        if (!car) car = MakeNamedCar(rest, VirtualCar::Clock::now());
        if (!car) car = LoadCarFile(rest).Car;
        if (!car) {
            cars->Files.erase(name);
            return nullptr; // the link reports a port that did not open
        }
        return std::make_shared<VirtualPort>(car);
    };
}

} // namespace velmotra
