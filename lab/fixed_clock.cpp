#include "lab/fixed_clock.h"

#include <cstdint>

#include "platform/script.h"

// The platform's scripted stand-in drives the counter the stopwatches read.
// The counter runs at a whole multiple of the frame rate, so one frame is a
// whole number of ticks and no rounding builds up over a run.

namespace {

constexpr int64_t ticksPerFrame = 1000000;

PlatformScript script;

} // namespace

void startFixedClock(int framesPerSecond)
{
    script = PlatformScript{};
    script.scriptClocks = true;
    script.ticksPerSecond = ticksPerFrame * framesPerSecond;
    script.scriptPointer = true;
    installPlatformScript(&script);
}

std::vector<std::string> stopFixedClock()
{
    installPlatformScript(nullptr);
    std::vector<std::string> boxes;
    for (const RecordedMessageBox& box : script.messageBoxes)
        boxes.push_back(box.caption + ": " + box.text);
    return boxes;
}

void advanceFixedClock() { script.counter += ticksPerFrame; }
