/*
 * Checks the text that goes to standard error when a message box cannot be shown, using a script
 * that declares boxes unshowable. Each test captures standard error only around the call and
 * uninstalls the script before checking.
 */
#include "platform/message_box.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/script.h"

namespace {

using ::testing::internal::CaptureStderr;
using ::testing::internal::GetCapturedStderr;

const std::string questionOnStandardError = "Ghosttrail could not show the message box \"Start FullScreen?\"; it says:\n"
                                            "    Would You Like To Run In Fullscreen Mode?\n";

MessageAnswer askFullscreen()
{
    return showMessageBox("Would You Like To Run In Fullscreen Mode?", "Start FullScreen?", MessageButtons::YesNo,
                          MessageIcon::Question);
}

TEST(MessageBox, ScriptedUnshownBoxesAreRecordedAndWrittenOut)
{
    PlatformScript script;
    script.messageBoxesCannotBeShown = true;
    // An answer is ready, yet the test expects None: a box nobody saw must not pass for one
    // answered Yes.
    script.answers = {MessageAnswer::Yes};
    installPlatformScript(&script);
    CaptureStderr();
    const MessageAnswer answer = askFullscreen();
    const std::string written = GetCapturedStderr();
    // The script is a local object and a failed ASSERT returns early, so it is uninstalled before
    // the checks.
    installPlatformScript(nullptr);
    EXPECT_EQ(answer, MessageAnswer::None);
    EXPECT_EQ(written, questionOnStandardError);
    ASSERT_EQ(script.messageBoxes.size(), 1u);
    EXPECT_EQ(script.messageBoxes[0].caption, "Start FullScreen?");
}

TEST(MessageBox, ControlCharactersInATextDoNotReachTheTerminal)
{
    PlatformScript script;
    script.messageBoxesCannotBeShown = true;
    installPlatformScript(&script);
    CaptureStderr();
    showMessageBox("Chyba načítania obrázka.", "data/EVIL\x1b[2J\rLAYER\n.BMP", MessageButtons::Ok,
                   MessageIcon::Error);
    const std::string written = GetCapturedStderr();
    installPlatformScript(nullptr);
    // Escape, carriage return and line feed each become one space, while the harmless "[2J" after
    // the escape stays as text.
    EXPECT_EQ(written, "Ghosttrail could not show the message box \"data/EVIL [2J LAYER .BMP\"; it says:\n"
                       "    Chyba načítania obrázka.\n");
}

} // namespace
