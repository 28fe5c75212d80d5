#include "platform/message_box.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>
#include <sys/prctl.h>
#include <unistd.h>

#include "platform/messages.h"
#include "platform/window.h"
#include "tests/common/shown_window.h"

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

struct SignalCase {
    const char* what;
    int signal;
    bool toTheGroup; // as Ctrl+C sends it: the box's own process gets it too
};

// Sends the signal from another process once the box is shown, as a user
// or a shell would. The process leaves the signal to others and goes when
// the program goes; a box still up 30 s after the signal ends the whole
// group, so the test sees a failure instead of waiting.
void signalOnceTheBoxIsShown(const SignalCase& c)
{
    const pid_t program = getpid();
    if (fork() != 0)
        return;
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    std::signal(SIGINT, SIG_IGN);
    std::signal(SIGTERM, SIG_IGN);
    if (getppid() != program || !waitUntilWindowIsShown("Signalled box"))
        _exit(3);
    kill(c.toTheGroup ? -program : program, c.signal);
    std::this_thread::sleep_for(std::chrono::seconds(30));
    std::fprintf(stderr, "the box stayed 30 s after the signal\n");
    kill(-program, SIGKILL);
    _exit(4);
}

// A real box on the screen, the signal, and then what the program does:
// wait for the window system's close.
[[noreturn]] void showABoxUntilSignalled(const SignalCase& c)
{
    // A group of its own, as a shell gives a job.
    setpgid(0, 0);
    signalOnceTheBoxIsShown(c);
    if (!startWindowSystem())
        std::_Exit(2);
    showMessageBox("Ctrl+C ends the program.", "Signalled box", MessageButtons::YesNo, MessageIcon::Question);
    // Boxes shown later, before the program has seen the close, are not
    // shown: they would wait for an answer again.
    showMessageBox("Chyba pri vytvarani sceny.", "ERROR", MessageButtons::Ok, MessageIcon::Warning);
    WindowMessage message;
    while (!peekMessage(message) || message.kind != MessageKind::Close) {
    }
    quitWindowSystem();
    std::exit(0);
}

// SIGINT or SIGTERM while a box waits for its answer ends the program as a
// signal does while it runs: exit code 0 and nothing written.
TEST(MessageBoxDeathTest, SignalWhileABoxIsUpEndsTheProgram)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const SignalCase cases[] = {
        {"SIGINT to the program", SIGINT, false},
        {"SIGTERM to the program", SIGTERM, false},
        {"SIGINT to its group (Ctrl+C)", SIGINT, true},
        {"SIGTERM to its group", SIGTERM, true},
    };
    for (const SignalCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EXIT(showABoxUntilSignalled(c), ::testing::ExitedWithCode(0), "^$");
    }
}

} // namespace
