/*
 * Opens and closes the render window through openRenderWindow() and closeRenderWindow() while the
 * fixture's script makes chosen steps fail, supplies answers and records message boxes and created
 * windows. A test prepares the script or breaks a data file, makes the call, then compares the
 * recorded boxes as one ordered list, so an extra, lost or swapped box fails it. A failed opening
 * has to return false and leave neither window nor scene behind. Tests that close by hand drop the
 * scene before the window. Parameterized suites repeat one sequence over tables of failing steps,
 * data files and display mode results.
 */
#include "app/render_window.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/pointer.h"
#include "tests/app/app_fixture.h"
#include "tests/common/private_screen.h"
#include "tests/common/scratch_folder.h"

// Stands outside the unnamed namespace, beside the type it compares, so that argument-dependent
// lookup finds it from inside googletest's templates.
bool operator==(const WindowStepMessage& a, const WindowStepMessage& b)
{
    // A std::string on one side makes == compare characters; two plain char pointers would be
    // compared by address.
    return std::string(a.text) == b.text && std::string(a.caption) == b.caption && a.icon == b.icon;
}

// The icon is not printed, so two messages that differ only in their icon look the same in a
// failure report.
void PrintTo(const WindowStepMessage& m, std::ostream* out) { *out << '"' << m.text << "\" / \"" << m.caption << '"'; }

namespace {

using Boxes = std::vector<RecordedMessageBox>;

// The box for a failed opening step or an unbuildable scene. Its Warning icon sets it apart from
// teardown boxes (Information) and the registration box (Error).
RecordedMessageBox error(const char* text)
{
    return {text, "ERROR", MessageButtons::Ok, MessageIcon::Warning};
}

const RecordedMessageBox continueQuestion{"Chyba pri inicializacii grafickeho rezimu. Chcete pokracovat v okne?",
                                          "Chyba", MessageButtons::YesNo, MessageIcon::Warning};
const RecordedMessageBox programEnds{"Program se uzavrie.", "ERROR", MessageButtons::Ok, MessageIcon::Error};

// Every refusal text shares this caption; only the text depends on the DisplayChange result.
RecordedMessageBox modeError(const char* text)
{
    return {text, "Chyba pri inicializacii grafickeho rezimu", MessageButtons::Ok, MessageIcon::Error};
}

// All three handles must be null, so a teardown that released something but kept its handle does
// not count as closed.
bool windowIsClosed()
{
    return !renderWindow.gl.window && !renderWindow.gl.deviceContext && !renderWindow.gl.context;
}

class RenderWindowTest : public ShellTest {};

TEST_F(RenderWindowTest, OpensWindowOfExactClientSize)
{
    ASSERT_TRUE(openRenderWindow("Ghosttrail", 640, 480, 16, false)) << ::testing::PrintToString(script.messageBoxes);
    EXPECT_TRUE(script.messageBoxes.empty());
    int width = 0;
    int height = 0;
    // The size is asked of the window system, not taken from the settings, so a frame counted into
    // the 640 x 480 would show up here.
    getClientSize(renderWindow.gl.window, width, height);
    EXPECT_EQ(width, 640);
    EXPECT_EQ(height, 480);
    EXPECT_FALSE(settings.fullscreen);
    EXPECT_TRUE(scene != nullptr);
}

// A step of opening or closing that fails, and the message it shows.
struct FailingStep {
    GLWindowStep step;
    const char* message;
};

// Without this googletest would print the struct as raw bytes, the pointer's included.
void PrintTo(const FailingStep& c, std::ostream* out) { *out << c.message; }

class OpeningStepFails : public RenderWindowTest, public ::testing::WithParamInterface<FailingStep> {};

// Lets exactly one step fail, so whatever earlier steps made has to be undone before
// openRenderWindow() returns false.
TEST_P(OpeningStepFails, ClosesThenReportsOnce)
{
    script.failingStep = GetParam().step;
    EXPECT_FALSE(openRenderWindow("Ghosttrail", 320, 240, 16, false));
    // The teardown found only what had been made: no message of its own.
    EXPECT_EQ(script.messageBoxes, Boxes{error(GetParam().message)});
    EXPECT_TRUE(windowIsClosed());
    EXPECT_EQ(scene, nullptr);
}

// RegisterClass is absent because its box carries another icon; it has tests of its own below.
const FailingStep openingSteps[] = {
    {GLWindowStep::CreateWindow, "Chyba pri tvorbe okna."},
    {GLWindowStep::GetDeviceContext, "Nejde vytvorit GL Device Context."},
    {GLWindowStep::ChoosePixelFormat, "Nejde nájst PixelFormat."},
    {GLWindowStep::SetPixelFormat, "Nejde nastavit PixelFormat."},
    {GLWindowStep::CreateContext, "Nejde vytvorit GL Rendering Context."},
    {GLWindowStep::MakeCurrent, "Nejde aktivovat GL Rendering Context."},
};
// These steps belong to closing, so their tests need a window that opened without trouble first.
const FailingStep teardownSteps[] = {
    {GLWindowStep::ReleaseCurrent, "DC a RC chyba."},
    {GLWindowStep::DeleteContext, "Chyba: Delete Rendering Context."},
    {GLWindowStep::ReleaseDeviceContext, "Chyba: Uvolnenia Device Context."},
    {GLWindowStep::DestroyWindow, "Chyba: hWnd."},
    {GLWindowStep::UnregisterClass, "Nejde odregistrovat okno."},
};

// Only the steps this window system has can fail in it; every step's
// message is checked without a window below.
template <size_t count>
std::vector<FailingStep> ofThisWindowSystem(const FailingStep (&steps)[count])
{
    // Keeps the table's order and drops steps glWindowHasStep() denies; a scripted failure of such
    // a step would never be reached and its test would wait for a box that cannot come.
    std::vector<FailingStep> present;
    for (const FailingStep& c : steps)
        if (glWindowHasStep(c.step))
            present.push_back(c);
    return present;
}

INSTANTIATE_TEST_SUITE_P(Steps, OpeningStepFails, ::testing::ValuesIn(ofThisWindowSystem(openingSteps)));

TEST(WindowStepMessages, EveryStepHasItsOwnBox)
{
    for (const FailingStep& c : openingSteps)
        EXPECT_EQ(windowStepMessage(c.step), (WindowStepMessage{c.message, "ERROR", MessageIcon::Warning}))
            << c.message;
    for (const FailingStep& c : teardownSteps)
        EXPECT_EQ(windowStepMessage(c.step), (WindowStepMessage{c.message, "ERROR", MessageIcon::Information}))
            << c.message;
    // The one step in neither table: it alone is reported with the Error icon.
    EXPECT_EQ(windowStepMessage(GLWindowStep::RegisterClass),
              (WindowStepMessage{"Chyba pri registracii triedy okna.", "ERROR", MessageIcon::Error}));
}

TEST_F(RenderWindowTest, RegistrationFailureShowsItsMessageOnly)
{
    script.failingStep = GLWindowStep::RegisterClass;
    EXPECT_FALSE(openRenderWindow("Ghosttrail", 320, 240, 16, false));
    // Spelled out in full because error() would give the Warning icon.
    const Boxes expected{{"Chyba pri registracii triedy okna.", "ERROR", MessageButtons::Ok, MessageIcon::Error}};
    EXPECT_EQ(script.messageBoxes, expected);
}

// A part of the scene that cannot be built, and the messages it leads to.
struct BrokenData {
    const char* name;
    // A plain function pointer, so the lambdas below capture nothing; they reach the test's folder
    // through ScratchFolder's static functions.
    void (*breakIt)();
    Boxes messages;
};

void PrintTo(const BrokenData& c, std::ostream* out) { *out << c.name; }

// For an image that cannot be loaded, the caption holds the file's path.
const RecordedMessageBox missingFont{"Chyba načítania obrázka.", "data/font.bmp", MessageButtons::Ok,
                                     MessageIcon::Error};

class SceneFails : public RenderWindowTest, public ::testing::WithParamInterface<BrokenData> {
protected:
    // Exists before the test body runs, so breakIt() damages this folder's copy of the data and
    // not the shipped files.
    ScratchFolder folder;
};

TEST_P(SceneFails, ClosesAfterTheFailingPartsMessages)
{
    GetParam().breakIt();
    EXPECT_FALSE(openRenderWindow("Ghosttrail", 320, 240, 16, false));
    Boxes expected = GetParam().messages;
    // The general scene error comes last, after the box of the part that failed. For MissingFont
    // the full list is the font's box, then this one.
    expected.push_back(error("Chyba pri vytvarani sceny."));
    EXPECT_EQ(script.messageBoxes, expected);
    EXPECT_TRUE(windowIsClosed());
    EXPECT_EQ(scene, nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Data, SceneFails,
    ::testing::Values(
        // The model is read all the same, and says nothing once the font failed.
        BrokenData{"MissingFont", [] { ScratchFolder::remove("data/font.bmp"); }, {missingFont}},
        BrokenData{"EmptyModel", [] { ScratchFolder::write("data/6kriz.dxf", ""); },
                   {{"Predcasny koniec suboru.", "Chyba", MessageButtons::Ok, MessageIcon::None}}},
        BrokenData{"ModelWithoutSection", [] { ScratchFolder::write("data/6kriz.dxf", "0\nEOF\n"); },
                   {{"Chybny zaciatok suboru", "Chyba", MessageButtons::Ok, MessageIcon::None}}}),
    [](const ::testing::TestParamInfo<BrokenData>& param) { return std::string(param.param.name); });

// Unlike the font or the model, a layer's bitmap is not essential: its box is shown, yet the
// opening succeeds and the scene exists.
TEST_F(RenderWindowTest, MissingLayerBitmapLeavesItsLayerUntextured)
{
    ScratchFolder folder;
    ScratchFolder::remove("data/CAP1.BMP");
    ASSERT_TRUE(openRenderWindow("Ghosttrail", 320, 240, 16, false));
    const RecordedMessageBox missingBitmap{"Chyba načítania obrázka.", "data/CAP1.BMP", MessageButtons::Ok,
                                           MessageIcon::Error};
    EXPECT_EQ(script.messageBoxes, Boxes{missingBitmap});
    ASSERT_NE(scene, nullptr);
}

// No step is scripted to fail: a negative width, a huge area and a zero height must each be turned
// down by the opening itself, with the same box as a failed CreateWindow.
TEST_F(RenderWindowTest, AbsurdSizesFailWithTheWindowMessage)
{
    for (const auto& [width, height] : {std::pair{-5, 600}, std::pair{100000, 100000}, std::pair{800, 0}}) {
        // Without this the second size would be compared with two boxes, its own and the first
        // one's.
        script.messageBoxes.clear();
        EXPECT_FALSE(openRenderWindow("Ghosttrail", width, height, 16, false));
        EXPECT_EQ(script.messageBoxes, Boxes{error("Chyba pri tvorbe okna.")}) << width << " x " << height;
    }
}

struct ModeFailure {
    DisplayChange result;
    const char* message; // null: only the question
};

// Streaming a null char pointer is undefined behaviour, so results without a message print a fixed
// text.
void PrintTo(const ModeFailure& c, std::ostream* out) { *out << (c.message ? c.message : "no message of its own"); }

// Runs each refused mode change with three outcomes of the question: Yes, No, and a box that
// cannot be shown.
class DisplayModeFails : public RenderWindowTest, public ::testing::WithParamInterface<ModeFailure> {
protected:
    // Scripts the refused mode change and the answer to the question that follows.
    void refuseMode(MessageAnswer answer)
    {
        script.displayChange = GetParam().result;
        script.answers = {answer};
    }

    // The mode's own message, where it has one, then the question.
    Boxes messagesUpToTheQuestion() const
    {
        // BadMode gives two boxes, its own and the question; BadParam has a null message and gives
        // the question alone.
        Boxes expected;
        if (GetParam().message)
            expected.push_back(modeError(GetParam().message));
        expected.push_back(continueQuestion);
        return expected;
    }
};

TEST_P(DisplayModeFails, YesGoesOnWindowed)
{
    refuseMode(MessageAnswer::Yes);
    ASSERT_TRUE(openRenderWindow("Ghosttrail", 320, 240, 16, true));
    EXPECT_EQ(script.messageBoxes, messagesUpToTheQuestion());
    // Fullscreen was asked for, so the setting has to be turned off to match the window that
    // opened, which keeps the requested 320 x 240.
    EXPECT_FALSE(settings.fullscreen);
    int width = 0;
    int height = 0;
    getClientSize(renderWindow.gl.window, width, height);
    EXPECT_EQ(width, 320);
    EXPECT_EQ(height, 240);
}

TEST_P(DisplayModeFails, NoEndsTheProgram)
{
    refuseMode(MessageAnswer::No);
    EXPECT_FALSE(openRenderWindow("Ghosttrail", 320, 240, 16, true));
    Boxes expected = messagesUpToTheQuestion();
    // After No one more box announces the end, so BadMode shows three boxes and BadParam two.
    expected.push_back(programEnds);
    EXPECT_EQ(script.messageBoxes, expected);
    EXPECT_TRUE(windowIsClosed());
}

TEST_P(DisplayModeFails, UnshownQuestionGoesOnWindowed)
{
    // The scripted No would end the program if it were used; that the window opens proves an
    // unshown question does not take this answer.
    refuseMode(MessageAnswer::No);
    script.messageBoxesCannotBeShown = true;
    ::testing::internal::CaptureStderr();
    ASSERT_TRUE(openRenderWindow("Ghosttrail", 320, 240, 16, true));
    const std::string written = ::testing::internal::GetCapturedStderr();
    // Boxes that cannot be shown are still recorded, and the question's text must also reach
    // stderr.
    EXPECT_EQ(script.messageBoxes, messagesUpToTheQuestion());
    EXPECT_NE(written.find(continueQuestion.text), std::string::npos) << written;
    EXPECT_FALSE(settings.fullscreen);
    // Exactly one window: the refused fullscreen attempt made none before the windowed one.
    ASSERT_EQ(script.createdWindows.size(), 1u);
    EXPECT_FALSE(script.createdWindows[0].fullscreen);
}

INSTANTIATE_TEST_SUITE_P(
    Results, DisplayModeFails,
    ::testing::Values(
        ModeFailure{DisplayChange::Restart, "The computer must be restarted in order for the graphics mode to work."},
        ModeFailure{DisplayChange::BadFlags, "An invalid set of flags was passed in."},
        ModeFailure{DisplayChange::BadMode, "The graphics mode is not supported."},
        ModeFailure{DisplayChange::Failed, "The display driver failed the specified graphics mode."},
        ModeFailure{DisplayChange::NotUpdated, nullptr}, ModeFailure{DisplayChange::BadParam, nullptr}));

TEST_F(RenderWindowTest, ModeTheDisplayLacksIsRefusedAsUnsupported)
{
    // The display change is not scripted here, so the test stops unless it has a private screen.
    ASSERT_TRUE(onPrivateScreen());
    // No display offers 801 x 599, so the real mode switch must refuse it.
    script.answers = {MessageAnswer::Yes};
    ASSERT_TRUE(openRenderWindow("Ghosttrail", 801, 599, 16, true));
    EXPECT_EQ(script.messageBoxes, (Boxes{modeError("The graphics mode is not supported."), continueQuestion}));
    EXPECT_FALSE(settings.fullscreen);
}

class TeardownStepFails : public RenderWindowTest, public ::testing::WithParamInterface<FailingStep> {};

TEST_P(TeardownStepFails, ShowsItsMessageAndGoesOn)
{
    ASSERT_TRUE(openRenderWindow("Ghosttrail", 320, 240, 16, false));
    // The scene goes first, while the window it was made for is still open.
    scene.reset();
    // Set only after the opening, so the failure falls into the close.
    script.failingStep = GetParam().step;
    closeRenderWindow();
    const Boxes expected{{GetParam().message, "ERROR", MessageButtons::Ok, MessageIcon::Information}};
    EXPECT_EQ(script.messageBoxes, expected);
    // A failed step must not stop the teardown or keep a handle: all three are null even after,
    // say, DeleteContext fails.
    EXPECT_TRUE(windowIsClosed());
}

INSTANTIATE_TEST_SUITE_P(Steps, TeardownStepFails, ::testing::ValuesIn(ofThisWindowSystem(teardownSteps)));

TEST_F(RenderWindowTest, LaterWindowsAskForTheFirstColourDepth)
{
    ASSERT_TRUE(openRenderWindow("Ghosttrail", 320, 240, 16, false));
    scene.reset();
    closeRenderWindow();
    // Both the setting and the argument below now say 32, so neither may override the 16 kept from
    // the first opening.
    settings.colorBits = 32;
    ASSERT_TRUE(openRenderWindow("Ghosttrail", 320, 240, 32, false));
    EXPECT_EQ(renderWindow.pixelFormatColorBits, 16);
    ASSERT_EQ(script.createdWindows.size(), 2u);
    EXPECT_EQ(script.createdWindows[1].colorBits, 16);
}

TEST_F(RenderWindowTest, PointerHiddenWhileOpenShownAfterClose)
{
    ASSERT_TRUE(openRenderWindow("Ghosttrail", 320, 240, 16, false));
    EXPECT_EQ(pointer.shownCount, -1);
    // The scene and the window each show it: from the first close on it
    // stays visible, also across later windows.
    scene.reset();
    closeRenderWindow();
    // From -1 the scene's end leads to 0 and the window's to 1. Hiding once for the next window
    // would only bring the count back to 0.
    EXPECT_EQ(pointer.shownCount, 1);
}

} // namespace
