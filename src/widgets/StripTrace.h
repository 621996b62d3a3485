#pragma once

#include <cstddef>
#include <deque>

namespace velmotra {

struct TracePoint {
    double Key = 0;
    double Value = 0;
};

// The trace of one strip chart, in the coordinates of its time window: every sample is placed at the
// window's lower end as the window moves left, so the newest sample is the leftmost and older ones drift
// off to the right. Only the last samples are kept (a fixed number of drawing elements), so a run of any
// length never grows the trace. The pen placement the trace starts from is kept too: by the time anything
// is dropped it lies right of the window and draws nothing.
class StripTrace {
public:
    // A line and a marker per sample; two lines and a marker per sample drawn as a step.
    static constexpr int LineElementLimit = 240;
    static constexpr int StepElementLimit = 360;

    // Empties the trace and puts the pen at (penKey, 0).
    void Reset(double penKey, bool steps);
    // A sample at the window's lower end. A step rises at lowerEnd + stepWidth, where the previous sample's
    // level ends when the cycle kept to its interval.
    void Add(double lowerEnd, double value, double stepWidth);

    bool Steps() const { return steps_; }
    int SampleCount() const { return samples_; }
    int ElementCount() const { return samples_ * ElementsPerSample(); }

    // The points in ascending key order (newest first), the pen placement last.
    std::size_t PointCount() const { return points_.size() + 1; }
    TracePoint Point(std::size_t i) const { return i < points_.size() ? points_[i] : pen_; }

private:
    int ElementsPerSample() const { return steps_ ? 3 : 2; }
    int PointsPerSample() const { return steps_ ? 2 : 1; }
    // Keys never increase from the pen to the newest sample, whatever periods the refreshes report, so the
    // points stay sorted for the plot.
    double NotAfterNewest(double key) const;

    std::deque<TracePoint> points_;
    TracePoint pen_;
    bool steps_ = false;
    int samples_ = 0;
};

} // namespace velmotra
