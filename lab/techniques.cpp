#include "lab/techniques.h"

#include <cstdio>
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
        {"float-accumulation", "float accumulation (in light)", TechniqueKind::FloatAccumulation,
         BlurMode::TextureWithModel},
        {"blend-accumulation", "8-bit blend accumulation", TechniqueKind::BlendAccumulation,
         BlurMode::TextureWithModel},
        {"velocity-blur", "velocity blur (reconstruction filter)", TechniqueKind::VelocityBlur,
         BlurMode::TextureWithModel},
        {"frame-history", "frame history (the last frames in light)", TechniqueKind::FrameHistory,
         BlurMode::TextureWithModel, HistoryFill::SharpFrames},
        {"frame-history-velocity", "frame history of velocity-blurred frames", TechniqueKind::FrameHistory,
         BlurMode::TextureWithModel, HistoryFill::VelocityBlur},
        {"frame-history-subframes", "frame history of float sums over each frame", TechniqueKind::FrameHistory,
         BlurMode::TextureWithModel, HistoryFill::SubFrames},
    };
    return table;
}

bool isProgramTechnique(const LabTechnique& technique)
{
    return technique.kind == TechniqueKind::TextureFeedback || technique.kind == TechniqueKind::MultiPass;
}

bool isAccumulation(const LabTechnique& technique)
{
    return technique.kind == TechniqueKind::Accumulation || technique.kind == TechniqueKind::FloatAccumulation ||
           technique.kind == TechniqueKind::BlendAccumulation;
}

bool hasMovingLoop(const LabTechnique& technique)
{
    return isProgramTechnique(technique) || technique.kind == TechniqueKind::FloatAccumulation ||
           technique.kind == TechniqueKind::VelocityBlur ||
           (technique.kind == TechniqueKind::FrameHistory && technique.fill == HistoryFill::SharpFrames);
}

bool availableOrSaid(const LabTechnique& technique, const std::string& lacks)
{
    if (!lacks.empty())
        std::printf("%s: not available: the context has no %s\n", technique.id, lacks.c_str());
    return lacks.empty();
}
