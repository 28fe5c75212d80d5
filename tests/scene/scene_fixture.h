#pragma once

// Scenes built for real in a real window, on clocks moved by hand: each frame is
// given an exact length, the test holds keys through the key table and
// reads the pixels back.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/gl.h"
#include "platform/pointer.h"
#include "platform/script.h"
#include "scene/scene.h"
#include "tests/common/bmp_file.h"
#include "tests/common/dxf_text.h"
#include "tests/common/gl_test_context.h"
#include "tests/common/program_records.h"
#include "tests/common/scratch_folder.h"

// The colour of the fixture's face texture.
constexpr Pixel faceColour{200, 120, 40};

// A square of the given half side centred at (x, y) in the plane z = 0,
// counter-clockwise seen from the camera, on the textured layer.
inline std::string squareAt(float x, float y, float halfSide)
{
    const float corners[12] = {x - halfSide, y - halfSide, 0, x + halfSide, y - halfSide, 0,
                               x + halfSide, y + halfSide, 0, x - halfSide, y + halfSide, 0};
    return faceEntity("FACE_BMP", corners);
}

// The window, and the configured size of the scenes.
constexpr int width = 400;
constexpr int height = 300;

inline Pixel pixelAt(int x, int y)
{
    const std::vector<uint8_t> rgb = readBackBufferRGB(x, y, 1, 1);
    return {rgb[0], rgb[1], rgb[2]};
}
inline Pixel centre() { return pixelAt(width / 2, height / 2); }

class SceneTest : public ::testing::Test {
protected:
    static constexpr int64_t ticksPerSecond = int64_t{1} << 20;

    void SetUp() override
    {
        ASSERT_TRUE(openGLTestContext(width, height)) << glTestContextError();
        resetProgramRecords();
        settings.width = width;
        settings.height = height;
        settings.fullscreen = false;
        renderWindow.gl = glTestWindow();

        clocks.ticksPerSecond = ticksPerSecond;
        handInClocks(&clocks);
        // The pointer rests at the centre, so the camera does not turn.
        pointer.x = width / 2;
        pointer.y = height / 2;
        handInPointer(&pointer);
        installPlatformScript(&script);

        // One face towards the camera, filling the middle of the window.
        writeModel(squareAt(0.0f, 0.0f, 0.3f));
        ScratchFolder::write("data/FACE.BMP", bmpText(bmp24(4, 4, [](int, int) {
                                 return Rgb{static_cast<uint8_t>(faceColour.red), static_cast<uint8_t>(faceColour.green),
                                            static_cast<uint8_t>(faceColour.blue)};
                             })));
    }

    void TearDown() override
    {
        scene.reset();
        installPlatformScript(nullptr);
        handInPointer(nullptr);
        handInClocks(nullptr);
        renderWindow = RenderWindow{};
    }

    static void writeModel(const std::string& entities) { ScratchFolder::write("data/6kriz.dxf", drawing(entities)); }
    static std::string bmpText(const std::vector<uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

    void buildScene()
    {
        scene = std::make_unique<Scene>();
        ASSERT_FALSE(errorFlag) << ::testing::PrintToString(script.messageBoxes.size()) << " message boxes";
    }

    // One frame that ends `seconds` after the previous one ended.
    void frame(double seconds)
    {
        clocks.counter += std::llround(seconds * static_cast<double>(ticksPerSecond));
        scene->drawFrame();
    }

    // The model at rest, unlit: the arithmetic of the blur is then exact
    // up to the rounding of the colour buffer.
    void restUnlit()
    {
        blurState.speedZ = 0.0f;
        scene->lighting = false;
    }

    // The texel at the middle of the blur texture.
    Pixel blurTextureCentre() const
    {
        const int side = scene->blurTextureSize;
        const int texHeight = blurTextureHeight(side);
        std::vector<uint8_t> texels(static_cast<size_t>(side) * static_cast<size_t>(texHeight) * 3);
        glBindTexture(GL_TEXTURE_2D, scene->blurTexture);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RGB, GL_UNSIGNED_BYTE, texels.data());
        const size_t at = (static_cast<size_t>(texHeight / 2) * static_cast<size_t>(side) + static_cast<size_t>(side / 2)) * 3;
        return {texels[at], texels[at + 1], texels[at + 2]};
    }

    GLint boundTextureLevel0(GLenum parameter) const
    {
        GLint value = 0;
        glBindTexture(GL_TEXTURE_2D, scene->blurTexture);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, parameter, &value);
        return value;
    }

    ScratchFolder folder;
    PlatformScript script;
    HandSetClocks clocks;
    HandSetPointer pointer;
    std::unique_ptr<Scene> scene;
};

// Within `tolerance` in each channel of `expected` (a real-valued colour).
inline ::testing::AssertionResult near(const Pixel& actual, double red, double green, double blue, double tolerance)
{
    if (std::fabs(actual.red - red) <= tolerance && std::fabs(actual.green - green) <= tolerance &&
        std::fabs(actual.blue - blue) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actual << " is not within " << tolerance << " of (" << red << ", "
                                         << green << ", " << blue << ")";
}

inline ::testing::AssertionResult near(const Pixel& actual, const Pixel& expected, double tolerance)
{
    return near(actual, expected.red, expected.green, expected.blue, tolerance);
}

inline ::testing::AssertionResult nearScaled(const Pixel& actual, double scale, double tolerance)
{
    return near(actual, scale * faceColour.red, scale * faceColour.green, scale * faceColour.blue, tolerance);
}
