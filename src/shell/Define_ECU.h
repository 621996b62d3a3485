#pragma once

#include "link/AcceptStep.h"
#include "link/LinkThread.h"
#include "link/Session.h"
#include "link/TraceLog.h"

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <initializer_list>

namespace velmotra {

class DetectionView;
enum class EquipmentRow;
class TCOMPortFunc;
class TErrorECU;

// Detection of the car's units: probes the known addresses of seven kinds of unit in turn, reads what
// identifies each unit that answers, fills the main window and traces everything in LOG/define.log.
class Define_ECU : public LinkThread {
public:
    static constexpr int ProgressRange = 31;

    Define_ECU(TCOMPortFunc& link, DetectionView& view, TErrorECU& errors, std::filesystem::path programDir);
    ~Define_ECU() override;

    // "ГАЗ" chosen in the main window: the engine gets the further identification requests.
    std::atomic<bool> Gaz{false};

    // What the run came to, for the console's exit status.
    std::atomic<bool> AdapterSilent{false};
    std::atomic<int> UnitsFound{0};

protected:
    void Execute() override;
    void Finish() override;

private:
    // StartCommunication at each address until one answers; the address, or 0.
    std::uint8_t Probe(std::initializer_list<std::uint8_t> addresses);
    // A stop was asked for, or the adapter is gone: no further unit is probed.
    bool Stopped() const;
    // One exchange whose answer goes through detection's decoding step.
    void Decoded(std::uint8_t address, std::initializer_list<std::uint8_t> request);
    void Step(int steps = 1);
    void Log(const char* text);
    void NotFound(EquipmentRow row);
    void Found(EquipmentRow row, const char* log);
    // The unit's identification request and StopCommunication, each followed by a progress step.
    void Identify(std::uint8_t address, std::initializer_list<std::uint8_t> request);

    bool Engine();
    void Immobilizer();
    void Body();
    void Climate();
    void Steering();
    void Abs();
    void Airbag();

    TCOMPortFunc& link_;
    DetectionView& view_;
    TErrorECU& errors_;
    std::filesystem::path programDir_;
    TraceLog log_;
    AcceptStep accept_;
    Session session_;
};

} // namespace velmotra
