#pragma once

#include <functional>
#include <vector>

#include "lab/accumulation.h"

// Milliseconds a frame, over the timed spans: each span a whole update
// period (one frame for a technique whose frames are all alike), its time
// divided by its frames, from the start of the first frame's drawing to the
// end of the GPU's work on the last (glFinish), presentation left out. The
// median and the 10th and 90th percentiles. The accumulation method also
// reports its renderings and its summing apart (medians). The ratio to the
// sharp frame timed next to it: median and percentiles.
struct FrameCost {
    double median = 0.0;
    double low = 0.0;
    double high = 0.0;
    int spans = 0;
    double renderings = 0.0;
    double summing = 0.0;
    double ratio = 0.0;
    double ratioLow = 0.0;
    double ratioHigh = 0.0;
};
FrameCost costOf(std::vector<double> spanMs);

// Costs timed in turn, so that a machine's load falls on every contestant
// alike: in each round every contestant draws one span between two spans
// of the sharp frame, its neighbours; the rounds run one after the other.
// A contestant's cost is the median of its spans, and its ratio the median
// of each span over the mean of the sharp frame's spans just before and
// just after it.
class CostRounds {
public:
    // One span of a contestant: seconds a frame, its renderings and its
    // summing apart (a technique that does not split them: all renderings).
    using Span = std::function<AccumulationTimes()>;

    explicit CostRounds(Span sharp) : sharpSpan(std::move(sharp)) {}

    // Returns the contestant's number for cost().
    int add(Span span);
    // Every contestant once a round, each round starting one further on.
    void run(int rounds);
    FrameCost cost(int contestant) const;
    // The sharp frame over all its spans; its ratio is 1.
    FrameCost sharpCost() const;
    int contestants() const { return static_cast<int>(spans.size()); }

private:
    struct Timed {
        Span span;
        std::vector<AccumulationTimes> times;
        std::vector<double> ratios;
    };
    Span sharpSpan;
    std::vector<Timed> spans;
    std::vector<double> sharpMs;
};
