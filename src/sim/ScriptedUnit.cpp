/*
 * Keeps scripted answers per exact request bytes and gives them out in turn, each rendered with
 * the time since creation.
 */
#include "ScriptedUnit.h"

namespace velmotra {

void ScriptedUnit::Add(Bytes request, AnswerTemplate answer) {
    entries_[std::move(request)].Answers.push_back(std::move(answer));
}

std::optional<Bytes> ScriptedUnit::Lookup(std::span<const std::uint8_t> request, Clock::time_point now) {
    const auto found = entries_.find(Bytes(request.begin(), request.end()));
    if (found == entries_.end()) return std::nullopt;
    auto& entry = found->second;
    const AnswerTemplate& answer = entry.Answers[entry.Next];
    // Three answers are given as 0, 1, 2, 0, and so on.
    entry.Next = (entry.Next + 1) % entry.Answers.size();
    return answer.Render(request, now - created_);
}

} // namespace velmotra
