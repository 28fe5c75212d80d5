#include "lab/references.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "lab/light.h"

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

// The still added with `weight` into one picture of a reference, in light
// or in display values.
void addWeighted(std::vector<float>& into, const Still& still, double weight, bool inLight)
{
    if (weight <= 0.0)
        return;
    for (size_t i = 0; i < comparedValues; ++i)
        into[i] += static_cast<float>(weight * (inLight ? lightOf(still.picture[i]) : still.picture[i]));
}

// The picture on top: pixels still uncovered (negative) take the still's
// colour, dimmed, where the still covers them.
void coverUncovered(std::vector<float>& into, const Still& still, double dimming)
{
    for (size_t pixel = 0; pixel < comparedValues; pixel += 3) {
        if (into[pixel] >= 0.0f || !still.covered[pixel / 3])
            continue;
        for (size_t channel = 0; channel < 3; ++channel)
            into[pixel + channel] = static_cast<float>(dimming * still.picture[pixel + channel]);
    }
}

// The first still of the reference's own ages.
int firstStill(const Reference& reference, double step)
{
    return static_cast<int>(std::lround(reference.frameAge / step));
}

// `index` counts the reference's own stills, from its age 0.
void addStill(Reference& reference, const Still& still, int index, double step)
{
    const double age = index * step;
    const bool everySecond = index % 2 == 0;
    if (reference.weights.shape == WeightShape::Fade) {
        if (age > supportSeconds(reference.weights))
            return;
        const double dimming = index == 0 ? 1.0 : reference.weights.scale * fadeAt(reference.weights, age);
        coverUncovered(reference.fine, still, dimming);
        if (everySecond)
            coverUncovered(reference.coarse, still, dimming);
        return;
    }
    addWeighted(reference.fine, still, weightOver(reference.weights, age - step / 2.0, age + step / 2.0),
                reference.inLight);
    if (everySecond)
        addWeighted(reference.coarse, still, weightOver(reference.weights, age - step, age + step), reference.inLight);
}

void finish(const Reference& reference, std::vector<float>& picture)
{
    for (float& value : picture) {
        if (reference.weights.shape == WeightShape::Fade)
            value = std::max(value, 0.0f); // black where no still covered the pixel
        else if (reference.inLight)
            value = static_cast<float>(displayValueOf(value));
    }
}

// An even count of steps, so the coarse stills' ages reach past the support too.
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
        const float start = reference->weights.shape == WeightShape::Fade ? -1.0f : 0.0f;
        reference->fine.assign(comparedValues, start);
        reference->coarse.assign(comparedValues, start);
        reference->step = step;
        reference->stills = stillsFor(*reference, step);
        stills = std::max(stills, firstStill(*reference, step) + reference->stills);
    }
    for (int index = 0; index < stills; ++index) {
        const auto needs = [&](const Reference* reference) {
            const int own = index - firstStill(*reference, step);
            return own >= 0 && own < reference->stills;
        };
        if (std::none_of(references.begin(), references.end(), needs))
            continue;
        const Still still = stillAt(index * step);
        for (Reference* reference : references)
            if (needs(reference))
                addStill(*reference, still, index - firstStill(*reference, step), step);
    }
    for (Reference* reference : references) {
        finish(*reference, reference->fine);
        finish(*reference, reference->coarse);
    }
}
