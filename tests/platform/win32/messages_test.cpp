#include "platform/messages.h"

#include <windows.h>

#include <gtest/gtest.h>

#include "platform/virtual_keys.h"
#include "platform/gl_window.h"

namespace {

// Messages sent to a real window come out of peekMessage as the window
// messages the program's window procedure expects.
class MessageTranslation : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(startWindowSystem());
        ASSERT_EQ(openGLWindow({"Ghosttrail test", 320, 200, 24, false}, window), GLWindowStep::None);
        // Hidden, the window hears only what is sent to it here, not the
        // activations of other tests' windows coming and going.
        ShowWindow(reinterpret_cast<HWND>(window.window), SW_HIDE);
        WindowMessage drained;
        while (peekMessage(drained)) {
        }
    }
    void TearDown() override
    {
        closeGLWindow(window);
        WindowMessage drained;
        while (peekMessage(drained)) {
        }
    }

    LRESULT send(UINT message, WPARAM wParam, LPARAM lParam = 0)
    {
        return SendMessageA(reinterpret_cast<HWND>(window.window), message, wParam, lParam);
    }

    static WindowMessage next()
    {
        WindowMessage message;
        EXPECT_TRUE(peekMessage(message));
        return message;
    }

    GLWindow window;
};

struct Translation {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    WindowMessage expected;
};

TEST_F(MessageTranslation, HandledMessagesBecomeWindowMessages)
{
    // Activations first: a deactivation lets go of the keys held.
    const Translation cases[] = {
        {WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, 1), 0, {MessageKind::Activate, 1, 0, 0}},
        {WM_ACTIVATE, MAKEWPARAM(WA_ACTIVE, 0), 0, {MessageKind::Activate, 0, 0, 0}},
        {WM_KEYDOWN, 'A', 0, {MessageKind::KeyDown, vk::letter('A'), 0, 0}},
        {WM_KEYUP, VK_F1, 0, {MessageKind::KeyUp, vk::F1, 0, 0}},
        {WM_KEYDOWN, VK_SHIFT, 0, {MessageKind::KeyDown, vk::Shift, 0, 0}},
        {WM_KEYDOWN, VK_ADD, 0, {MessageKind::KeyDown, vk::NumpadPlus, 0, 0}},
        {WM_LBUTTONDOWN, MK_LBUTTON, 0, {MessageKind::LButtonDown, 0, 0, 0}},
        {WM_LBUTTONUP, 0, 0, {MessageKind::LButtonUp, 0, 0, 0}},
        {WM_RBUTTONDOWN, MK_RBUTTON, 0, {MessageKind::RButtonDown, 0, 0, 0}},
        {WM_RBUTTONUP, 0, 0, {MessageKind::RButtonUp, 0, 0, 0}},
        {WM_SIZE, SIZE_RESTORED, MAKELPARAM(640, 0), {MessageKind::Size, 0, 640, 0}},
        {WM_CLOSE, 0, 0, {MessageKind::Close, 0, 0, 0}},
    };
    for (const Translation& c : cases) {
        SCOPED_TRACE(c.message);
        EXPECT_EQ(send(c.message, c.wParam, c.lParam), 0);
        const WindowMessage message = next();
        EXPECT_EQ(message.kind, c.expected.kind);
        EXPECT_EQ(message.param, c.expected.param);
        EXPECT_EQ(message.width, c.expected.width);
        EXPECT_EQ(message.height, c.expected.height);
    }
}

// The key-ups of what is held as the window is deactivated go to another
// window: each held key and button goes up before the deactivation, once.
TEST_F(MessageTranslation, DeactivationLetsGoOfHeldKeysAndButtons)
{
    send(WM_KEYDOWN, 'W');
    send(WM_KEYDOWN, VK_SHIFT);
    send(WM_KEYUP, VK_SHIFT);
    send(WM_LBUTTONDOWN, MK_LBUTTON);
    for (int i = 0; i < 4; ++i)
        next();
    const WindowMessage expected[] = {{MessageKind::LButtonUp, 0, 0, 0},
                                      {MessageKind::KeyUp, vk::letter('W'), 0, 0},
                                      {MessageKind::Activate, 0, 0, 0},
                                      {MessageKind::Activate, 0, 0, 0}};
    send(WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, 0));
    send(WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, 0));
    for (const WindowMessage& want : expected) {
        const WindowMessage message = next();
        EXPECT_EQ(message.kind, want.kind);
        EXPECT_EQ(message.param, want.param);
    }
    WindowMessage more;
    EXPECT_FALSE(peekMessage(more));
}

TEST_F(MessageTranslation, ScreenSaverAndMonitorPowerDownAreSwallowedOtherCommandsAreNot)
{
    EXPECT_EQ(send(WM_SYSCOMMAND, SC_SCREENSAVE), 0);
    EXPECT_EQ(send(WM_SYSCOMMAND, SC_MONITORPOWER | 0x3, 2), 0);
    WindowMessage message;
    EXPECT_FALSE(peekMessage(message));
    // The default handling of the close command closes the window.
    send(WM_SYSCOMMAND, SC_CLOSE);
    EXPECT_EQ(next().kind, MessageKind::Close);
}

TEST_F(MessageTranslation, QueuedMessagesAreDispatchedAndPostedQuitComesFirst)
{
    PostMessageA(reinterpret_cast<HWND>(window.window), WM_KEYDOWN, VK_SPACE, 0);
    postQuitMessage(3);
    WindowMessage message = next();
    EXPECT_EQ(message.kind, MessageKind::Quit);
    EXPECT_EQ(message.param, 3);
    message = next();
    EXPECT_EQ(message.kind, MessageKind::KeyDown);
    EXPECT_EQ(message.param, vk::Space);
}

// Beyond the largest side the GL's buffers would take gigabytes: the
// window asks the system to keep its client area within it, and a window
// told to grow past it stays within it.
TEST_F(MessageTranslation, WindowGrowsNoLargerThanTheLargestSide)
{
    const HWND handle = reinterpret_cast<HWND>(window.window);
    RECT frame{0, 0, largestWindowSide, largestWindowSide};
    AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongA(handle, GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLongA(handle, GWL_EXSTYLE)));
    // The system's limit: beyond ours it is lowered to ours, below ours
    // (a small screen's) it stays.
    const POINT ours{frame.right - frame.left, frame.bottom - frame.top};
    const POINT cases[][2] = {{{32767, 32767}, ours}, {{1290, 1060}, {1290, 1060}}, {{32767, 1060}, {ours.x, 1060}}};
    for (const auto& [system, expected] : cases) {
        MINMAXINFO limits{};
        limits.ptMaxTrackSize = system;
        send(WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&limits));
        EXPECT_EQ(limits.ptMaxTrackSize.x, expected.x) << system.x << " x " << system.y;
        EXPECT_EQ(limits.ptMaxTrackSize.y, expected.y) << system.x << " x " << system.y;
    }

    SetWindowPos(handle, nullptr, 0, 0, 32767, 32767, SWP_NOZORDER | SWP_NOACTIVATE);
    int width = 0;
    int height = 0;
    getClientSize(window.window, width, height);
    EXPECT_LE(width, largestWindowSide);
    EXPECT_LE(height, largestWindowSide);
}

} // namespace
