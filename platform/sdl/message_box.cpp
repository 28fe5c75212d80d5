// SDL2 backend: the message boxes of platform/message_box.h.
// Implemented: OK and Yes/No boxes without an owner window, with the error,
// warning and information icons; SIGINT and SIGTERM end a box that waits
// for its answer as they end the program.
// Missing: a question icon (SDL has none; questions show the information
// icon). A box SDL cannot show reports so, and the caller writes it to
// standard error.

#include <SDL.h>

#include <atomic>
#include <csignal>
#include <new>
#include <pthread.h>
#include <sys/mman.h>
#include <unistd.h>

#include "platform/backend.h"
#include "platform/sdl/signals.h"

// SDL shows a box in a process of its own and waits for it deaf to signals,
// so SIGINT or SIGTERM (Ctrl+C) would wait for the box's answer. While a
// box is up, a handler of ours ends that process instead; once SDL has
// returned, the signal goes on to the handler the program had (signals.cpp,
// which makes it the window system's close), and the program ends as it
// does on a signal while it runs. The box's process gives its id through
// memory that both processes share; each side sees what the other stored
// first (sequentially consistent atomics), so a signal that comes between
// the fork and the box still ends it.
struct BoxWait {
    std::atomic<int> waiting; // a box is being shown
    std::atomic<pid_t> child; // the process that shows it, once forked
    std::atomic<int> signal;  // the signal that ended the wait, or 0
};
static_assert(std::atomic<pid_t>::is_always_lock_free && std::atomic<int>::is_always_lock_free);

static BoxWait* boxWait = nullptr;

static void endBoxWait(int signal)
{
    boxWait->signal.store(signal);
    const pid_t child = boxWait->child.load();
    if (child > 0)
        kill(child, SIGKILL);
}

// Runs in every process forked while a box is up: SDL's box, and the
// helper programs SDL tries after it.
static void startBoxProcess()
{
    if (boxWait->waiting.load() == 0)
        return;
    // A signal sent to the whole group ends it as any process.
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
    boxWait->child.store(getpid());
    if (boxWait->signal.load() != 0)
        _exit(1);
}

static bool prepareBoxWait()
{
    if (boxWait)
        return true;
    void* shared = mmap(nullptr, sizeof(BoxWait), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (shared == MAP_FAILED)
        return false;
    boxWait = new (shared) BoxWait{};
    if (pthread_atfork(nullptr, nullptr, startBoxProcess) != 0) {
        munmap(shared, sizeof(BoxWait));
        boxWait = nullptr;
        return false;
    }
    return true;
}

enum class BoxEnd { Answered, NotShown, ProgramEnds };

// Shows the box with our handler in place of the program's for SIGINT and
// SIGTERM (unless the program ignores the signal). After a signal, while
// the program ends, no box is shown at all.
static BoxEnd showUntilAnsweredOrSignalled(const SDL_MessageBoxData& box, int& pressed)
{
    if (!prepareBoxWait())
        return SDL_ShowMessageBox(&box, &pressed) == 0 ? BoxEnd::Answered : BoxEnd::NotShown;

    constexpr int handled[] = {SIGINT, SIGTERM};
    struct sigaction programs[2];
    struct sigaction ours {};
    ours.sa_handler = endBoxWait;
    sigemptyset(&ours.sa_mask);
    boxWait->child.store(0);
    boxWait->signal.store(0);
    boxWait->waiting.store(1);
    for (int i = 0; i < 2; ++i) {
        sigaction(handled[i], nullptr, &programs[i]);
        if (programs[i].sa_handler != SIG_IGN)
            sigaction(handled[i], &ours, nullptr);
    }
    const bool quitting = endingSignalCaught();
    const bool shown = !quitting && SDL_ShowMessageBox(&box, &pressed) == 0;
    for (int i = 0; i < 2; ++i)
        sigaction(handled[i], &programs[i], nullptr);
    boxWait->waiting.store(0);
    boxWait->child.store(0);

    if (const int signal = boxWait->signal.load()) {
        std::raise(signal);
        return BoxEnd::ProgramEnds;
    }
    if (quitting)
        return BoxEnd::ProgramEnds;
    return shown ? BoxEnd::Answered : BoxEnd::NotShown;
}

static Uint32 iconFlags(MessageIcon icon)
{
    switch (icon) {
    case MessageIcon::Error:
        return SDL_MESSAGEBOX_ERROR;
    case MessageIcon::Warning:
        return SDL_MESSAGEBOX_WARNING;
    case MessageIcon::Information:
    case MessageIcon::Question: // SDL has no question icon
        return SDL_MESSAGEBOX_INFORMATION;
    case MessageIcon::None:
        break;
    }
    return 0;
}

bool backend::showMessageBox(const char* text, const char* caption, MessageButtons buttons, MessageIcon icon,
                             MessageAnswer& answer)
{
    const SDL_MessageBoxButtonData okButton[] = {
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, "OK"},
    };
    const SDL_MessageBoxButtonData yesNoButtons[] = {
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 1, "Yes"},
        {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 2, "No"},
    };
    const bool yesNo = buttons == MessageButtons::YesNo;
    SDL_MessageBoxData box{};
    box.flags = iconFlags(icon);
    box.window = nullptr; // no owner window
    box.title = caption;
    box.message = text;
    box.numbuttons = yesNo ? 2 : 1;
    box.buttons = yesNo ? yesNoButtons : okButton;

    int pressed = -1;
    switch (showUntilAnsweredOrSignalled(box, pressed)) {
    case BoxEnd::NotShown:
        return false;
    case BoxEnd::ProgramEnds:
        // No answer, and nothing to say about it.
        answer = MessageAnswer::None;
        return true;
    case BoxEnd::Answered:
        break;
    }
    if (!yesNo)
        answer = MessageAnswer::Ok;
    else
        answer = pressed == 1 ? MessageAnswer::Yes : pressed == 2 ? MessageAnswer::No : MessageAnswer::None;
    return true;
}
