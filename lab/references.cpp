#include "lab/references.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// The weight of the ages from `from` to `to` in the reference, its support
// cut off and the cut renormalised so the weights add up to the scale.
double weightOver(const ReferenceWeights& weights, double from, double to)
{
    const double support = supportSeconds(weights);
    if (from >= support)
        return 0.0;
    const double total = cumulativeWeight(weights, support);
    return weights.scale *
           (cumulativeWeight(weights, std::min(to, support)) - cumulativeWeight(weights, std::max(from, 0.0))) / total;
}

// The still at `age` added with `weight` into one picture of a reference.
void addWeighted(std::vector<double>& into, const Still& still, double weight)
{
    if (weight <= 0.0)
        return;
    for (size_t i = 0; i < comparedValues; ++i)
        into[i] += weight * still.picture[i];
}

// The picture on top: pixels still uncovered (negative) take the still's
// colour, dimmed, where the still covers them.
void coverUncovered(std::vector<double>& into, const Still& still, double dimming)
{
    for (size_t pixel = 0; pixel < comparedValues; pixel += 3) {
        if (into[pixel] >= 0.0 || !still.covered[pixel / 3])
            continue;
        for (size_t channel = 0; channel < 3; ++channel)
            into[pixel + channel] = dimming * still.picture[pixel + channel];
    }
}

void addStill(Reference& reference, const Still& still, int index, double step)
{
    const double age = index * step;
    const bool everySecond = index % 2 == 0;
    if (reference.weights.shape == WeightShape::Fade) {
        if (age > supportSeconds(reference.weights))
            return;
        const double dimming = fadeAt(reference.weights, age);
        coverUncovered(reference.fine, still, dimming);
        if (everySecond)
            coverUncovered(reference.coarse, still, dimming);
        return;
    }
    addWeighted(reference.fine, still, weightOver(reference.weights, age - step / 2.0, age + step / 2.0));
    if (everySecond)
        addWeighted(reference.coarse, still, weightOver(reference.weights, age - step, age + step));
}

// Black where no still covered the pixel.
void uncoveredToBlack(std::vector<double>& picture)
{
    for (double& value : picture)
        value = std::max(value, 0.0);
}

// An even last index, so the coarse stills' ages reach past the support too.
int stillsFor(const Reference& reference, double step)
{
    return 2 * static_cast<int>(std::ceil(supportSeconds(reference.weights) / (2.0 * step))) + 1;
}

} // namespace

Still stillFromKeyed(Picture keyed)
{
    Still still{std::move(keyed), std::vector<bool>(comparedValues / 3)};
    for (size_t pixel = 0; pixel < comparedValues; pixel += 3) {
        uint8_t* colour = &still.picture[pixel];
        still.covered[pixel / 3] =
            colour[0] != stillBackground[0] || colour[1] != stillBackground[1] || colour[2] != stillBackground[2];
        if (!still.covered[pixel / 3])
            colour[0] = colour[1] = colour[2] = 0;
    }
    return still;
}

void integrateReferences(const std::vector<Reference*>& references, double step, const StillAtAge& stillAt)
{
    int stills = 0;
    for (Reference* reference : references) {
        const double start = reference->weights.shape == WeightShape::Fade ? -1.0 : 0.0;
        reference->fine.assign(comparedValues, start);
        reference->coarse.assign(comparedValues, start);
        reference->step = step;
        reference->stills = stillsFor(*reference, step);
        stills = std::max(stills, reference->stills);
    }
    for (int index = 0; index < stills; ++index) {
        const Still still = stillAt(index * step);
        for (Reference* reference : references)
            if (index < reference->stills)
                addStill(*reference, still, index, step);
    }
    for (Reference* reference : references) {
        if (reference->weights.shape == WeightShape::Fade) {
            uncoveredToBlack(reference->fine);
            uncoveredToBlack(reference->coarse);
        }
    }
}

double psnr(const Picture& picture, const std::vector<double>& reference)
{
    double squares = 0.0;
    for (size_t i = 0; i < comparedValues; ++i) {
        const double difference = picture[i] - reference[i];
        squares += difference * difference;
    }
    if (squares == 0.0)
        return 99.0;
    return 10.0 * std::log10(255.0 * 255.0 / (squares / static_cast<double>(comparedValues)));
}
