#pragma once

// A second set of stand-ins for the real techniques, handed to a scene in
// place of techniqueTable(): each records what the frame asks of it,
// clears the back buffer and draws the model at one age of its frame, so a
// test sees the frame's side of the interface without the techniques' own
// GL.

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/gl.h"
#include "scene/technique.h"

struct FakeTechniques {
    // What create answers, and the age draw draws the model at (none below 0).
    std::string lacks;
    double drawAge = 0.0;
    // Seconds the clock moves on inside draw, for the timed span.
    double workSeconds = 0.0;
    HandSetClocks* clocks = nullptr;
    int64_t ticksPerSecond = 1;

    // What was asked of them, by all of them together.
    int made = 0;
    int restarts = 0;
    std::vector<std::array<int, 2>> creates;
    std::vector<double> seconds;
    TechniqueControls controls;
    // modelViewAt(drawAge) at the last draw.
    Matrix4 modelView{};
};

inline FakeTechniques fakes;

// Fresh for a test, their work timed on its clocks.
inline void resetFakes(HandSetClocks& clocks, int64_t ticksPerSecond)
{
    fakes = FakeTechniques{};
    fakes.clocks = &clocks;
    fakes.ticksPerSecond = ticksPerSecond;
}

class FakeTechnique : public Technique {
public:
    FakeTechnique() { ++fakes.made; }
    std::string create(int width, int height) override
    {
        fakes.creates.push_back({width, height});
        return fakes.lacks;
    }
    void restart() override { ++fakes.restarts; }
    void draw(const TechniqueFrame& frame) override
    {
        fakes.seconds.push_back(frame.seconds);
        fakes.controls = frame.controls;
        if (fakes.drawAge >= 0.0) {
            fakes.modelView = frame.modelViewAt(fakes.drawAge);
            drawRendering(frame, fakes.drawAge);
        } else {
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        }
        if (fakes.clocks)
            fakes.clocks->counter +=
                static_cast<int64_t>(fakes.workSeconds * static_cast<double>(fakes.ticksPerSecond));
    }
};

inline std::unique_ptr<Technique> makeFake() { return std::make_unique<FakeTechnique>(); }

// Each showing the settings of the technique it stands in for.
inline const TechniqueEntry fakeTable[] = {
    {"float-accumulation", "fake float sum", "falosny sucet", makeFake, TechniqueSettings::Renderings},
    {"velocity-blur", "fake velocity blur", "falosne rozmazanie", makeFake, TechniqueSettings::TapsAndTiles},
    {"frame-history", "fake frame history", "falosna historia", makeFake},
};
