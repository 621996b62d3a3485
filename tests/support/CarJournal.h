#pragma once

#include "sim/VirtualCar.h"

#include <mutex>
#include <utility>
#include <vector>

namespace velmotra::test {

// Every request frame the car was given, in order: the unit's address and the request's data.
class CarJournal {
public:
    explicit CarJournal(VirtualCar& car) {
        car.SetObserver([this](std::uint8_t address, std::span<const std::uint8_t> frame) {
            const auto data = RequestData(frame);
            std::lock_guard lock(mutex_);
            requests_.emplace_back(address, Bytes(data.begin(), data.end()));
        });
    }

    std::vector<std::pair<std::uint8_t, Bytes>> Requests() const {
        std::lock_guard lock(mutex_);
        return requests_;
    }
    // The data of the requests one unit got.
    std::vector<Bytes> To(std::uint8_t address) const {
        std::vector<Bytes> data;
        for (const auto& [a, request] : Requests())
            if (a == address) data.push_back(request);
        return data;
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::pair<std::uint8_t, Bytes>> requests_;
};

} // namespace velmotra::test
