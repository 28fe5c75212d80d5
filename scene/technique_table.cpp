/*
 * Keeps the blur techniques as constant rows; a caller picks one and owns the new unit its make
 * returns.
 */
#include <memory>

#include "scene/float_accumulation.h"
#include "scene/frame_history.h"
#include "scene/technique.h"
#include "scene/velocity_blur.h"

namespace {

// Each instantiation is a plain function, so its address fits TechniqueEntry's make pointer.
template <class Kind>
std::unique_ptr<Technique> make()
{
    return std::make_unique<Kind>();
}

// The last row gives no settings and so keeps the default, ExposureOnly.
const TechniqueEntry techniques[] = {
    {"float-accumulation", "float accumulation", "akumulacia vo floatoch", make<FloatAccumulationTechnique>,
     TechniqueSettings::Renderings},
    {"velocity-blur", "velocity blur", "rozmazanie podla rychlosti", make<VelocityBlurTechnique>,
     TechniqueSettings::TapsAndTiles},
    {"frame-history", "frame history", "historia snimok", make<FrameHistoryTechnique>},
};

} // namespace

// The span views a static array, so it stays valid after the return.
std::span<const TechniqueEntry> techniqueTable() { return techniques; }
