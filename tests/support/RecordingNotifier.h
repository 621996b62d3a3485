#pragma once

#include "link/Notifier.h"

#include <mutex>
#include <string>
#include <vector>

namespace velmotra::test {

struct Message {
    MessageKind Kind;
    std::string Title;
    std::string Text;
};

// Keeps every message box the core asked for, from whichever thread.
class RecordingNotifier : public Notifier {
public:
    void Show(MessageKind kind, const std::string& title, const std::string& text) override;
    std::vector<Message> Messages() const;
    std::vector<std::string> Titles() const;

private:
    mutable std::mutex mutex_;
    std::vector<Message> messages_;
};

} // namespace velmotra::test
