#include "lab/techniques.h"

#include <vector>

#include "records/blur_mode_names.h"

std::span<const LabTechnique> labTechniques()
{
    static const std::vector<LabTechnique> table = {
        {"sharp", "no blur (sharp frame)", TechniqueKind::Sharp, BlurMode::TextureWithModel},
        {blurModeName(BlurMode::Texture).id, blurModeName(BlurMode::Texture).english, TechniqueKind::TextureFeedback,
         BlurMode::Texture},
        {blurModeName(BlurMode::TextureWithModel).id, blurModeName(BlurMode::TextureWithModel).english,
         TechniqueKind::TextureFeedback, BlurMode::TextureWithModel},
        {blurModeName(BlurMode::MultiPass).id, blurModeName(BlurMode::MultiPass).english, TechniqueKind::MultiPass,
         BlurMode::MultiPass},
        {"accumulation", "accumulation method", TechniqueKind::Accumulation, BlurMode::TextureWithModel},
    };
    return table;
}

bool isProgramTechnique(const LabTechnique& technique)
{
    return technique.kind == TechniqueKind::TextureFeedback || technique.kind == TechniqueKind::MultiPass;
}
