/*
 * Finds a blur technique's names by using the mode's number as the index, so MultiPass, 2, gives
 * "mode2".
 */
#include "records/blur_mode_names.h"

namespace {

// In the order of BlurMode.
constexpr BlurModeName names[] = {
    {"mode0", "rendering to texture", "kreslenie do textury"},
    {"mode1", "rendering to texture 2", "kreslenie do textury 2"},
    {"mode2", "more-times rendering", "viacnasobne kreslenie"},
};

} // namespace

const BlurModeName& blurModeName(BlurMode mode) { return names[static_cast<int>(mode)]; }
