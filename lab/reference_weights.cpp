/*
 * Gives each weighting in closed form: its support, its cumulative weight and the inverse of that,
 * the age at a share. Box and Triangle end at `length`. Exponential and Fade leave each switch for
 * the decay formula after it, which needs a positive `length` and an alpha strictly between 0 and
 * 1.
 */
#include "lab/reference_weights.h"

#include <algorithm>
#include <cmath>

namespace {

// The weight left beyond the support of the two unbounded shapes.
constexpr double tail = 1e-4;

// Per second, the rate at which the exponential shapes fall.
double decayRate(const ReferenceWeights& weights) { return std::log(1.0 / weights.alpha) / weights.length; }

} // namespace

double supportSeconds(const ReferenceWeights& weights)
{
    switch (weights.shape) {
    case WeightShape::Box:
    case WeightShape::Triangle:
        return weights.length;
    case WeightShape::Exponential:
    case WeightShape::Fade:
        break;
    }
    // Alpha 0.8 and length 0.04 give a rate of about 5.58 and a support of about 1.65 s.
    return std::log(1.0 / tail) / decayRate(weights);
}

double cumulativeWeight(const ReferenceWeights& weights, double age)
{
    age = std::max(age, 0.0);
    switch (weights.shape) {
    case WeightShape::Box:
        return std::min(age, weights.length) / weights.length;
    case WeightShape::Triangle: {
        const double left = 1.0 - std::min(age, weights.length) / weights.length;
        // The weight beyond `age` is a similar, smaller triangle: at half the length a quarter is
        // left, so 0.75 is returned.
        return 1.0 - left * left;
    }
    case WeightShape::Exponential:
    case WeightShape::Fade:
        break;
    }
    return 1.0 - std::exp(-decayRate(weights) * age);
}

double fadeAt(const ReferenceWeights& weights, double age) { return std::exp(-decayRate(weights) * age); }

double ageAtShare(const ReferenceWeights& weights, double share)
{
    // Share of the support's weight, as the references cut it there.
    const double cumulative = share * cumulativeWeight(weights, supportSeconds(weights));
    switch (weights.shape) {
    case WeightShape::Box:
        return cumulative * weights.length;
    case WeightShape::Triangle:
        return weights.length * (1.0 - std::sqrt(1.0 - cumulative));
    case WeightShape::Exponential:
    case WeightShape::Fade:
        break;
    }
    // The cut at the support keeps `cumulative` at 0.9999 or less, so a share of 1 gives the
    // support's end instead of infinity.
    return -std::log(1.0 - cumulative) / decayRate(weights);
}
