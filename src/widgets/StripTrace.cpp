/*
 * Keeps samples newest-first in a deque, with clamped keys, dropping whole oldest samples once the
 * element limit is passed.
 */
#include "StripTrace.h"

#include <algorithm>

namespace velmotra {

void StripTrace::Reset(double penKey, bool steps) {
    points_.clear();
    pen_ = {penKey, 0};
    steps_ = steps;
    samples_ = 0;
}

double StripTrace::NotAfterNewest(double key) const {
    return std::min(key, points_.empty() ? pen_.Key : points_.front().Key);
}

void StripTrace::Add(double lowerEnd, double value, double stepWidth) {
    if (steps_) points_.push_front({NotAfterNewest(lowerEnd + stepWidth), value});
    points_.push_front({NotAfterNewest(lowerEnd), value});
    ++samples_;
    const int limit = steps_ ? StepElementLimit : LineElementLimit;
    // Both limits come to 120 samples (240 / 2 and 360 / 3), so the 121st Add drops the oldest
    // sample's points.
    while (ElementCount() > limit) {
        for (int i = 0; i < PointsPerSample(); ++i)
            points_.pop_back();
        --samples_;
    }
}

} // namespace velmotra
