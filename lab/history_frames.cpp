/*
 * Draws the frames of a motion one after another, each filled by a sharp rendering, by sub-frames
 * or by velocity blur, and averages them with the frames before. create() comes first and has to
 * report nothing lacking; run() then empties the history and calls draw() from the oldest frame to
 * the newest. Histories are kept by exposure, so settings of the same exposure share one.
 */
#include "lab/history_frames.h"

#include <algorithm>
#include <chrono>

#include "lab/velocity_frames.h"

// Tile sizes vary slowest: 2 of them with 3 sample counts give 6 settings, the first 3 sharing a
// tile size.
std::vector<HistorySetting> historySettings(HistoryFill fill, const Sweep& sweep)
{
    std::vector<HistorySetting> settings;
    if (fill == HistoryFill::SharpFrames)
        settings.push_back({fill, 1, {}});
    if (fill == HistoryFill::SubFrames)
        for (int renderings : sweep.historySubFrames)
            settings.push_back({fill, renderings, {}});
    if (fill == HistoryFill::VelocityBlur)
        for (int tileSize : sweep.historyVelocityTileSizes)
            for (int samples : sweep.historyVelocitySamples)
                settings.push_back({fill, 1, {samples, tileSize, Shutter::EndsAtRendering}});
    return settings;
}

std::string HistoryFrames::create()
{
    // A failure is remembered too: later calls give the first answer without trying again.
    if (created)
        return lacks;
    created = true;
    lacks = velocityBlur.create(frameWidth, frameHeight);
    if (lacks.empty())
        lacks = framebuffers.create(frameWidth, frameHeight);
    // Tried here so that a lack is reported as text, since historyOver() makes the real histories
    // without looking at the result.
    if (lacks.empty()) {
        // The history's own framebuffers, tried on a frame of one pixel.
        FrameHistory probe;
        lacks = probe.create(1.0, 2, 1, 1);
    }
    return lacks;
}

// The key is the exact double, so callers must pass the same value to reach the same history. A
// map's entries stay in place when others are added, so the pointer remains good.
FrameHistory* HistoryFrames::historyOver(double exposure)
{
    const int frames = framesInExposure(exposure, frameSeconds);
    if (frames <= 1)
        return nullptr;
    const auto [found, added] = histories.try_emplace(exposure);
    if (added)
        found->second.create(exposure, frames + 1, frameWidth, frameHeight);
    return &found->second;
}

AccumulationTimes HistoryFrames::draw(LabScene& lab, const Motion& motion, double from, double exposure,
                                      const HistorySetting& setting)
{
    // At 60 frames a second an exposure of 100 ms gives a span of 16.7 ms, and one of 5 ms a span
    // of 5 ms.
    const double span = std::min(exposure, frameSeconds);
    AccumulationTimes times;
    if (setting.fill == HistoryFill::VelocityBlur) {
        times = renderVelocityBlur(lab, velocityBlur, motion, from, span, setting.velocity);
    } else if (setting.fill == HistoryFill::SubFrames) {
        times = accumulateIn(framebuffers, FramebufferSum::FloatLight, agesFromFrame(from, span, setting.subFrames), 1.0,
                             stillsOf(lab, motion));
    } else {
        const auto begin = std::chrono::steady_clock::now();
        lab.drawStill(anglesAt(motion, from));
        times.renderings = secondsToFinish(begin);
    }
    if (FrameHistory* history = historyOver(exposure)) {
        const auto begin = std::chrono::steady_clock::now();
        history->push(frameSeconds);
        // Added, not assigned, as the fill may already have counted passes of its own.
        times.summing += secondsToFinish(begin);
    }
    return times;
}

std::vector<Picture> HistoryFrames::run(LabScene& lab, const Motion& motion, double exposure,
                                        const HistorySetting& setting, int oldestAge)
{
    FrameHistory* history = historyOver(exposure);
    if (history)
        history->clear();
    // With an `oldestAge` of 2 and 10 frames before, the ages run from 12 down to 0 and only the
    // last 3 are kept. Without a history no frame depends on an earlier one.
    const int before = history ? framesInExposure(exposure, frameSeconds) + freshSumFrames : 0;
    std::vector<Picture> pictures(static_cast<size_t>(oldestAge) + 1);
    for (int age = oldestAge + before; age >= 0; --age) {
        draw(lab, motion, age * frameSeconds, exposure, setting);
        // Read before present(), as a swap may leave the back buffer undefined.
        if (age <= oldestAge)
            pictures[static_cast<size_t>(age)] = readComparedPicture();
        lab.present();
    }
    return pictures;
}
