#include "app/main_loop.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "platform/virtual_keys.h"
#include "tests/app/app_fixture.h"
#include "tests/common/private_screen.h"
#include "tests/common/scratch_folder.h"

namespace {

WindowMessage key(MessageKind kind, int code) { return {kind, code, 0, 0}; }

// Runs the whole program, scene included, in a working folder of its own
// with a copy of the shipped data and the given settings. The camera reads
// the pointer once in every frame drawn, so the handed-in pointer counts the
// frames.
class MainLoopTest : public ShellTest {
protected:
    void writeSettings(const char* text) { ScratchFolder::write("data/init.txt", text); }
    int framesDrawn() const { return pointer.reads; }

    ScratchFolder folder;
};

TEST_F(MainLoopTest, EscapeEndsWithZeroWithoutPresentingThatFrame)
{
    writeSettings("width=320\nheight=240\nfullscreen=no\n");
    script.messages = {key(MessageKind::KeyDown, vk::Escape)};
    EXPECT_EQ(runProgram(), 0);
    EXPECT_EQ(framesDrawn(), 1);
    EXPECT_EQ(script.presentedFrames, 0);
    EXPECT_TRUE(script.messageBoxes.empty());
}

TEST_F(MainLoopTest, CloseButtonEndsWithZero)
{
    writeSettings("width=320\nheight=240\nfullscreen=no\n");
    script.messages = {endOfBatch(), endOfBatch(), {MessageKind::Close, 0, 0, 0}};
    EXPECT_EQ(runProgram(), 0);
    EXPECT_EQ(framesDrawn(), 2);
    EXPECT_EQ(script.presentedFrames, 2);
}

TEST_F(MainLoopTest, MinimisedWindowPresentsWithoutDrawing)
{
    writeSettings("width=320\nheight=240\nfullscreen=no\n");
    script.messages = {{MessageKind::Activate, 1, 0, 0}, endOfBatch(), endOfBatch(),
                       {MessageKind::Activate, 0, 0, 0}, endOfBatch(), {MessageKind::Close, 0, 0, 0}};
    EXPECT_EQ(runProgram(), 0);
    EXPECT_EQ(framesDrawn(), 1);
    EXPECT_EQ(script.presentedFrames, 3);
}

TEST_F(MainLoopTest, TapsShorterThanAFrameAreSeenByTheNextFrame)
{
    writeSettings("width=320\nheight=240\nfullscreen=no\n");
    // Each present records whether the frame just drawn saw W and S down,
    // and the blur mode it left.
    std::string seen;
    script.onPresent = [&] {
        seen += keyTable[vk::letter('W')] ? 'W' : '-';
        seen += keyTable[vk::letter('S')] ? 'S' : '-';
        seen += std::to_string(static_cast<int>(blurState.mode)) + ' ';
    };
    script.messages = {
        // Space down and up before a frame: that frame still switches the mode.
        key(MessageKind::KeyDown, vk::Space), key(MessageKind::KeyUp, vk::Space), endOfBatch(),
        // W held across two frames goes up at its key-up, as it always did;
        // S tapped between two frames is seen by one frame only.
        key(MessageKind::KeyDown, vk::letter('W')), endOfBatch(), endOfBatch(),
        key(MessageKind::KeyUp, vk::letter('W')), key(MessageKind::KeyDown, vk::letter('S')),
        key(MessageKind::KeyUp, vk::letter('S')), endOfBatch(), endOfBatch(),
        // Two taps before one frame act twice: the second waits for a frame
        // of its own.
        key(MessageKind::KeyDown, vk::Space), key(MessageKind::KeyUp, vk::Space),
        key(MessageKind::KeyDown, vk::Space), key(MessageKind::KeyUp, vk::Space), endOfBatch(),
        key(MessageKind::KeyDown, vk::Escape), key(MessageKind::KeyUp, vk::Escape)};
    EXPECT_EQ(runProgram(), 0);
    EXPECT_EQ(seen, "--1 W-1 W-1 -S1 --1 --2 --0 ");
    EXPECT_EQ(framesDrawn(), 8);
    EXPECT_EQ(script.presentedFrames, 7);
}

// A chord whose keys go down and up between frames, in the gaps before the
// frames that follow, and what each frame saw: the held keys among
// Control, Shift and the rotation keys, and whether it switched the language
// or the lighting.
struct Chord {
    std::string name;
    std::vector<std::vector<WindowMessage>> gaps;
    std::vector<std::string> frames;
};

std::ostream& operator<<(std::ostream& out, const Chord& chord) { return out << chord.name; }

WindowMessage down(int code) { return key(MessageKind::KeyDown, code); }
WindowMessage up(int code) { return key(MessageKind::KeyUp, code); }

constexpr int L = vk::letter('L');

std::vector<Chord> chords()
{
    std::vector<Chord> table = {
        {"ControlSeenThenLTappedAsControlGoesUp", {{down(vk::Control)}, {down(L), up(L), up(vk::Control)}},
         {"Control", "Control language"}},
        {"ControlSeenThenLTappedAcrossControlsRelease", {{down(vk::Control)}, {down(L), up(vk::Control), up(L)}},
         {"Control", "Control language"}},
        {"ControlAndLTappedInOneGap", {{down(vk::Control), down(L), up(L), up(vk::Control)}}, {"Control language"}},
        {"ControlAndLTappedInOneGapControlUpFirst", {{down(vk::Control), down(L), up(vk::Control), up(L)}},
         {"Control language"}},
        {"ControlLetGoBeforeLWentDown", {{down(vk::Control)}, {up(vk::Control), down(L), up(L)}},
         {"Control", "- lighting"}},
        {"ControlTappedThenLTappedInOneGap", {{down(vk::Control), up(vk::Control), down(L), up(L)}},
         {"Control", "- lighting"}},
        {"LoneL", {{down(L), up(L)}}, {"- lighting"}},
    };
    for (const char letter : {'W', 'S', 'A', 'D', 'X', 'E'}) {
        const int code = vk::letter(letter);
        const std::string both = std::string("Shift+") + letter;
        table.push_back({std::string("ShiftSeenThen") + letter + "TappedAsShiftGoesUp",
                         {{down(vk::Shift)}, {down(code), up(vk::Shift), up(code)}},
                         {"Shift", both}});
        table.push_back({std::string("ShiftAnd") + letter + "TappedInOneGap",
                         {{down(vk::Shift), down(code), up(code), up(vk::Shift)}}, {both}});
    }
    // After the chord a frame with nothing held, then Escape.
    for (Chord& chord : table) {
        chord.gaps.push_back({});
        chord.frames.push_back("-");
    }
    return table;
}

class ChordTest : public MainLoopTest, public ::testing::WithParamInterface<Chord> {};

TEST_P(ChordTest, EachFrameSeesTheTappedKeysWithThoseHeldWhenTheyWentDown)
{
    writeSettings("width=320\nheight=240\nfullscreen=no\n");
    std::vector<std::string> frames;
    bool english = settings.english;
    bool lighting = true;
    script.onPresent = [&] {
        std::string held;
        for (const auto& [code, name] : {std::pair{vk::Control, "Control"}, {vk::Shift, "Shift"},
                                         {vk::letter('W'), "W"}, {vk::letter('S'), "S"}, {vk::letter('A'), "A"},
                                         {vk::letter('D'), "D"}, {vk::letter('X'), "X"}, {vk::letter('E'), "E"}})
            if (keyTable[code])
                held += (held.empty() ? "" : "+") + std::string(name);
        std::string frame = held.empty() ? "-" : held;
        if (settings.english != english)
            frame += " language";
        if (scene->lighting != lighting)
            frame += " lighting";
        english = settings.english;
        lighting = scene->lighting;
        frames.push_back(frame);
    };
    for (const std::vector<WindowMessage>& gap : GetParam().gaps) {
        script.messages.insert(script.messages.end(), gap.begin(), gap.end());
        script.messages.push_back(endOfBatch());
    }
    script.messages.push_back(down(vk::Escape));
    EXPECT_EQ(runProgram(), 0);
    EXPECT_EQ(frames, GetParam().frames);
}

INSTANTIATE_TEST_SUITE_P(Chords, ChordTest, ::testing::ValuesIn(chords()),
                         [](const ::testing::TestParamInfo<Chord>& chord) { return chord.param.name; });

TEST_F(MainLoopTest, MissingSettingsAskAboutFullscreen)
{
    ScratchFolder::remove("data/init.txt");
    script.answers = {MessageAnswer::No};
    script.messages = {key(MessageKind::KeyDown, vk::Escape)};
    EXPECT_EQ(runProgram(), 0);
    ASSERT_EQ(script.messageBoxes.size(), 1u);
    EXPECT_EQ(script.messageBoxes[0], (RecordedMessageBox{"Would You Like To Run In Fullscreen Mode?",
                                                          "Start FullScreen?", MessageButtons::YesNo,
                                                          MessageIcon::Question}));
    ASSERT_EQ(script.createdWindows.size(), 1u);
    EXPECT_FALSE(script.createdWindows[0].fullscreen);
    EXPECT_EQ(script.createdWindows[0].width, 800);
    EXPECT_EQ(script.createdWindows[0].height, 600);
}

// The answer decides, whatever the file said before it asked. The display
// is scripted to refuse every mode, so a fullscreen start shows as the mode's
// refusal and the question whether to go on in a window.
TEST_F(MainLoopTest, TheAnswerToTheQuestionDecidesFullscreen)
{
    struct Case {
        const char* settings;
        MessageAnswer answer;
        bool fullscreen;
    };
    const Case cases[] = {
        {"fullscreen=no\nfullscreen=maybe\n", MessageAnswer::Yes, true},
        {"fullscreen=maybe\nfullscreen=no\n", MessageAnswer::Yes, true},
        {"fullscreen=yes\nfullscreen=maybe\n", MessageAnswer::No, false},
        {"fullscreen=maybe\n", MessageAnswer::Yes, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.settings);
        resetProgramRecords();
        script = PlatformScript{};
        script.displayChange = DisplayChange::BadMode;
        writeSettings(c.settings);
        script.answers = {c.answer, MessageAnswer::Yes};
        script.messages = {key(MessageKind::KeyDown, vk::Escape)};
        EXPECT_EQ(runProgram(), 0);
        std::vector<std::string> texts;
        for (const RecordedMessageBox& box : script.messageBoxes)
            texts.push_back(box.text);
        const std::string question = "Would You Like To Run In Fullscreen Mode?";
        const std::vector<std::string> fullscreenStart{
            question, "The graphics mode is not supported.",
            "Chyba pri inicializacii grafickeho rezimu. Chcete pokracovat v okne?"};
        EXPECT_EQ(texts, c.fullscreen ? fullscreenStart : std::vector<std::string>{question});
        ASSERT_EQ(script.createdWindows.size(), 1u);
        EXPECT_FALSE(script.createdWindows[0].fullscreen);
    }
}

TEST_F(MainLoopTest, UnshownFullscreenQuestionRunsInAWindow)
{
    ScratchFolder::remove("data/init.txt");
    script.messageBoxesCannotBeShown = true;
    script.messages = {key(MessageKind::KeyDown, vk::Escape)};
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(runProgram(), 0);
    const std::string written = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(written.find("Would You Like To Run In Fullscreen Mode?"), std::string::npos) << written;
    ASSERT_EQ(script.createdWindows.size(), 1u);
    EXPECT_FALSE(script.createdWindows[0].fullscreen);
    EXPECT_EQ(framesDrawn(), 1);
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
    EXPECT_TRUE(script.createdWindows.empty());
}

TEST_F(MainLoopTest, F1TwiceFlipsFullscreenAndBackKeepingSettingsAndKeys)
{
    ASSERT_TRUE(onPrivateScreen());
    // The Xvfb screen of the test run is 1280 x 1024, so that mode exists.
    // Windows counts its 24 colour bits as 32 bits per pixel.
#ifdef _WIN32
    const char* const screenBits = "32";
#else
    const char* const screenBits = "24";
#endif
    writeSettings((std::string("width=1280\nheight=1024\nfullscreen=no\ncolorbit=") + screenBits + "\n").c_str());
    script.messages = {key(MessageKind::KeyDown, vk::letter('W')),
                       key(MessageKind::KeyDown, vk::F1),
                       endOfBatch(),
                       key(MessageKind::KeyDown, vk::F1),
                       endOfBatch(),
                       key(MessageKind::KeyDown, vk::Escape)};
    EXPECT_EQ(runProgram(), 0);
    EXPECT_TRUE(script.messageBoxes.empty()) << ::testing::PrintToString(script.messageBoxes);
    ASSERT_EQ(script.createdWindows.size(), 3u);
    EXPECT_FALSE(script.createdWindows[0].fullscreen);
    EXPECT_TRUE(script.createdWindows[1].fullscreen);
    EXPECT_FALSE(script.createdWindows[2].fullscreen);
    for (const CreatedWindow& window : script.createdWindows) {
        EXPECT_EQ(window.width, 1280);
        EXPECT_EQ(window.height, 1024);
    }
    EXPECT_EQ(settings.width, 1280);
    // W went down after the first window opened and was never released: the
    // key table outlives the windows, and W slowed the X axis in each scene's
    // first frame (30 / 200 degrees per second each).
    EXPECT_TRUE(keyTable[vk::letter('W')]);
    EXPECT_FLOAT_EQ(blurState.speedX, -3 * 0.15f);
    EXPECT_FALSE(keyTable[vk::F1]);
    EXPECT_EQ(framesDrawn(), 3);
}

TEST_F(MainLoopTest, F1WhenFullscreenIsRefusedAsksAndGoesOnWindowed)
{
    ASSERT_TRUE(onPrivateScreen());
    writeSettings("width=320\nheight=240\nfullscreen=no\n");
    script.answers = {MessageAnswer::Yes};
    script.messages = {key(MessageKind::KeyDown, vk::F1), endOfBatch(), key(MessageKind::KeyDown, vk::Escape)};
    EXPECT_EQ(runProgram(), 0);
    ASSERT_EQ(script.createdWindows.size(), 2u);
    EXPECT_FALSE(script.createdWindows[1].fullscreen);
    ASSERT_EQ(script.messageBoxes.size(), 2u);
    EXPECT_EQ(script.messageBoxes[0].text, "The graphics mode is not supported.");
}

} // namespace
