/*
 * Records each requested message under one mutex, so the link's threads and the test can use it
 * together. Readers get copies.
 */
#include "RecordingNotifier.h"

namespace velmotra::test {

void RecordingNotifier::Show(MessageKind kind, const std::string& title, const std::string& text) {
    std::lock_guard lock(mutex_);
    messages_.push_back({kind, title, text});
}

std::vector<Message> RecordingNotifier::Messages() const {
    std::lock_guard lock(mutex_);
    return messages_;
}

std::vector<std::string> RecordingNotifier::Titles() const {
    // Titles builds its list from the copy that Messages returns, so it holds no lock while doing
    // so.
    std::vector<std::string> titles;
    for (const auto& message : Messages())
        titles.push_back(message.Title);
    return titles;
}

} // namespace velmotra::test
