#pragma once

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

} // namespace velmotra::fuzz
