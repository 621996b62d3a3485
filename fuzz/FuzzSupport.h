#pragma once

#include "airbag/AirbagView.h"
#include "engine/EngineView.h"
#include "immobilizer/ImmoView.h"
#include "link/Notifier.h"
#include "link/TCOMPortFunc.h"
#include "link/TErrorECU.h"
#include "link/TraceLog.h"
#include "shell/DetectionView.h"
#include "steering/SteeringView.h"
#include "tools/ResearchView.h"

#include <algorithm>
#include <cstdint>
#include <span>

namespace velmotra::fuzz {

// Views and message boxes that take everything and show nothing.
class QuietNotifier : public Notifier {
public:
    void Show(MessageKind, const std::string&, const std::string&) override {}
};

class QuietDetectionView : public DetectionView {
public:
    void BeginDetection(int) override {}
    void EndDetection() override {}
    void StepProgress(int) override {}
    void SetLine(DetectionLine, const std::string&) override {}
    void ShowFound(EquipmentRow, bool) override {}
    void SetStatus(int, const std::string&) override {}
};

class QuietEngineView : public EngineView {
public:
    void Started(const std::string&) override {}
    void Ended(const std::string&, const std::string&) override {}
    void SetStatus(int, const std::string&) override {}
    void RefreshLive(std::span<const Value>) override {}
    void FillGrid(EngineGrid, std::span<const std::string>) override {}
    void SetPassport(PassportGrid, int, const std::string&) override {}
    void ShowFaults(std::span<const FaultRow>) override {}
    void ShowActuator(int, const std::string&, int, bool) override {}
};

class QuietImmoView : public ImmoView {
public:
    void Started(const std::string&) override {}
    void Ended(const std::string&, const std::string&) override {}
    void SetStatus(int, const std::string&) override {}
    void SetParam(int, const std::string&) override {}
    void ShowList(ImmoList, std::span<const ListRow>) override {}
    void SetInputState(const std::string&) override {}
};

class QuietAirbagView : public AirbagView {
public:
    void Started(const std::string&) override {}
    void Ended(const std::string&, const std::string&) override {}
    void SetStatus(int, const std::string&) override {}
    void Refresh(const AirbagTexts&) override {}
    void ShowFaults(std::span<const FaultRow>) override {}
};

class QuietSteeringView : public SteeringView {
public:
    void Started(const std::string&) override {}
    void Ended(const std::string&, const std::string&) override {}
    void SetStatus(int, const std::string&) override {}
    void RefreshLive(const SteeringLive&) override {}
    void ShowIdentification(int, const std::string&) override {}
    void ShowFaults(std::span<const FaultRow>) override {}
    void ShowNoFaults() override {}
};

// A link with no port behind it, whose answer buffer a target fills itself; the trace log stays closed.
struct QuietLink {
    SettingsInEffect Settings;
    QuietNotifier Messages;
    TCOMPortFunc Link{Settings, Messages};
    TErrorECU Errors;
    TraceLog Log;

    // The answer as the worker leaves it: the bytes that came, cut at the buffer's size, zeros after them.
    void Load(std::span<const std::uint8_t> answer) {
        Link.ResponseBuffer.fill(0);
        std::copy_n(answer.begin(), std::min(answer.size(), Link.ResponseBuffer.size()),
                    Link.ResponseBuffer.begin());
    }
};

// One link for the whole run: opening none, it is cheap, but building one per input would dominate.
inline QuietLink& SharedLink() {
    static QuietLink link;
    return link;
}

} // namespace velmotra::fuzz
