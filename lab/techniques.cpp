#include "lab/techniques.h"

#include "lab/contestants/accumulation.h"
#include "lab/contestants/frame_history.h"
#include "lab/contestants/multi_pass.h"
#include "lab/contestants/sharp_frame.h"
#include "lab/contestants/texture_feedback.h"
#include "lab/contestants/velocity_blur.h"
#include "records/blur_mode_names.h"

std::span<const LabTechnique> labTechniques()
{
    static const BlurModeName texture = blurModeName(BlurMode::Texture);
    static const BlurModeName textureWithModel = blurModeName(BlurMode::TextureWithModel);
    static const BlurModeName multiPass = blurModeName(BlurMode::MultiPass);
    static const LabTechnique table[] = {
        {"sharp", "no blur (sharp frame)", false, false, makeSharpFrame},
        {texture.id, texture.english, true, true, makeTextureFeedback},
        {textureWithModel.id, textureWithModel.english, true, true, makeTextureWithModel},
        {multiPass.id, multiPass.english, true, true, makeMultiPass},
        {"accumulation", "accumulation method", false, false, makeClassicAccumulation},
        {"float-accumulation", "float accumulation (in light)", false, true, makeFloatAccumulation},
        {"blend-accumulation", "8-bit blend accumulation", false, false, makeBlendAccumulation},
        {"velocity-blur", "velocity blur (reconstruction filter)", false, true, makeVelocityBlur},
        {"frame-history", "frame history (the last frames in light)", false, true, makeFrameHistory},
        {"frame-history-velocity", "frame history of velocity-blurred frames", false, false,
         makeVelocityFrameHistory},
        {"frame-history-subframes", "frame history of float sums over each frame", false, false,
         makeSubFrameHistory},
    };
    return table;
}
