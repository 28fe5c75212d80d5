// The second set's techniques through their table, in a real window: each
// gives a model that does not move back as drawn, before a resize and
// after (a minimised window's size too), after a restart, and where it was
// never made (as where the context lacks what it needs) it draws the sharp
// frame and nothing else.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/gl.h"
#include "scene/technique.h"
#include "tests/common/gl_test_context.h"
#include "tests/scene/technique_fixture.h"

namespace {

constexpr int width = 256;
constexpr int height = 128;

// In the order the key cycles them, with the ids the lab's results and the
// benchmarks write; the labels in ASCII, as the font has them.
TEST(TechniqueTable, NamesEachTechniqueOnce)
{
    const char* const ids[] = {"float-accumulation", "velocity-blur", "frame-history"};
    ASSERT_EQ(techniqueTable().size(), std::size(ids));
    for (size_t index = 0; index < techniqueTable().size(); ++index) {
        const TechniqueEntry& entry = techniqueTable()[index];
        EXPECT_STREQ(entry.id, ids[index]);
        for (const char* label : {entry.english, entry.slovak}) {
            EXPECT_GT(std::strlen(label), 0u) << entry.id;
            for (const char* c = label; *c; ++c)
                EXPECT_TRUE(*c >= ' ' && *c <= '~') << entry.id << ": " << label;
        }
    }
}

// A square that stands still, drawn sharp: every technique's frame.
std::vector<uint8_t> sharpFrame(const SlidingSquare& square, int wide, int high)
{
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    square.drawAt(0.0);
    return readBackBufferRGB(0, 0, wide, high);
}

TEST(Techniques, StillModelComesBackAsDrawn)
{
    ASSERT_TRUE(openGLTestContext(width, height)) << glTestContextError();
    SlidingSquare square{width, height, 60.0, 30.0, 70.0, 0.0, 0.7f};
    TechniqueControls controls;
    controls.exposure = 0.05;
    for (const TechniqueEntry& entry : techniqueTable()) {
        const std::unique_ptr<Technique> technique = entry.make();
        // Never made: the sharp frame.
        technique->draw(square.frame(controls, 0.0));
        EXPECT_TRUE(readBackBufferRGB(0, 0, width, height) == sharpFrame(square, width, height)) << entry.id;
        struct Step {
            const char* name;
            int wide;
            int high;
        };
        // Minimised, no pixel high, before its first frame; then as large
        // as the window.
        ASSERT_EQ(technique->create(width, 0), "") << entry.id;
        const Step steps[] = {{"made", 160, 96}, {"resized", width, height}, {"restarted", width, height}};
        for (const Step& step : steps) {
            if (step.name == std::string("restarted"))
                technique->restart();
            else
                ASSERT_EQ(technique->create(step.wide, step.high), "") << entry.id;
            const std::vector<uint8_t> sharp = sharpFrame(square, step.wide, step.high);
            for (int frame = 0; frame < 6; ++frame) {
                technique->draw(square.frame(controls, frame == 0 ? 0.0 : 1.0 / 60.0));
                EXPECT_TRUE(readBackBufferRGB(0, 0, step.wide, step.high) == sharp)
                    << entry.id << ", " << step.name << ", frame " << frame;
            }
        }
    }
}

} // namespace
