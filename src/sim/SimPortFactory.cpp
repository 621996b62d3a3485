#include "SimPortFactory.h"

#include "CarFile.h"
#include "VirtualElmPort.h"
#include "VirtualPort.h"
#include "car/BuiltInCar.h"
#include "car/EngineCars.h"

#include "link/PlatformFile.h"
#include "link/PortList.h"

#include <map>
#include <mutex>

namespace velmotra {

namespace {

constexpr std::string_view FilePrefix = "sim:";
constexpr std::string_view ElmPort = VirtualElmPortName;
constexpr std::string_view ElmPrefix = "sim-elm:";

// The same car answers whichever adapter stands in front of it: "sim-elm:X" is the car of "sim:X".
std::string CarName(const std::string& name) {
    if (name == ElmPort) return std::string(VirtualCarPort);
    if (name.starts_with(ElmPrefix)) return std::string(FilePrefix) + name.substr(ElmPrefix.size());
    return name;
}

bool IsElmPortName(const std::string& name) {
    return name == ElmPort || name.starts_with(ElmPrefix);
}

} // namespace

bool IsVirtualPortName(const std::string& name) {
    return name == VirtualCarPort || name.starts_with(FilePrefix) || IsElmPortName(name);
}

PortFactory MakeSimPortFactory() {
    struct Cars {
        std::mutex Mutex;
        std::shared_ptr<VirtualCar> BuiltIn;
        std::map<std::string, std::shared_ptr<VirtualCar>> Files;
    };
    auto cars = std::make_shared<Cars>();
    auto port = [](const std::string& name, std::shared_ptr<VirtualCar> car) -> std::shared_ptr<SerialPort> {
        if (IsElmPortName(name)) return std::make_shared<VirtualElmPort>(std::move(car));
        return std::make_shared<VirtualPort>(std::move(car));
    };
    return [cars, port](const std::string& portName) -> std::shared_ptr<SerialPort> {
        if (!IsVirtualPortName(portName)) return MakeSystemPort();
        const std::string name = CarName(portName);
        std::lock_guard lock(cars->Mutex);
        if (name == VirtualCarPort) {
            if (!cars->BuiltIn) cars->BuiltIn = MakeBuiltInCar(VirtualCar::Clock::now());
            return port(portName, cars->BuiltIn);
        }
        auto& car = cars->Files[name];
        // A built-in car's name first, then a car file.
        const std::string rest = name.substr(FilePrefix.size());
        if (!car) car = MakeNamedCar(rest, VirtualCar::Clock::now());
        if (!car) car = LoadCarFile(PathFromUtf8(rest)).Car;
        if (!car) {
            cars->Files.erase(name);
            return nullptr; // the link reports a port that did not open
        }
        return port(portName, car);
    };
}

} // namespace velmotra
