/*
 * Tests a scene's life as a whole: what building it sets up, how it fails when data files are
 * missing or unusable, how it follows window sizes, and what survives a rebuild. The tests build
 * scenes through the fixture, or directly where the build is expected to fail, then read the
 * scene's fields, GL state and pixels. What the user chose for the blur lives in the global
 * blurState and outlasts a scene; rates, lighting, wireframe and the blur texture belong to the
 * scene and start again with it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <vector>
#ifndef _WIN32
#include <sys/stat.h>
#endif

#include "platform/virtual_keys.h"
#include "tests/common/hang_watchdog.h"
#include "tests/scene/scene_fixture.h"

namespace {

GLint integerState(GLenum name)
{
    GLint value = 0;
    glGetIntegerv(name, &value);
    return value;
}

TEST_F(SceneTest, BuildsWithTheStartValuesAndTheFixedState)
{
    buildScene();
    EXPECT_EQ(scene->fps, 200.0f);
    EXPECT_EQ(scene->blurFps, 25.0f);
    EXPECT_EQ(scene->shownFps, 0.0f);
    EXPECT_TRUE(scene->lighting);
    EXPECT_FALSE(scene->wireframe);
    // Windowed: the first size is the window's client size.
    EXPECT_EQ(scene->viewportWidth, width);
    EXPECT_EQ(scene->viewportHeight, height);

    // The placeholder: one black texel.
    EXPECT_EQ(scene->blurTextureSize, 1);
    // Asks GL for the size of the texture itself, so the scene's own figure is not taken on trust.
    EXPECT_EQ(boundTextureLevel0(GL_TEXTURE_WIDTH), 1);
    EXPECT_TRUE(near(blurTextureCentre(), Pixel{}, 0));

    EXPECT_EQ(integerState(GL_DEPTH_FUNC), GL_LEQUAL);
    EXPECT_TRUE(glIsEnabled(GL_LIGHT0));
    EXPECT_FALSE(glIsEnabled(GL_LIGHTING)) << "each frame switches it on";
    GLfloat position[4] = {};
    glGetLightfv(GL_LIGHT0, GL_POSITION, position);
    EXPECT_EQ(position[2], 1.0f) << "along the view, given under the identity";
    GLfloat shininess = 0.0f;
    glGetMaterialfv(GL_FRONT, GL_SHININESS, &shininess);
    EXPECT_EQ(shininess, 128.0f);
}

TEST_F(SceneTest, FullscreenTakesTheConfiguredSizeWithoutAskingTheWindow)
{
    settings.fullscreen = true;
    // Unlike the window's 400 x 300, so the result shows which of the two sizes was used.
    settings.width = 640;
    settings.height = 480;
    buildScene();
    EXPECT_EQ(scene->viewportWidth, 640);
    EXPECT_EQ(scene->viewportHeight, 480);
}

TEST_F(SceneTest, WithoutTheFontPictureTheCameraAndModelAreStillBuilt)
{
    ScratchFolder::remove("data/font.bmp");
    // Built directly, because buildScene asserts that the error flag is clear.
    scene = std::make_unique<Scene>();
    EXPECT_TRUE(errorFlag);
    EXPECT_NE(scene->camera, nullptr);
    EXPECT_NE(scene->model, nullptr);
    EXPECT_EQ(scene->viewportWidth, 0) << "the fixed state was not set";
    // Taken just before destruction, so the difference of 1 comes from the destructor alone.
    const int shownBefore = pointer.shownCount;
    scene.reset();
    EXPECT_EQ(pointer.shownCount, shownBefore + 1) << "destruction shows the pointer";
}

enum class NotAFile { Folder, Fifo, LinkToDevZero };

// The message boxes, as text and caption, and the error flag that building
// a scene leaves.
struct BuildOutcome {
    std::vector<std::string> boxes;
    bool failed = false;
    // Compares boxes and flag together: the same messages with a different end are not equal.
    bool operator==(const BuildOutcome&) const = default;
};

void PrintTo(const BuildOutcome& outcome, std::ostream* out)
{
    *out << (outcome.failed ? "failed" : "built");
    for (const std::string& box : outcome.boxes)
        *out << ", " << box;
}

// A data file that is a folder, a FIFO without a writer or a link to an
// endless device is taken for a missing one: the same boxes, the same end,
// and no wait.
TEST_F(SceneTest, DataFilesThatAreNoFilesCountAsMissing)
{
    std::vector<NotAFile> kinds{NotAFile::Folder};
#ifndef _WIN32
    // Opening a FIFO to read waits for a writer, and /dev/zero never reaches an end, so a plain
    // read of either could hang.
    kinds.push_back(NotAFile::Fifo);
    kinds.push_back(NotAFile::LinkToDevZero);
#endif
    const auto build = [this](const std::string& what) {
        // The script keeps collecting boxes and errorFlag is global, so both are cleared or the
        // previous build would show in this outcome.
        script.messageBoxes.clear();
        errorFlag = false;
        {
            // The inner block ends the watch as soon as the constructor returns.
            const HangWatchdog watchdog("building the scene with " + what);
            scene = std::make_unique<Scene>();
        }
        BuildOutcome outcome;
        outcome.failed = errorFlag;
        for (const RecordedMessageBox& box : script.messageBoxes)
            outcome.boxes.push_back(box.text + " | " + box.caption);
        // The outcome already holds its own copy of the boxes and flag, so the scene can go before
        // the next build.
        scene.reset();
        return outcome;
    };
    for (const char* path : {"data/font.bmp", "data/6kriz.dxf", "data/FACE.BMP"}) {
        const std::string saved = path + std::string(".saved");
        // Moved aside rather than deleted: this frees the path for the replacements and lets the
        // file come back afterwards.
        std::filesystem::rename(path, saved);
        // The build with nothing at the path sets the outcome that each kind below has to match.
        const BuildOutcome missing = build(std::string("no ") + path);
        for (const NotAFile kind : kinds) {
            const char* what = kind == NotAFile::Folder ? "a folder" : kind == NotAFile::Fifo ? "a FIFO" : "/dev/zero";
            SCOPED_TRACE(std::string(what) + " as " + path);
            switch (kind) {
            case NotAFile::Folder:
                std::filesystem::create_directory(path);
                break;
#ifndef _WIN32
            case NotAFile::Fifo:
                ASSERT_EQ(mkfifo(path, 0600), 0);
                break;
            case NotAFile::LinkToDevZero:
                std::filesystem::create_symlink("/dev/zero", path);
                break;
#else
            default:
                break;
#endif
            }
            EXPECT_EQ(build(std::string(what) + " as " + path), missing);
            // Removes the empty folder, the FIFO or the link itself, not what the link points to,
            // and leaves the path free for the next kind.
            std::filesystem::remove(path);
        }
        // Put back so that the next round lacks only its own file.
        std::filesystem::rename(saved, path);
    }
}

TEST_F(SceneTest, ZeroHeightKeepsAViewportOfOneRowAndAFiniteProjection)
{
    buildScene();
    scene->resize(width, 0);
    // The scene keeps the true height of 0; only the GL viewport is raised to 1.
    EXPECT_EQ(scene->viewportHeight, 0);
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], width);
    EXPECT_EQ(viewport[3], 1);
    scene->setPerspective();
    // An aspect of 400 / 0 would put infinities or NaNs into this matrix.
    GLfloat projection[16] = {};
    glGetFloatv(GL_PROJECTION_MATRIX, projection);
    for (GLfloat entry : projection)
        EXPECT_TRUE(std::isfinite(entry));
}

TEST_F(SceneTest, ResizedWindowKeepsTheTextSpaceAndChangesTheAspect)
{
    buildScene();
    scene->resize(200, 400);
    GLfloat projection[16] = {};
    glGetFloatv(GL_PROJECTION_MATRIX, projection);
    // 2 / 400 = 0.005, where the new window width would give 2 / 200 = 0.01.
    EXPECT_FLOAT_EQ(projection[0], 2.0f / width) << "text space over the configured width";
    EXPECT_FLOAT_EQ(projection[5], 2.0f / height);
    scene->setPerspective();
    glGetFloatv(GL_PROJECTION_MATRIX, projection);
    // In a perspective matrix entry 5 over entry 0 is the aspect, width over height: here 0.5.
    EXPECT_FLOAT_EQ(projection[5] / projection[0], 200.0f / 400.0f);
}

TEST_F(SceneTest, EveryTechniqueDrawsOverTheResizedClientArea)
{
    buildScene();
    // Smaller and larger than configured; the texture modes update in every
    // frame of 0.05 s at the blur rate of 25, and the multi-pass mode follows.
    const int sizes[][2] = {{width / 2, height / 2}, {width * 3 / 2, height * 2}};
    for (const auto& [clientWidth, clientHeight] : sizes) {
        scene->resize(clientWidth, clientHeight);
        for (BlurMode mode : {BlurMode::Texture, BlurMode::TextureWithModel, BlurMode::MultiPass}) {
            SCOPED_TRACE(::testing::Message() << clientWidth << " x " << clientHeight << ", mode "
                                              << static_cast<int>(mode));
            blurState.mode = mode;
            frame(0.05);
            GLint viewport[4] = {};
            // Read after the frame, so a mode that draws at the texture's size must have put the
            // full viewport back.
            glGetIntegerv(GL_VIEWPORT, viewport);
            EXPECT_EQ(viewport[0], 0);
            EXPECT_EQ(viewport[1], 0);
            EXPECT_EQ(viewport[2], clientWidth);
            EXPECT_EQ(viewport[3], clientHeight);
        }
    }
}

TEST_F(SceneTest, PlaceholderAddsNothingBeforeTheFirstUpdate)
{
    buildScene();
    // At rate 0 the blur texture is not updated, so the frame has only the black placeholder to
    // draw.
    scene->blurFps = 0.0f;
    frame(0.05);
    EXPECT_TRUE(near(centre(), Pixel{}, 0));
}

TEST_F(SceneTest, WireframeShowsTheTextureQuadAsOutlinesOnly)
{
    buildScene();
    restUnlit();
    keyTable[vk::letter('P')] = true;
    for (int i = 0; i < 3; ++i)
        frame(0.05);
    // The centre lies away from the quad's edges; a filled quad would show the face's trail there.
    EXPECT_TRUE(near(centre(), Pixel{}, 0));
}

TEST_F(SceneTest, RebuildKeepsTheBlurStateAndStartsTheSceneAfresh)
{
    blurState.mode = BlurMode::TextureWithModel;
    buildScene();
    keyTable[vk::digit(6)] = true;
    keyTable[vk::letter('P')] = true;
    keyTable[vk::letter('L')] = true;
    keyTable[vk::NumpadPlus] = true;
    frame(0.05);
    // Digits are held keys and stay set until released by hand; P, L and keypad plus act once and
    // are cleared by the frame.
    keyTable[vk::digit(6)] = false;
    frame(0.05);
    const BlurState before = blurState;
    // Digit 6 picks 2^6 = 64, and the texture already has that size before the rebuild.
    ASSERT_EQ(scene->blurTextureSize, 64);

    // What F1 does between two frames.
    scene.reset();
    // The old scene is gone by now; without the reset the new one would be built while the old
    // still existed.
    buildScene();
    EXPECT_EQ(blurState.textureSize, 64);
    EXPECT_EQ(blurState.mode, before.mode);
    EXPECT_EQ(blurState.angleZ, before.angleZ);
    EXPECT_EQ(blurState.speedZ, before.speedZ);
    // Back to 25, although keypad plus had raised it to 26.
    EXPECT_EQ(scene->blurFps, 25.0f);
    EXPECT_EQ(scene->fps, 200.0f);
    EXPECT_TRUE(scene->lighting);
    EXPECT_FALSE(scene->wireframe);
    EXPECT_EQ(scene->blurTextureSize, 1);

    // The trail comes back with the first update, at the size chosen before.
    frame(0.05);
    // The 0.05 s frame is longer than 1 / 25 = 0.04 s, so the update is due at once and replaces
    // the placeholder.
    EXPECT_EQ(scene->blurTextureSize, 64);
    EXPECT_EQ(boundTextureLevel0(GL_TEXTURE_WIDTH), 64);
}

} // namespace
