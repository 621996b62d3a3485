#pragma once

#include <atomic>

namespace velmotra {

class TCOMPortFunc;

// How a polling run went, for whoever reports its end. A pass counts as answered when every exchange of it
// brought a whole answer and at least one of them was positive: a unit that refuses everything, or a line
// that answers only part of a pass, has not shown one whole pass. A run whose link was lost (the adapter
// gone, or the unit silent through the link check) has failed, whatever it read before.
class PassTally {
public:
    // The polling thread's side.
    void BeginPass();
    // After each exchange, answered or not, while the thread holds the link's buffers.
    void Exchanged(const TCOMPortFunc& link);
    // A request that could not even be sent.
    void Unsent() { whole_ = false; }
    void EndPass();
    void MarkLost() { lost_ = true; }
    // True, and the run marked lost, when the port is closed or its device went away: nothing more can be
    // sent.
    bool PortGone(const TCOMPortFunc& link);

    // Anyone's side, once the run has ended.
    int Answered() const { return answered_.load(); }
    bool Lost() const { return lost_.load(); }
    bool Succeeded() const { return Answered() > 0 && !Lost(); }

private:
    bool whole_ = true;
    bool positive_ = false;
    std::atomic<int> answered_{0};
    std::atomic<bool> lost_{false};
};

} // namespace velmotra
