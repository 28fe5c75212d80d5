// Before any header that brings the system's GL 1.1 declarations.
#include "platform/gl2.h"

#include "scene/frame_history.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "scene/shader_passes.h"

namespace {

// Seconds this close count as the same.
constexpr double sameSeconds = 1e-9;

// The running sum gains the newest frame's light at its seconds and loses
// a leaving frame's, each sum where it holds that frame.
const char* const updateShader = R"(
uniform sampler2D newest;
uniform sampler2D leaving;
uniform vec2 size;
uniform float adding;
uniform float leavingRunning;
uniform float leavingFresh;
void main()
{
    vec2 at = gl_FragCoord.xy / size;
    vec3 added = adding * lightOf(texture2D(newest, at).rgb);
    vec3 left = lightOf(texture2D(leaving, at).rgb);
    gl_FragData[0] = vec4(added - leavingRunning * left, 0.0);
    gl_FragData[1] = vec4(added - leavingFresh * left, 0.0);
}
)";

// The frames' light over the time they cover, the part of the oldest
// added, encoded for the screen.
const char* const resolveShader = R"(
uniform sampler2D sum;
uniform sampler2D oldest;
uniform vec2 size;
uniform float oldestSeconds;
uniform float scale;
void main()
{
    vec2 at = gl_FragCoord.xy / size;
    vec3 light = texture2D(sum, at).rgb + oldestSeconds * lightOf(texture2D(oldest, at).rgb);
    gl_FragColor = vec4(displayValueOf(scale * light), 0.0);
}
)";

} // namespace

// Walks back from the newest frame; `before` is the time the newer frames take up. An exposure of
// 0.040 s over three frames of 0.016 s gives 0.016, 0.016 and 0.008.
std::vector<double> historyOverlaps(const std::vector<double>& durations, double exposure)
{
    std::vector<double> overlaps;
    double before = 0.0;
    for (double seconds : durations) {
        // std::clamp needs an upper bound of at least 0, so no duration may be negative;
        // FrameHistoryTechnique::draw raises negative ones to 0.
        double overlap = std::clamp(exposure - before, 0.0, seconds);
        // Stores the duration itself, not a value close to it, because push recognises a whole
        // frame by comparing with ==.
        if (overlap > seconds - sameSeconds)
            overlap = seconds;
        if (overlap < sameSeconds)
            overlap = 0.0;
        overlaps.push_back(overlap);
        before += seconds;
    }
    return overlaps;
}

std::vector<double> historyShares(const std::vector<double>& durations, double exposure)
{
    std::vector<double> shares = historyOverlaps(durations, exposure);
    const double covered = std::accumulate(shares.begin(), shares.end(), 0.0);
    // With nothing covered, as at an exposure of 0, the shares stay 0 instead of dividing by zero.
    // Overlaps of 0.016, 0.016 and 0.008 become 0.4, 0.4 and 0.2.
    for (double& share : shares)
        share = covered > 0.0 ? share / covered : 0.0;
    return shares;
}

int framesInExposure(double exposure, double frameSeconds)
{
    // `frameSeconds` must be above 0. For 0.05 s at 0.02 s per frame this makes 3 + 1 durations
    // with overlaps 0.02, 0.02, 0.01 and 0, so 3 are counted.
    const auto reach = static_cast<size_t>(std::ceil(exposure / frameSeconds)) + 1;
    const std::vector<double> overlaps = historyOverlaps(std::vector<double>(reach, frameSeconds), exposure);
    return static_cast<int>(std::count_if(overlaps.begin(), overlaps.end(), [](double o) { return o > 0.0; }));
}

FrameHistory::~FrameHistory() { release(); }

// The deletes act on the current context, which must be the one the objects were made in. GL
// ignores the name 0, so a history that create left half made can be released too.
void FrameHistory::release()
{
    // A context without them has none of the calls below to make.
    if (!contextHasPasses)
        return;
    glDeleteProgram(updateProgram);
    glDeleteProgram(resolveProgram);
    updateProgram = resolveProgram = 0;
    for (int sum = 0; sum < 2; ++sum) {
        glDeleteFramebuffers(1, &alone[sum]);
        glDeleteFramebuffers(1, &both[sum]);
        glDeleteTextures(1, &sums[sum]);
        alone[sum] = both[sum] = sums[sum] = 0;
    }
    for (Entry& frame : ring)
        glDeleteTextures(1, &frame.texture);
    ring.clear();
    running = 0;
    contextHasPasses = false;
}

std::string FrameHistory::create(double seconds, int capacity, int newWidth, int newHeight)
{
    release();
    const std::string lacks = loadGL2();
    if (!lacks.empty())
        return lacks;
    // Set before anything is made, so that release also frees what exists when a later step of
    // create fails.
    contextHasPasses = true;
    exposure = seconds;
    width = passSide(newWidth);
    height = passSide(newHeight);
    // At least two entries, the newest and one leaving; entry also divides by the ring's size,
    // which therefore must not be 0.
    ring.assign(static_cast<size_t>(std::max(capacity, 2)), {});
    for (Entry& frame : ring)
        frame.texture = passTexture(width, height, GL_RGBA8, GL_UNSIGNED_BYTE);
    for (int sum = 0; sum < 2; ++sum)
        sums[sum] = passTexture(width, height, GL_RGBA32F_ARB, GL_FLOAT);
    for (int sum = 0; sum < 2; ++sum) {
        alone[sum] = framebufferOf(sums[sum]);
        // The second target is the other sum, so with both[running] bound the shader's first
        // output goes to the running sum and its second to the fresh one, whichever texture has
        // which role.
        both[sum] = framebufferOfBoth(sums[sum], sums[1 - sum]);
        if (!alone[sum] || !both[sum])
            return "a framebuffer object drawing into two 32-bit float colour textures at once";
    }
    updateProgram = programOf({glslVersion, fullFrameVertexShader}, {glslVersion, glslLightFunctions, updateShader});
    resolveProgram = programOf({glslVersion, fullFrameVertexShader}, {glslVersion, glslLightFunctions, resolveShader});
    if (!updateProgram || !resolveProgram)
        return "GLSL 1.20 shaders that compile";
    for (unsigned program : {updateProgram, resolveProgram})
        setUniform(program, "size", static_cast<float>(width), static_cast<float>(height));
    // The second picture handed to drawPass is read from texture unit 1; the samplers not set here
    // keep GLSL's initial value, unit 0.
    setUniform(updateProgram, "leaving", 1);
    setUniform(resolveProgram, "oldest", 1);
    clear();
    return "";
}

// Keeps the textures and programs and empties both sums. The flags must go with them, or a later
// push would subtract light that the sums no longer hold.
void FrameHistory::clear()
{
    for (unsigned framebuffer : alone) {
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        clearColourTo(0.0f, 0.0f, 0.0f, 0.0f);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    for (Entry& frame : ring)
        frame.inRunning = frame.inFresh = false;
    // The next push steps on from -1 to slot 0.
    newest = -1;
    count = 0;
    averaged = 0;
    freshFrames = 0;
}

FrameHistory::Entry& FrameHistory::entry(int age)
{
    const int size = static_cast<int>(ring.size());
    // In C++ the remainder of a negative number is negative: with 4 slots, newest 0 and age 1, -1
    // % 4 is -1, and adding 4 gives slot 3.
    return ring[static_cast<size_t>(((newest - age) % size + size) % size)];
}

void FrameHistory::update(const Entry& added, double adding, const Entry& leaving)
{
    setUniform(updateProgram, "adding", static_cast<float>(adding));
    // A sum that does not hold the leaving frame gets 0 seconds for it, so one pass serves both
    // sums.
    setUniform(updateProgram, "leavingRunning", leaving.inRunning ? static_cast<float>(leaving.seconds) : 0.0f);
    setUniform(updateProgram, "leavingFresh", leaving.inFresh ? static_cast<float>(leaving.seconds) : 0.0f);
    glBindFramebuffer(GL_FRAMEBUFFER, both[running]);
    drawPass(updateProgram, {added.texture, leaving.texture}, width, height, true);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void FrameHistory::push(double seconds)
{
    // A run of frames shorter than the ring was made for: the oldest goes
    // before its share is used up.
    if (count == static_cast<int>(ring.size())) {
        // The newest frame is about to overwrite this slot, so its light has to leave the sums
        // while its picture still exists. It stands in as `added` too, at 0 seconds.
        Entry& oldest = entry(count - 1);
        if (oldest.inRunning)
            update(oldest, 0.0, oldest);
        oldest.inRunning = oldest.inFresh = false;
        --count;
    }
    newest = (newest + 1) % static_cast<int>(ring.size());
    ++count;
    Entry& added = entry(0);
    // Keeps the slot's texture name for reuse; the flags start false because neither sum holds the
    // new picture yet.
    added = {added.texture, seconds, false, false};
    copyBackBufferInto(added.texture, width, height);

    std::vector<double> durations;
    for (int age = 0; age < count; ++age)
        durations.push_back(entry(age).seconds);
    const std::vector<double> overlaps = historyOverlaps(durations, exposure);
    // The running sum holds the frames wholly inside the exposure; one that
    // is no longer leaves it, in the pass that adds the newest or after.
    const double adding = overlaps[0] == seconds ? seconds : 0.0;
    // Each leaving frame needs a pass of its own, but the newest may be added just once, in the
    // first of them.
    bool first = true;
    for (int age = 1; age < count; ++age) {
        Entry& frame = entry(age);
        if (!frame.inRunning || overlaps[static_cast<size_t>(age)] == frame.seconds)
            continue;
        update(added, first ? adding : 0.0, frame);
        first = false;
        frame.inRunning = frame.inFresh = false;
    }
    // No frame left, so the newest is added alone. It also fills the place of the leaving one,
    // which takes nothing out because its flags are still false; they are set after this pass.
    if (first && adding > 0.0)
        update(added, adding, added);
    added.inRunning = added.inFresh = adding > 0.0;
    // Frames without a share are forgotten, but the newest stays even at 0 seconds.
    while (count > 1 && overlaps[static_cast<size_t>(count - 1)] == 0.0)
        --count;
    averaged = count;
    ++freshFrames;
    freshTakesOver();
    // With one frame left the back buffer already shows the result. With more, the last overlap is
    // above 0, which keeps resolve from dividing by zero.
    if (count > 1)
        resolve(overlaps);
}

// Once the fresh sum holds every frame of the running one, the running
// one's are its: it runs on, and the old one starts afresh, empty.
void FrameHistory::freshTakesOver()
{
    if (freshFrames < freshSumFrames)
        return;
    // A frame added before the fresh sum was last emptied is missing from it, so the change waits
    // until each such frame has left the running sum.
    for (int age = 0; age < count; ++age)
        if (entry(age).inRunning && !entry(age).inFresh)
            return;
    running = 1 - running;
    glBindFramebuffer(GL_FRAMEBUFFER, alone[1 - running]);
    clearColourTo(0.0f, 0.0f, 0.0f, 0.0f);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // inRunning stays as it is, since the sum now running holds the same frames; inFresh goes
    // because the other sum is empty.
    for (Entry& frame : ring)
        frame.inFresh = false;
    freshFrames = 0;
}

void FrameHistory::resolve(const std::vector<double>& overlaps)
{
    double covered = 0.0;
    // Without a partly covered frame the newest fills the texture slot at 0 seconds and adds
    // nothing.
    const Entry* oldest = &entry(0);
    double oldestSeconds = 0.0;
    for (int age = 0; age < count; ++age) {
        const double overlap = overlaps[static_cast<size_t>(age)];
        covered += overlap;
        if (!entry(age).inRunning && overlap > 0.0) {
            oldest = &entry(age);
            oldestSeconds = overlap;
        }
    }
    setUniform(resolveProgram, "oldestSeconds", static_cast<float>(oldestSeconds));
    // Turns light times seconds into an average: 0.032 s in the sum and 0.008 s of the oldest give
    // a scale of 1 / 0.040 = 25.
    setUniform(resolveProgram, "scale", static_cast<float>(1.0 / covered));
    drawPass(resolveProgram, {sums[running], oldest->texture}, width, height, false);
}

int historyCapacity(double exposure, int width, int height)
{
    const double pictureBytes = 4.0 * std::max(width, 1) * std::max(height, 1);
    // At least 2, so that the bounds of the clamp below stay in order. A 1920 x 1080 picture takes
    // 8294400 bytes, so 32 fit; 0.49 s asks for 123 + 1 frames and gets 32.
    const double fits = std::max(2.0, std::floor(historyBytes / pictureBytes));
    const double frames = std::ceil(std::max(exposure, 0.0) / historyShortestFrame) + 1.0;
    return static_cast<int>(std::clamp(frames, 2.0, fits));
}

std::string FrameHistoryTechnique::create(int newWidth, int newHeight)
{
    width = newWidth;
    height = newHeight;
    // Starts with the default exposure; draw makes the history again if the controls hold another.
    return remake(TechniqueControls{}.exposure);
}

std::string FrameHistoryTechnique::remake(double exposure)
{
    // Noted even when create fails. `ready` is then false, and draw does not try again on each
    // frame.
    madeFor = exposure;
    const std::string lacks =
        history.create(std::max(exposure, 0.0), historyCapacity(exposure, width, height), width, height);
    ready = lacks.empty();
    return lacks;
}

void FrameHistoryTechnique::restart()
{
    if (ready)
        history.clear();
}

void FrameHistoryTechnique::draw(const TechniqueFrame& frame)
{
    // The picture must be in the back buffer before push copies it; without a ready history it
    // stays there as drawn.
    drawRendering(frame, 0.0);
    if (ready && frame.controls.exposure != madeFor)
        remake(frame.controls.exposure);
    if (ready)
        history.push(std::max(frame.seconds, 0.0));
}
