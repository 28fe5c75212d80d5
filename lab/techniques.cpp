/*
 * Holds one fixed table of contestants and hands it out as a span. A row carries a factory
 * function rather than a finished object, so walking the table constructs no contestant; a caller
 * passes a row's id to that row's make to get a new one, which it then owns. Rows that share a
 * contestant class differ in the template argument built into their factory.
 */
#include "lab/techniques.h"

#include "lab/contestants/accumulation.h"
#include "lab/contestants/frame_history.h"
#include "lab/contestants/multi_pass.h"
#include "lab/contestants/sharp_frame.h"
#include "lab/contestants/texture_feedback.h"
#include "lab/contestants/velocity_blur.h"
#include "records/blur_mode_names.h"

namespace {

// A contestant of `Kind`, made with its row's identifier and `parameters`.
template <class Kind, auto... parameters>
std::unique_ptr<Contestant> make(const char* id)
{
    // The parameters are template arguments, so each instantiation is a plain function taking only
    // the id, which fits the pointer in LabTechnique. The row for Summing::Classic constructs
    // AccumulationContestant(id, Summing::Classic); with no parameters the constructor gets the id
    // alone.
    return std::make_unique<Kind>(id, parameters...);
}

} // namespace

std::span<const LabTechnique> labTechniques()
{
    static const BlurModeName& texture = blurModeName(BlurMode::Texture);
    static const BlurModeName& textureWithModel = blurModeName(BlurMode::TextureWithModel);
    static const BlurModeName& multiPass = blurModeName(BlurMode::MultiPass);
    // Static because the returned span points into it after the call ends.
    static const LabTechnique table[] = {
        {"sharp", "no blur (sharp frame)", false, false, make<SharpFrameContestant>},
        {texture.id, texture.english, true, true, make<TextureFeedbackContestant, BlurMode::Texture>},
        {textureWithModel.id, textureWithModel.english, true, true,
         make<TextureFeedbackContestant, BlurMode::TextureWithModel>},
        {multiPass.id, multiPass.english, true, true, make<MultiPassContestant>},
        {"accumulation", "accumulation method", false, false, make<AccumulationContestant, Summing::Classic>},
        {"float-accumulation", "float accumulation (in light)", false, true,
         make<AccumulationContestant, Summing::FloatLight>},
        {"blend-accumulation", "8-bit blend accumulation", false, false,
         make<AccumulationContestant, Summing::EightBitBlend>},
        {"velocity-blur", "velocity blur (reconstruction filter)", false, true, make<VelocityBlurContestant>},
        {"frame-history", "frame history (the last frames in light)", false, true,
         make<FrameHistoryContestant, HistoryFill::SharpFrames>},
        {"frame-history-velocity", "frame history of velocity-blurred frames", false, false,
         make<FrameHistoryContestant, HistoryFill::VelocityBlur>},
        {"frame-history-subframes", "frame history of float sums over each frame", false, false,
         make<FrameHistoryContestant, HistoryFill::SubFrames>},
    };
    return table;
}
