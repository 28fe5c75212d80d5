#include "app/main_loop.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/virtual_keys.h"
#include "tests/app/app_fixture.h"

namespace {

// What the shell looked like each time it built a scene.
struct SceneBuild {
    bool fullscreen;
    int clientWidth;
    int clientHeight;
    int settingsWidth;
    bool keyHeld;
};

std::vector<SceneBuild> builds;
int framesDrawn = 0;

class RecordingScene final : public SceneBase {
public:
    void drawFrame() override { ++framesDrawn; }
    void resize(int, int) override {}
};

std::unique_ptr<SceneBase> recordingScene()
{
    int width = 0;
    int height = 0;
    getClientSize(renderWindow.window, width, height);
    builds.push_back({settings.fullscreen, width, height, settings.width, keyTable[vk::letter('W')]});
    return std::make_unique<RecordingScene>();
}

WindowMessage key(MessageKind kind, int code) { return {kind, code, 0, 0}; }

// Runs the program in a working folder of its own with the given settings.
class MainLoopTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        builds.clear();
        framesDrawn = 0;
        makeScene = recordingScene;
        savedPath = std::filesystem::current_path();
        folder = std::filesystem::temp_directory_path() /
                 ("ghosttrail-loop-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::create_directories(folder / "data");
        std::filesystem::current_path(folder);
    }

    void TearDown() override
    {
        std::filesystem::current_path(savedPath);
        std::filesystem::remove_all(folder);
        ShellTest::TearDown();
    }

    void writeSettings(const char* text) { std::ofstream("data/init.txt") << text; }

    std::filesystem::path savedPath;
    std::filesystem::path folder;
};

TEST_F(MainLoopTest, EscapeEndsWithZeroWithoutPresentingThatFrame)
{
    writeSettings("width=320\nheight=240\nfullscreen=no\n");
    script.messages = {key(MessageKind::KeyDown, vk::Escape)};
    EXPECT_EQ(runProgram(), 0);
    EXPECT_EQ(framesDrawn, 1);
    EXPECT_EQ(script.presentedFrames, 0);
    EXPECT_TRUE(script.messageBoxes.empty());
}

TEST_F(MainLoopTest, CloseButtonEndsWithZero)
{
    writeSettings("width=320\nheight=240\nfullscreen=no\n");
    script.messages = {endOfBatch(), endOfBatch(), {MessageKind::Close, 0, 0, 0}};
    EXPECT_EQ(runProgram(), 0);
    EXPECT_EQ(framesDrawn, 2);
    EXPECT_EQ(script.presentedFrames, 2);
}

TEST_F(MainLoopTest, MinimisedWindowPresentsWithoutDrawing)
{
    writeSettings("width=320\nheight=240\nfullscreen=no\n");
    script.messages = {{MessageKind::Activate, 1, 0, 0}, endOfBatch(), endOfBatch(),
                       {MessageKind::Activate, 0, 0, 0}, endOfBatch(), {MessageKind::Close, 0, 0, 0}};
    EXPECT_EQ(runProgram(), 0);
    EXPECT_EQ(framesDrawn, 1);
    EXPECT_EQ(script.presentedFrames, 3);
}

TEST_F(MainLoopTest, MissingSettingsAskAboutFullscreen)
{
    script.answers = {MessageAnswer::No};
    script.messages = {key(MessageKind::KeyDown, vk::Escape)};
    EXPECT_EQ(runProgram(), 0);
    ASSERT_EQ(script.messageBoxes.size(), 1u);
    EXPECT_EQ(script.messageBoxes[0], (RecordedMessageBox{"Would You Like To Run In Fullscreen Mode?",
                                                          "Start FullScreen?", MessageButtons::YesNo,
                                                          MessageIcon::Question}));
    ASSERT_EQ(builds.size(), 1u);
    EXPECT_FALSE(builds[0].fullscreen);
    EXPECT_EQ(builds[0].clientWidth, 800);
    EXPECT_EQ(builds[0].clientHeight, 600);
}

TEST_F(MainLoopTest, SlovakQuestionWhenAskedInSlovak)
{
    writeSettings("fullscreen=maybe\nlanguage=1\nwidth=320\nheight=240\n");
    script.answers = {MessageAnswer::No};
    script.messages = {key(MessageKind::KeyDown, vk::Escape)};
    EXPECT_EQ(runProgram(), 0);
    ASSERT_FALSE(script.messageBoxes.empty());
    EXPECT_EQ(script.messageBoxes[0], (RecordedMessageBox{"Cela obrazovka?",
                                                          "Nastavenie obrazovky (pocas behu pomocou F1)",
                                                          MessageButtons::YesNo, MessageIcon::Question}));
}

TEST_F(MainLoopTest, FailedOpeningEndsWithZero)
{
    writeSettings("width=100000\nheight=100000\nfullscreen=no\n");
    EXPECT_EQ(runProgram(), 0);
    ASSERT_EQ(script.messageBoxes.size(), 1u);
    EXPECT_EQ(script.messageBoxes[0].text, "Chyba pri tvorbe okna.");
    EXPECT_TRUE(builds.empty());
}

TEST_F(MainLoopTest, F1TwiceFlipsFullscreenAndBackKeepingSettingsAndKeys)
{
    // The Xvfb screen of the test run is 1280 x 1024, so that mode exists.
    writeSettings("width=1280\nheight=1024\nfullscreen=no\ncolorbit=24\n");
    script.messages = {key(MessageKind::KeyDown, vk::letter('W')),
                       key(MessageKind::KeyDown, vk::F1),
                       endOfBatch(),
                       key(MessageKind::KeyDown, vk::F1),
                       endOfBatch(),
                       key(MessageKind::KeyDown, vk::Escape)};
    EXPECT_EQ(runProgram(), 0);
    EXPECT_TRUE(script.messageBoxes.empty()) << ::testing::PrintToString(script.messageBoxes);
    ASSERT_EQ(builds.size(), 3u);
    EXPECT_FALSE(builds[0].fullscreen);
    EXPECT_TRUE(builds[1].fullscreen);
    EXPECT_FALSE(builds[2].fullscreen);
    for (const SceneBuild& build : builds) {
        EXPECT_EQ(build.clientWidth, 1280);
        EXPECT_EQ(build.clientHeight, 1024);
        EXPECT_EQ(build.settingsWidth, 1280);
    }
    // W went down after the first window opened and was never released.
    EXPECT_TRUE(builds[1].keyHeld);
    EXPECT_TRUE(builds[2].keyHeld);
    EXPECT_FALSE(keyTable[vk::F1]);
    EXPECT_EQ(framesDrawn, 3);
}

TEST_F(MainLoopTest, F1WhenFullscreenIsRefusedAsksAndGoesOnWindowed)
{
    writeSettings("width=320\nheight=240\nfullscreen=no\n");
    script.answers = {MessageAnswer::Yes};
    script.messages = {key(MessageKind::KeyDown, vk::F1), endOfBatch(), key(MessageKind::KeyDown, vk::Escape)};
    EXPECT_EQ(runProgram(), 0);
    ASSERT_EQ(builds.size(), 2u);
    EXPECT_FALSE(builds[1].fullscreen);
    ASSERT_EQ(script.messageBoxes.size(), 2u);
    EXPECT_EQ(script.messageBoxes[0].text, "The graphics mode is not supported.");
}

} // namespace
