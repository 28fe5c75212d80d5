/*
 * Checks how SDL events become window messages. Each test starts the window system with an empty
 * queue, pushes made-up events and takes the messages out in order through next(); the last test
 * feeds messages from a script instead. Tests often push several events before reading, so they
 * check the order and the leaving out of events as well as the translation.
 */
#include "platform/messages.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/script.h"
#include "platform/virtual_keys.h"
#include "platform/window.h"

namespace {

// Real SDL events pushed into the queue come out as the window messages the
// program's window procedure expects.
class MessageTranslation : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(registerWindowClass()) << SDL_GetError();
        // Starting up may queue events of its own; they are thrown away so that the first next()
        // returns what the test pushed.
        WindowMessage drained;
        while (peekMessage(drained)) {
        }
    }
    // Closes the window system after each test, so leftover events cannot reach the next one.
    void TearDown() override { quitWindowSystem(); }

    static void pushKey(Uint32 type, SDL_Keycode key, bool repeat = false, Uint16 modifiers = KMOD_NONE)
    {
        // Zeroed first, because only the fields set below are given values.
        SDL_Event event{};
        event.type = type;
        event.key.keysym.sym = key;
        event.key.keysym.mod = modifiers;
        event.key.repeat = repeat ? 1 : 0;
        event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        SDL_PushEvent(&event);
    }

    // SDL ends one poll round at a marker of its own, so an event pushed
    // after the last round may need a second look.
    static WindowMessage next()
    {
        WindowMessage message;
        bool taken = peekMessage(message) || peekMessage(message);
        // EXPECT, since ASSERT cannot be used in a function that returns a value. After a failure
        // the caller gets the message as peekMessage left it.
        EXPECT_TRUE(taken);
        return message;
    }
};

struct KeyCase {
    SDL_Keycode key;
    int virtualKey;
};

TEST_F(MessageTranslation, KeysCarryVirtualKeyCodes)
{
    // Letters carry the code of their capital, so SDLK_a, which is 97 in SDL, must come out as 65.
    // Left and right Shift share code 16, and both Ctrl keys share 17.
    const KeyCase cases[] = {
        {SDLK_a, 65},         {SDLK_z, 90},         {SDLK_0, 48},         {SDLK_9, 57},       {SDLK_F1, 112},
        {SDLK_ESCAPE, 27},    {SDLK_SPACE, 32},     {SDLK_PAGEUP, 33},    {SDLK_PAGEDOWN, 34}, {SDLK_END, 35},
        {SDLK_HOME, 36},      {SDLK_LEFT, 37},      {SDLK_UP, 38},        {SDLK_RIGHT, 39},   {SDLK_DOWN, 40},
        {SDLK_INSERT, 45},    {SDLK_DELETE, 46},    {SDLK_LSHIFT, 16},    {SDLK_RSHIFT, 16},  {SDLK_LCTRL, 17},
        {SDLK_RCTRL, 17},     {SDLK_KP_PLUS, 107},  {SDLK_KP_MINUS, 109},
    };
    for (const KeyCase& c : cases) {
        // Press and release are both queued before either is read, so the checks also cover their
        // order.
        pushKey(SDL_KEYDOWN, c.key);
        pushKey(SDL_KEYUP, c.key);
        const WindowMessage down = next();
        const WindowMessage up = next();
        EXPECT_EQ(down.kind, MessageKind::KeyDown) << SDL_GetKeyName(c.key);
        EXPECT_EQ(down.param, c.virtualKey) << SDL_GetKeyName(c.key);
        EXPECT_EQ(up.kind, MessageKind::KeyUp) << SDL_GetKeyName(c.key);
        EXPECT_EQ(up.param, c.virtualKey) << SDL_GetKeyName(c.key);
    }
}

TEST_F(MessageTranslation, KeysPressedWithAltAreLeftOutButTheirReleasesCount)
{
    for (Uint16 alt : {KMOD_LALT, KMOD_RALT}) {
        pushKey(SDL_KEYDOWN, SDLK_f, false, alt);
        pushKey(SDL_KEYDOWN, SDLK_f, true, alt);
        pushKey(SDL_KEYUP, SDLK_f, false, alt);
        // Three events went in, but the first message out must be the release: both presses, the
        // repeated one too, are passed over within this call.
        const WindowMessage up = next();
        EXPECT_EQ(up.kind, MessageKind::KeyUp);
        EXPECT_EQ(up.param, vk::letter('F'));
    }
}

TEST_F(MessageTranslation, AutoRepeatGivesRepeatedKeyDowns)
{
    pushKey(SDL_KEYDOWN, SDLK_f);
    // Repeats come through as ordinary key-downs, and nothing checked here tells them from the
    // first press.
    pushKey(SDL_KEYDOWN, SDLK_f, true);
    pushKey(SDL_KEYDOWN, SDLK_f, true);
    for (int i = 0; i < 3; ++i) {
        const WindowMessage message = next();
        EXPECT_EQ(message.kind, MessageKind::KeyDown);
        EXPECT_EQ(message.param, vk::letter('F'));
    }
}

TEST_F(MessageTranslation, KeysWithoutUseAreSkipped)
{
    pushKey(SDL_KEYDOWN, SDLK_F7);
    pushKey(SDL_KEYDOWN, SDLK_b);
    // The unused F7 must not surface as a message with an empty code; the first one out is already
    // the B.
    const WindowMessage message = next();
    EXPECT_EQ(message.param, vk::letter('B'));
}

TEST_F(MessageTranslation, MouseButtonsAndWindowEvents)
{
    auto pushButton = [](Uint32 type, Uint8 button) {
        SDL_Event event{};
        event.type = type;
        event.button.button = button;
        SDL_PushEvent(&event);
    };
    // Pushes bare window events without a window id, so the translation has to work from the event
    // kind and its two data values.
    auto pushWindow = [](Uint8 what, int data1 = 0, int data2 = 0) {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.event = what;
        event.window.data1 = data1;
        event.window.data2 = data2;
        SDL_PushEvent(&event);
    };
    pushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT);
    pushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT);
    pushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT);
    pushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT);
    pushWindow(SDL_WINDOWEVENT_MINIMIZED);
    pushWindow(SDL_WINDOWEVENT_RESTORED);
    // A height of 0 is passed on unchanged, so whoever handles Size must be ready for it.
    pushWindow(SDL_WINDOWEVENT_SIZE_CHANGED, 640, 0);
    pushWindow(SDL_WINDOWEVENT_CLOSE);

    EXPECT_EQ(next().kind, MessageKind::LButtonDown);
    EXPECT_EQ(next().kind, MessageKind::LButtonUp);
    EXPECT_EQ(next().kind, MessageKind::RButtonDown);
    EXPECT_EQ(next().kind, MessageKind::RButtonUp);
    WindowMessage message = next();
    EXPECT_EQ(message.kind, MessageKind::Activate);
    // For Activate, 1 stands for minimised and 0 for restored, not the other way round.
    EXPECT_EQ(message.param, 1);
    message = next();
    EXPECT_EQ(message.kind, MessageKind::Activate);
    EXPECT_EQ(message.param, 0);
    message = next();
    EXPECT_EQ(message.kind, MessageKind::Size);
    EXPECT_EQ(message.width, 640);
    EXPECT_EQ(message.height, 0);
    EXPECT_EQ(next().kind, MessageKind::Close);
}

TEST_F(MessageTranslation, PostedQuitComesFirstWithItsCode)
{
    // The key is queued before the quit, yet the quit must overtake it; the last check shows that
    // the key is only delayed, not lost.
    pushKey(SDL_KEYDOWN, SDLK_a);
    postQuitMessage(0);
    const WindowMessage message = next();
    EXPECT_EQ(message.kind, MessageKind::Quit);
    EXPECT_EQ(message.param, 0);
    EXPECT_EQ(next().kind, MessageKind::KeyDown);
}

TEST_F(MessageTranslation, ScriptBatchesReadAsEmptyQueueBetweenThem)
{
    PlatformScript script;
    script.messages = {{MessageKind::KeyDown, 32, 0, 0}, endOfBatch(), {MessageKind::KeyUp, 32, 0, 0}};
    installPlatformScript(&script);
    WindowMessage message;
    // Calls peekMessage directly, because next() looks twice and would step over the batch end.
    // The marker gives exactly one empty reading, after which the next batch begins.
    EXPECT_TRUE(peekMessage(message));
    EXPECT_EQ(message.kind, MessageKind::KeyDown);
    EXPECT_FALSE(peekMessage(message));
    EXPECT_TRUE(peekMessage(message));
    EXPECT_EQ(message.kind, MessageKind::KeyUp);
    EXPECT_FALSE(peekMessage(message));
    // The script is local to this test, so it must be uninstalled before it goes out of scope.
    installPlatformScript(nullptr);
}

} // namespace
