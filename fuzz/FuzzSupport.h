#pragma once

#include "engine/EngineView.h"
#include "immobilizer/ImmoView.h"
#include "link/Notifier.h"
#include "shell/DetectionView.h"
#include "tools/ResearchView.h"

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
    void RefreshLive(std::span<const std::string>) override {}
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

} // namespace velmotra::fuzz
