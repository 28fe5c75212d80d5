#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/virtual_keys.h"
#include "records/second_set.h"
#include "tests/scene/fake_technique.h"
#include "tests/scene/scene_fixture.h"

namespace {

// Text space is 800 x 600 over the 400 x 300 window: half a pixel a unit.
constexpr int unitsPerPixel = 2;
constexpr int columnUnits = 11;
constexpr int rowUnits = 16;

// The band of the window that text rows first to last cover, columns from
// `column` on for `columns` characters.
std::vector<uint8_t> textBand(int column, int firstRow, int lastRow, int columns)
{
    const int x = column * columnUnits / unitsPerPixel;
    const int top = (600 - rowUnits * firstRow) / unitsPerPixel;
    const int bottom = (584 - rowUnits * lastRow) / unitsPerPixel;
    const int bandWidth = std::min(width - x, columns * columnUnits / unitsPerPixel);
    return readBackBufferRGB(x, bottom, bandWidth, top - bottom);
}

bool isBlack(const std::vector<uint8_t>& pixels)
{
    return std::all_of(pixels.begin(), pixels.end(), [](uint8_t value) { return value == 0; });
}

// A text as it reads at its place in the overlay.
struct ExpectedText {
    int column;
    int row;
    const char* text;
    int glyphSet;
};

class OverlayTest : public SceneTest {
protected:
    // The frame's text at the place where `expected` should stand, and the
    // same text printed alone there by the scene's font over black.
    void expectText(const ExpectedText& expected)
    {
        // The text's columns and one more for its last glyph, which reaches
        // past its pen advance, and no further: the next text may follow.
        const int columns = static_cast<int>(std::strlen(expected.text)) + 1;
        const std::vector<uint8_t> drawn = textBand(expected.column, expected.row, expected.row, columns);
        glClear(GL_COLOR_BUFFER_BIT);
        scene->setupOverlay();
        glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
        scene->font->beginText();
        scene->font->printText(expected.column, expected.row, expected.text, expected.glyphSet);
        scene->font->endText();
        EXPECT_FALSE(isBlack(drawn)) << expected.text;
        EXPECT_TRUE(drawn == textBand(expected.column, expected.row, expected.row, columns))
            << "row " << expected.row << " column " << expected.column << " should read \"" << expected.text << '"';
    }

    // The first frame of a scene, short enough for the meter to show
    // nothing yet and for the blur texture not to update.
    void firstFrame()
    {
        buildScene();
        frame(1.0 / 64.0);
    }
};

TEST_F(OverlayTest, ModeZeroShowsTheStartValues)
{
    firstFrame();
    for (const ExpectedText& text : {ExpectedText{0, 0, "0.", 0}, ExpectedText{10, 0, "25.", 0},
                                     ExpectedText{20, 0, "0.8", 0}, ExpectedText{0, 1, "0. ms", 0},
                                     ExpectedText{0, 2, "256", 0}, ExpectedText{40, 0, "rendering to texture", 1}}) {
        firstFrame();
        expectText(text);
    }
}

TEST_F(OverlayTest, MultiPassShowsThePassCountAndNothingBelow)
{
    blurState.mode = BlurMode::MultiPass;
    firstFrame();
    EXPECT_TRUE(isBlack(textBand(0, 1, 2, 40))) << "rows 1 and 2 blank";
    expectText({20, 0, "10", 0});
    firstFrame();
    expectText({40, 0, "more-times rendering", 1});
}

TEST_F(OverlayTest, FiguresFollowTheState)
{
    blurState.mode = BlurMode::TextureWithModel;
    blurState.textureSize = 1024;
    blurState.copyTime = 0.0123f;
    blurState.alpha = 1.0f;
    for (const ExpectedText& text :
         {ExpectedText{0, 2, "1024 x 512", 0}, ExpectedText{0, 1, "12.3 ms", 0}, ExpectedText{20, 0, "1.", 0},
          ExpectedText{40, 0, "rendering to texture 2", 1}}) {
        firstFrame();
        expectText(text);
    }
}

TEST_F(OverlayTest, ControlLSwitchesTheLabelInTheSameFrame)
{
    buildScene();
    keyTable[vk::Control] = true;
    keyTable[vk::letter('L')] = true;
    frame(1.0 / 64.0);
    expectText({40, 0, "kreslenie do textury", 1});
    blurState.mode = BlurMode::MultiPass;
    frame(1.0 / 64.0);
    expectText({40, 0, "viacnasobne kreslenie", 1});
}

TEST_F(OverlayTest, GlyphsStayFilledInWireframe)
{
    keyTable[vk::letter('H')] = true;
    for (const ExpectedText& text : {ExpectedText{0, 2, "256", 0}, ExpectedText{15, 31, "H - help", 1}}) {
        buildScene();
        keyTable[vk::letter('P')] = true;
        frame(1.0 / 64.0);
        ASSERT_TRUE(scene->wireframe);
        expectText(text);
    }
}

TEST_F(OverlayTest, HelpShowsItsLinesInEitherLanguage)
{
    keyTable[vk::letter('H')] = true;
    for (const ExpectedText& text : {ExpectedText{15, 3, "Program: Ghosttrail", 0}, ExpectedText{10, 5, "Controls:", 0},
                                     ExpectedText{15, 6, "space - change way to create blur", 1},
                                     ExpectedText{15, 25, "WS, AD, XE - rotate object in axis x, y, z", 1},
                                     ExpectedText{15, 31, "H - help", 1}}) {
        firstFrame();
        expectText(text);
    }
    settings.english = false;
    for (const ExpectedText& text :
         {ExpectedText{10, 5, "Pouzivane klavesy:", 0}, ExpectedText{15, 22, "L - zapne/vypne svetlo", 1},
          ExpectedText{15, 26, "W a zaroven S - stop rotacia x, podobne aj pre osi y,z", 1}}) {
        firstFrame();
        expectText(text);
    }
}

// The second set's rows, drawn by stand-ins that take 12.5 ms of the clock.
class SecondSetOverlayTest : public OverlayTest {
protected:
    void SetUp() override
    {
        OverlayTest::SetUp();
        resetFakes(clocks, ticksPerSecond);
        fakes.workSeconds = 0.0125;
    }

    // A new scene's first frame with the technique of the table at `index`.
    void techniqueFrame(int index)
    {
        buildScene();
        scene->secondSetTable = fakeTable;
        secondSet.active = true;
        secondSet.technique = index;
        frame(1.0 / 64.0);
    }

    void expectEach(int index, std::initializer_list<ExpectedText> texts)
    {
        for (const ExpectedText& text : texts) {
            techniqueFrame(index);
            expectText(text);
        }
    }
};

TEST_F(SecondSetOverlayTest, RowsNameTheTechniqueAndShowWhatTheUserSets)
{
    expectEach(0, {{40, 0, "fake float sum", 1}, {0, 1, "exposure 33.33 ms", 0}, {20, 1, "renderings 4", 0},
                   {0, 2, "GPU 12.5 ms", 0}});
    expectEach(1, {{40, 0, "fake velocity blur", 1}, {20, 1, "taps 15, tiles 20 px", 0}});
    techniqueFrame(2);
    EXPECT_TRUE(isBlack(textBand(20, 1, 1, 30))) << "frame history has no setting but the exposure";
    EXPECT_TRUE(isBlack(textBand(10, 0, 0, 29))) << "no blur rate and no blend factor";
    settings.english = false;
    secondSet.controls.exposure = 0.5;
    expectEach(1, {{40, 0, "falosne rozmazanie", 1}, {0, 1, "expozicia 500. ms", 0},
                   {20, 1, "vzorky 15, dlazdice 20 px", 0}});
}

TEST_F(SecondSetOverlayTest, WhatTheContextLacksShowsInEitherLanguage)
{
    fakes.lacks = "framebuffer objects (OpenGL 3.0 or GL_ARB_framebuffer_object)";
    expectEach(0, {{0, 1, "not available, the GL lacks:", 0},
                   {0, 2, "framebuffer objects (OpenGL 3.0 or GL_ARB_framebuffer_object)", 0}});
    settings.english = false;
    expectEach(0, {{0, 1, "nedostupne, GL nema:", 0},
                   {0, 2, "objekty framebuffer (OpenGL 3.0 alebo GL_ARB_framebuffer_object)", 0},
                   {40, 0, "falosny sucet", 1}});
    // A reason without a twin stands as it is.
    fakes.lacks = "something else";
    expectEach(0, {{0, 2, "something else", 0}});
}

TEST_F(SecondSetOverlayTest, HelpHasAPageOfItsOwn)
{
    // Over black, as the text alone is drawn.
    fakes.drawAge = -1.0;
    keyTable[vk::letter('H')] = true;
    expectEach(0, {{15, 6, "B - next technique of the second set", 1}, {15, 9, "J - shorter exposure", 1},
                   {15, 22, "L - on/off lighting", 1}, {15, 31, "H - help", 1}});
    techniqueFrame(0);
    EXPECT_TRUE(isBlack(textBand(15, 23, 23, 30))) << "no T in the second set";
    settings.english = false;
    expectEach(0, {{15, 14, "O - vacsie dlazdice rozmazania podla rychlosti", 1}});
    // The seed's page names B in a row of its own.
    secondSet = SecondSet{};
    settings.english = true;
    firstFrame();
    expectText({15, 7, "B - the second set: blur as a camera makes it", 1});
}

class HelpTest : public SceneTest {
protected:
    // A pixel of the face on row 14 of the help screen, which has no text.
    static Pixel underThePanel() { return pixelAt(width / 2, (584 - 14 * rowUnits + rowUnits / 2) / unitsPerPixel); }

    // Mode 2 draws the face in every frame, lit, at full brightness.
    void SetUp() override
    {
        SceneTest::SetUp();
        blurState.mode = BlurMode::MultiPass;
        blurState.speedZ = 0.0f;
    }
};

TEST_F(HelpTest, PanelDarkensThePictureToFortyPercent)
{
    buildScene();
    frame(0.05);
    const Pixel bright = underThePanel();
    ASSERT_TRUE(near(bright, faceColour, 1));
    keyTable[vk::letter('H')] = true;
    frame(0.05);
    EXPECT_TRUE(nearScaled(underThePanel(), 0.4, 1));
    EXPECT_TRUE(keyTable[vk::letter('H')]) << "H is held, never cleared";
}

} // namespace
