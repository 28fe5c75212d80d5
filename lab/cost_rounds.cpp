/*
 * Times spans of work against the sharp frame and sums the measurements up as medians and
 * percentiles. Spans are added first, then run times them in rounds, and cost and sharpCost read
 * what the rounds have gathered. Each timed span has a sharp one just before and after it, so its
 * ratio is taken against the machine's speed at that moment.
 */
#include "lab/cost_rounds.h"

#include <algorithm>
#include <cmath>

namespace {

// Picks the nearest value without interpolating: of 11 values, a share of 0.1 takes index 1 and
// 0.9 takes index 9. The list must be sorted and not empty, as size() - 1 would wrap around at 0.
double percentile(const std::vector<double>& sorted, double share)
{
    const auto index = static_cast<size_t>(std::lround(share * static_cast<double>(sorted.size() - 1)));
    return sorted[index];
}

double totalMs(const AccumulationTimes& times) { return 1e3 * (times.renderings + times.summing); }

} // namespace

// Sorts its own copy, so the caller's measurements keep their order. Without spans the default
// cost is returned.
FrameCost costOf(std::vector<double> spanMs)
{
    FrameCost cost;
    if (spanMs.empty())
        return cost;
    std::sort(spanMs.begin(), spanMs.end());
    cost.median = percentile(spanMs, 0.5);
    cost.low = percentile(spanMs, 0.1);
    cost.high = percentile(spanMs, 0.9);
    cost.spans = static_cast<int>(spanMs.size());
    return cost;
}

// The number returned is the index that cost takes later.
int CostRounds::add(Span span)
{
    spans.push_back({std::move(span), {}, {}});
    return static_cast<int>(spans.size()) - 1;
}

void CostRounds::run(int rounds)
{
    if (spans.empty())
        return;
    // One of each, untimed, so the timed spans find their memory and
    // textures warm.
    sharpSpan();
    for (Timed& timed : spans)
        timed.span();
    for (int round = 0; round < rounds; ++round) {
        for (size_t turn = 0; turn < spans.size(); ++turn) {
            // Each round starts one span further on: with 3 spans, round 1 runs 1, 2, 0. No span
            // keeps the same place in the order throughout.
            Timed& timed = spans[(turn + static_cast<size_t>(round)) % spans.size()];
            const double before = totalMs(sharpSpan());
            const AccumulationTimes times = timed.span();
            const double after = totalMs(sharpSpan());
            sharpMs.push_back(before);
            sharpMs.push_back(after);
            timed.times.push_back(times);
            const double neighbour = (before + after) / 2.0;
            timed.ratios.push_back(neighbour > 0.0 ? totalMs(times) / neighbour : 0.0);
        }
    }
}

FrameCost CostRounds::cost(int contestant) const
{
    // at() throws for a number that add never returned, such as -1.
    const Timed& timed = spans.at(static_cast<size_t>(contestant));
    std::vector<double> totals;
    std::vector<double> renderings;
    std::vector<double> summings;
    for (const AccumulationTimes& times : timed.times) {
        totals.push_back(totalMs(times));
        renderings.push_back(1e3 * times.renderings);
        summings.push_back(1e3 * times.summing);
    }
    FrameCost cost = costOf(totals);
    // Each median is taken on its own, so renderings and summing need not add up to the median
    // total.
    cost.renderings = costOf(renderings).median;
    cost.summing = costOf(summings).median;
    const FrameCost ratio = costOf(timed.ratios);
    cost.ratio = ratio.median;
    cost.ratioLow = ratio.low;
    cost.ratioHigh = ratio.high;
    return cost;
}

FrameCost CostRounds::sharpCost() const
{
    FrameCost cost = costOf(sharpMs);
    // The sharp frame is its own yardstick: its whole time counts as rendering and its ratio is 1.
    cost.renderings = cost.median;
    cost.ratio = cost.ratioLow = cost.ratioHigh = 1.0;
    return cost;
}
