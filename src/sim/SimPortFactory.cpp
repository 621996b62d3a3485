/*
 * Maps simulator port names to virtual cars and builds the port factory that opens them. Names
 * come in two families, "sim" and "sim-elm", each bare or followed by a colon and a car name or
 * path. CarName folds the "sim-elm" family onto the matching "sim" name, so both adapters share
 * one car object. The factory keeps its cars in a shared, mutex-guarded table that lives as long
 * as any copy of the returned function.
 */
#include "SimPortFactory.h"

#include "CarFile.h"
#include "VirtualElmPort.h"
#include "VirtualPort.h"
#include "car/BuiltInCar.h"
#include "car/NamedCars.h"

#include "link/PlatformFile.h"
#include "link/PortList.h"

#include <map>
#include <mutex>
#include <system_error>

namespace velmotra {

namespace {

constexpr std::string_view FilePrefix = "sim:";
constexpr std::string_view ElmPort = VirtualElmPortName;
constexpr std::string_view ElmPrefix = "sim-elm:";

// The same car answers whichever adapter stands in front of it: "sim-elm:X" is the car of "sim:X".
std::string CarName(const std::string& name) {
    if (name == ElmPort) return std::string(VirtualCarPort);
    // "sim-elm:cars/a.car" becomes "sim:cars/a.car".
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

std::string CarNameOf(const std::string& portName) {
    const std::string name = CarName(portName);
    // Bare "sim" and "sim-elm" fold to VirtualCarPort, which lacks the prefix, so they give "".
    return name.starts_with(FilePrefix) ? name.substr(FilePrefix.size()) : std::string();
}

CarFileResult LoadNamedOrFileCar(const std::string& name, const std::atomic<bool>* stop) {
    const auto path = PathFromUtf8(name);
    std::error_code error;
    // A dangling symlink still counts as existing and goes to LoadCarFile. A path whose status
    // cannot be read counts as absent and falls through to the built-in names.
    const bool exists = std::filesystem::exists(std::filesystem::symlink_status(path, error));
    if (!exists) {
        if (auto car = MakeNamedCar(name, VirtualCar::Clock::now())) return {std::move(car), {}};
        return {nullptr, {{0, "нет встроенного автомобиля или файла " + name + " (см. sim --list)"}}};
    }
    return LoadCarFile(path, VirtualCar::Clock::now(), stop);
}

PortFactory MakeSimPortFactory(const std::string& loadedName, std::shared_ptr<VirtualCar> loaded) {
    struct Cars {
        std::mutex Mutex;
        std::shared_ptr<VirtualCar> BuiltIn;
        std::map<std::string, std::shared_ptr<VirtualCar>> Files;
    };
    auto cars = std::make_shared<Cars>();
    // The key carries the prefix, so "sim:X" and "sim-elm:X" both find the handed-over car and
    // skip reloading.
    if (!loadedName.empty() && loaded) cars->Files[std::string(FilePrefix) + loadedName] = std::move(loaded);
    auto port = [](const std::string& name, std::shared_ptr<VirtualCar> car) -> std::shared_ptr<SerialPort> {
        if (IsElmPortName(name)) return std::make_shared<VirtualElmPort>(std::move(car));
        return std::make_shared<VirtualPort>(std::move(car));
    };
    return [cars, port](const std::string& portName) -> std::shared_ptr<SerialPort> {
        // Any name outside the simulator families opens a real device.
        if (!IsVirtualPortName(portName)) return MakeSystemPort();
        const std::string name = CarName(portName);
        // The lock covers loading too, so two callers asking for the same file parse it only once.
        std::lock_guard lock(cars->Mutex);
        if (name == VirtualCarPort) {
            // Created lazily on first use, then kept for every later connection.
            if (!cars->BuiltIn) cars->BuiltIn = MakeBuiltInCar(VirtualCar::Clock::now());
            return port(portName, cars->BuiltIn);
        }
        // operator[] inserts an empty slot here, which is what the next check tests.
        auto& car = cars->Files[name];
        if (!car) car = LoadNamedOrFileCar(name.substr(FilePrefix.size())).Car;
        if (!car) {
            // The empty slot is dropped, so a later open tries the file again, for example after
            // it is corrected.
            cars->Files.erase(name);
            return nullptr; // the link reports a port that did not open
        }
        return port(portName, car);
    };
}

} // namespace velmotra
