/*
 * Pass flags are set per exchange and counted at EndPass, which also starts the next pass.
 */
#include "PassTally.h"

#include "Frame.h"
#include "TCOMPortFunc.h"

namespace velmotra {

void PassTally::BeginPass() {
    whole_ = true;
    positive_ = false;
}

void PassTally::Exchanged(const TCOMPortFunc& link) {
    if (!link.ResponseOk())
        whole_ = false;
    else if (IsPositiveAnswer(link.ResponseBuffer))
        positive_ = true;
}

void PassTally::EndPass() {
    if (whole_ && positive_) ++answered_;
    BeginPass();
}

bool PassTally::PortGone(const TCOMPortFunc& link) {
    // Either a closed port or a lost link marks the run lost.
    if (link.PortOpen() && !link.LinkLost()) return false;
    lost_ = true;
    return true;
}

} // namespace velmotra
