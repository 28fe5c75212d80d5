#pragma once

#include <string>
#include <vector>

#include "scene/technique.h"

// A camera's box shutter from the frames a real-time program has drawn
// already: each frame's own picture kept on the GPU, and the average of
// their light over the exposure ending at the newest, each frame weighted
// by its share of the exposure (the oldest one partly) by the frames' real
// durations, encoded once. A frame stands for the time from the frame
// before it to its own.

// Seconds of each frame within the exposure ending at the newest, newest
// first (`durations` newest first too): a frame wholly inside has its whole
// duration, the oldest one reached partly the rest, older ones 0. Within a
// nanosecond of whole or of none counts as such, so that frames of a fixed
// clock fill a whole number of frames exactly.
std::vector<double> historyOverlaps(const std::vector<double>& durations, double exposure);
// Each frame's share of the average: its overlap over the time the frames
// cover of the exposure (the whole exposure once there are frames enough);
// they add up to 1.
std::vector<double> historyShares(const std::vector<double>& durations, double exposure);
// The frames an exposure reaches into at frames of `frameSeconds`: 1 where
// it is at most one frame, and the newest frame is the picture.
int framesInExposure(double exposure, double frameSeconds);

// The history in the current context: a ring of the frames' pictures as
// drawn (8-bit display values, as the frames are), a running sum of their
// light in a 32-bit float framebuffer that adds the newest frame and takes
// out a frame as it leaves the exposure, the part of the oldest added at
// the end. Beside it a fresh sum, started empty, adds the same frames; once
// it holds every frame of the running one (at least freshSumFrames frames
// on) it takes the running sum's place, so no sum goes on adding and
// subtracting for long enough to drift.
constexpr int freshSumFrames = 64;

class FrameHistory {
public:
    FrameHistory() = default;
    FrameHistory(const FrameHistory&) = delete;
    FrameHistory& operator=(const FrameHistory&) = delete;
    ~FrameHistory();

    // Makes a history over `exposure` seconds of frames of `width` x
    // `height` pixels (from the frame's bottom left), with room for
    // `capacity` frames: the most that the exposure reaches into, and one
    // more, which leaves as the newest comes. Returns what the context
    // lacks, empty when it is ready. Again for another exposure or size.
    std::string create(double exposure, int capacity, int width, int height);
    // Forgets every frame.
    void clear();
    // Takes the back buffer as drawn so far as the newest frame, `seconds`
    // after the one before, and draws the average over the exposure ending
    // at it into the back buffer (where the newest frame has the whole
    // share, the back buffer is left as drawn).
    void push(double seconds);
    // Frames with a share in the last average.
    int framesAveraged() const { return averaged; }

private:
    struct Entry {
        unsigned texture = 0;
        double seconds = 0.0;
        bool inRunning = false;
        bool inFresh = false;
    };
    void release();
    // Entry `age` frames before the newest.
    Entry& entry(int age);
    // Adds `newest` at `adding` seconds and takes `leaving` out of each
    // sum at its seconds where it is in it.
    void update(const Entry& newest, double adding, const Entry& leaving);
    void resolve(const std::vector<double>& overlaps);
    void freshTakesOver();

    double exposure = 0.0;
    int width = 0;
    int height = 0;
    std::vector<Entry> ring;
    int newest = -1;
    int count = 0;
    int averaged = 0;
    // The two sums, and framebuffers of each alone and of both at once, the
    // running one first; which one is running.
    unsigned sums[2] = {0, 0};
    unsigned alone[2] = {0, 0};
    unsigned both[2] = {0, 0};
    int running = 0;
    int freshFrames = 0;
    unsigned updateProgram = 0;
    unsigned resolveProgram = 0;
    // Whether the context has the shader passes' calls at all.
    bool contextHasPasses = false;
};

// Frame history as the program shows it: each frame as drawn, sharp at its
// own time, kept with its real duration (TechniqueFrame::seconds), and the
// average of the frames over `controls.exposure` by their shares. A new
// exposure starts the history afresh.
class FrameHistoryTechnique final : public Technique {
public:
    std::string create(int width, int height) override;
    void restart() override;
    void draw(const TechniqueFrame& frame) override;

    // Frames with a share in the last picture.
    int framesAveraged() const { return history.framesAveraged(); }

private:
    std::string remake(double exposure);

    FrameHistory history;
    int width = 0;
    int height = 0;
    double madeFor = 0.0;
    bool ready = false;
};

// The frames a history over `exposure` keeps for pictures of `width` x
// `height`: what it reaches into at historyShortestFrame and the one that
// leaves, at least 2, at most what historyBytes of pictures hold. Shorter
// frames, or more than that, let the oldest go before its share is used
// up: the picture then averages a little less than the exposure.
constexpr double historyShortestFrame = 1.0 / 250.0;
constexpr double historyBytes = 256.0 * 1024.0 * 1024.0;
int historyCapacity(double exposure, int width, int height);
