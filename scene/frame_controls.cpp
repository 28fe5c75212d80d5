#include "scene/frame_controls.h"

#include <algorithm>
#include <array>

#include "platform/virtual_keys.h"
#include "records/blur_state.h"
#include "records/key_table.h"
#include "records/second_set.h"
#include "records/settings.h"

namespace {

// The lower key of a pair slows the axis, the higher speeds it up; both
// held stop it.
void applySpeedPair(float& speed, int lowerKey, int higherKey, float step)
{
    if (keyTable[lowerKey])
        speed -= step;
    if (keyTable[higherKey])
        speed += step;
}

void stopIfBothHeld(float& speed, int lowerKey, int higherKey)
{
    if (keyTable[lowerKey] && keyTable[higherKey])
        speed = 0.0f;
}

// Both tests strict and at most one correction a frame: exactly 0 and
// exactly 360 stay as they are.
void advanceAngle(float& angle, float speed, float fps)
{
    angle += speed / fps;
    if (angle > 360.0f)
        angle -= 360.0f;
    else if (angle < 0.0f)
        angle += 360.0f;
}

BlurMode nextBlurMode(BlurMode mode)
{
    switch (mode) {
    case BlurMode::Texture:
        return BlurMode::TextureWithModel;
    case BlurMode::TextureWithModel:
        return BlurMode::MultiPass;
    case BlurMode::MultiPass:
        break;
    }
    return BlurMode::Texture;
}

// The shutter speeds a camera offers, a stop apart (each nearly double the one
// before, rounded as cameras mark them).
constexpr std::array<double, 9> exposureStops = {1.0 / 500.0, 1.0 / 250.0, 1.0 / 125.0, 1.0 / 60.0, 1.0 / 30.0,
                                                 1.0 / 15.0,  1.0 / 8.0,   1.0 / 4.0,   1.0 / 2.0};

// -1 for the lower key, +1 for the higher, 0 for neither or both; each
// taken, so a held key acts at the keyboard's repeat rate.
int takeKeyPair(int lowerKey, int higherKey)
{
    const bool lower = takeKey(lowerKey);
    const bool higher = takeKey(higherKey);
    return (higher ? 1 : 0) - (lower ? 1 : 0);
}

} // namespace

void applyLanguageKeys()
{
    if (keyTable[vk::letter('L')] && keyTable[vk::Control]) {
        settings.english = !settings.english;
        keyTable[vk::letter('L')] = false;
    }
}

void applyRotationSpeedKeys(float fps)
{
    // 30 degrees per second in every second of holding, 15 with Shift.
    const float step = keyTable[vk::Shift] ? 30.0f / (2.0f * fps) : 30.0f / fps;
    applySpeedPair(blurState.speedX, vk::letter('W'), vk::letter('S'), step);
    applySpeedPair(blurState.speedY, vk::letter('A'), vk::letter('D'), step);
    applySpeedPair(blurState.speedZ, vk::letter('X'), vk::letter('E'), step);
    stopIfBothHeld(blurState.speedX, vk::letter('W'), vk::letter('S'));
    stopIfBothHeld(blurState.speedY, vk::letter('A'), vk::letter('D'));
    stopIfBothHeld(blurState.speedZ, vk::letter('X'), vk::letter('E'));
}

void applyAngleResetKey()
{
    if (keyTable[vk::letter('R')])
        blurState.angleX = blurState.angleY = blurState.angleZ = 0.0f;
}

void integrateAngles(float fps)
{
    advanceAngle(blurState.angleX, blurState.speedX, fps);
    advanceAngle(blurState.angleY, blurState.speedY, fps);
    advanceAngle(blurState.angleZ, blurState.speedZ, fps);
}

void applyTextureSizeKeys()
{
    // Held, never cleared; the first held digit from 1 to 9, then 0, wins.
    for (int digit = 1; digit <= 9; ++digit) {
        if (keyTable[vk::digit(digit)]) {
            blurState.textureSize = 1 << digit;
            return;
        }
    }
    if (keyTable[vk::digit(0)])
        blurState.textureSize = 1024;
}

void applyBlurRateKeys(float& blurFps)
{
    // Steps of 0.5 below 10 and of 1 from 10 up, never below 0.
    if (takeKey(vk::NumpadPlus))
        blurFps += blurFps >= 10.0f ? 1.0f : 0.5f;
    if (takeKey(vk::NumpadMinus)) {
        if (blurFps >= 11.0f)
            blurFps -= 1.0f;
        else if (blurFps > 0.0f)
            blurFps -= 0.5f;
    }
}

void applyBlurModeKey()
{
    if (!takeKey(vk::Space))
        return;
    if (secondSet.active)
        secondSet.active = false;
    else
        blurState.mode = nextBlurMode(blurState.mode);
}

void applySecondSetKey(size_t techniqueCount)
{
    if (!takeKey(vk::letter('B')) || techniqueCount == 0)
        return;
    if (!secondSet.active) {
        secondSet.active = true;
        secondSet.technique = 0;
    } else {
        secondSet.technique = static_cast<int32_t>((static_cast<size_t>(secondSet.technique) + 1) % techniqueCount);
    }
}

void applyTechniqueControlKeys()
{
    TechniqueControls& controls = secondSet.controls;
    if (const int direction = takeKeyPair(vk::letter('J'), vk::letter('K')))
        controls.exposure = stepExposure(controls.exposure, direction);
    if (const int direction = takeKeyPair(vk::letter('N'), vk::letter('M'))) {
        controls.renderings = stepRenderings(controls.renderings, direction);
        controls.taps = stepTaps(controls.taps, direction);
    }
    if (const int direction = takeKeyPair(vk::letter('I'), vk::letter('O')))
        controls.tileSize = stepTileSize(controls.tileSize, direction);
}

double stepExposure(double seconds, int direction)
{
    // Within a part in a million of a stop counts as on it, so a stop reached
    // by arithmetic elsewhere is not skipped.
    constexpr double onStop = 1e-6;
    if (direction > 0) {
        const auto next = std::find_if(exposureStops.begin(), exposureStops.end(),
                                       [&](double stop) { return stop > seconds * (1.0 + onStop); });
        return next == exposureStops.end() ? exposureStops.back() : *next;
    }
    const auto next = std::find_if(exposureStops.rbegin(), exposureStops.rend(),
                                   [&](double stop) { return stop < seconds * (1.0 - onStop); });
    return next == exposureStops.rend() ? exposureStops.front() : *next;
}

int stepRenderings(int renderings, int direction) { return std::clamp(renderings + direction, 1, 32); }

int stepTaps(int taps, int direction)
{
    // An even count (set elsewhere) steps to the odd one on its way.
    const int step = taps % 2 == 0 ? direction : 2 * direction;
    return std::clamp(taps + step, 3, 31);
}

int stepTileSize(int pixels, int direction)
{
    // Off the grid of 5, the step lands on it.
    const int onGrid = direction > 0 ? (pixels / 5 + 1) * 5 : (pixels + 4) / 5 * 5 - 5;
    return std::clamp(onGrid, 5, 40);
}

void countFrame(float seconds, float& fps, float& fpsTime, float& fpsFrames, float& shownFps)
{
    fps = 1.0f / seconds;
    const float frameTime = 1.0f / fps;
    // A slow frame shows its own rate at once and drops the span in
    // progress; fast ones are averaged over spans of just over 0.2 s.
    if (frameTime > 0.04f) {
        shownFps = 1.0f / frameTime;
        fpsTime = 0.0f;
        fpsFrames = 0.0f;
        return;
    }
    fpsTime += frameTime;
    fpsFrames += 1.0f;
    if (fpsTime > 0.2f) {
        shownFps = fpsFrames / fpsTime;
        fpsTime = 0.0f;
        fpsFrames = 0.0f;
    }
}
