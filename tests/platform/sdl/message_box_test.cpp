#include "platform/message_box.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace {

using ::testing::internal::CaptureStderr;
using ::testing::internal::GetCapturedStderr;

// Unsets an environment variable for the life of the object.
class WithoutVariable {
public:
    explicit WithoutVariable(const char* variableName) : name(variableName)
    {
        if (const char* value = std::getenv(name))
            saved = value;
        unsetenv(name);
    }
    ~WithoutVariable()
    {
        if (saved)
            setenv(name, saved->c_str(), 1);
    }
    WithoutVariable(const WithoutVariable&) = delete;
    WithoutVariable& operator=(const WithoutVariable&) = delete;

private:
    const char* name;
    std::optional<std::string> saved;
};

TEST(MessageBox, WithoutADisplayTheBoxGoesToStandardError)
{
    const WithoutVariable noX("DISPLAY");
    const WithoutVariable noWayland("WAYLAND_DISPLAY");
    CaptureStderr();
    const MessageAnswer question = showMessageBox("Would You Like To Run In Fullscreen Mode?", "Start FullScreen?",
                                                  MessageButtons::YesNo, MessageIcon::Question);
    const MessageAnswer notice =
        showMessageBox("Nejde nájst PixelFormat.", "ERROR", MessageButtons::Ok, MessageIcon::Warning);
    const std::string written = GetCapturedStderr();
    EXPECT_EQ(question, MessageAnswer::None);
    EXPECT_EQ(notice, MessageAnswer::None);
    // A helper program SDL tries may add lines of its own; ours come whole.
    EXPECT_NE(written.find("Ghosttrail could not show the message box \"Start FullScreen?\"; it says:\n"
                           "    Would You Like To Run In Fullscreen Mode?\n"),
              std::string::npos)
        << written;
    EXPECT_NE(written.find("Ghosttrail could not show the message box \"ERROR\"; it says:\n"
                           "    Nejde nájst PixelFormat.\n"),
              std::string::npos)
        << written;
}

} // namespace
