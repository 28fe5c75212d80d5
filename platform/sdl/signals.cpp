// SDL2 backend: SIGINT (Ctrl+C) and SIGTERM end the program with exit
// code 0. The signal is turned into the window system's close, which the
// program handles as it handles a click on the close button; SDL's own
// handlers, which do the same, are left out, since a program waiting in a
// reply from a display that hangs (a stopped X server) never gets back to
// its loop to see the close. So a signal also starts a short wait, after
// which the program ends with 0 wherever it is.

#include <SDL.h>

#include <csignal>
#include <sys/time.h>
#include <unistd.h>

#include "platform/sdl/signals.h"

// What a signal leaves for the program: read and written only through
// these, as a handler may run between any two instructions.
static volatile sig_atomic_t caughtSignal = 0;
static volatile sig_atomic_t closeDelivered = 0;

static constexpr int endingSignals[] = {SIGINT, SIGTERM};
static struct sigaction programsHandlers[2];
static struct sigaction programsAlarm;
static bool catching = false;

// The time the program has from the signal to its end.
static constexpr suseconds_t graceMicroseconds = 1500000;

static void endAfterGrace(int) { _exit(0); }

static void noteEndingSignal(int signal)
{
    if (caughtSignal != 0)
        return;
    caughtSignal = signal;
    itimerval grace{};
    grace.it_value.tv_sec = graceMicroseconds / 1000000;
    grace.it_value.tv_usec = graceMicroseconds % 1000000;
    setitimer(ITIMER_REAL, &grace, nullptr);
}

void catchEndingSignals()
{
    if (catching)
        return;
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    caughtSignal = 0;
    closeDelivered = 0;
    struct sigaction ours {};
    sigemptyset(&ours.sa_mask);
    ours.sa_handler = endAfterGrace;
    sigaction(SIGALRM, &ours, &programsAlarm);
    ours.sa_handler = noteEndingSignal;
    for (int i = 0; i < 2; ++i) {
        sigaction(endingSignals[i], nullptr, &programsHandlers[i]);
        // A program started with the signal ignored (nohup) keeps ignoring it.
        if (programsHandlers[i].sa_handler != SIG_IGN)
            sigaction(endingSignals[i], &ours, nullptr);
    }
    catching = true;
}

void releaseEndingSignals()
{
    if (!catching)
        return;
    const itimerval off{};
    setitimer(ITIMER_REAL, &off, nullptr);
    for (int i = 0; i < 2; ++i)
        sigaction(endingSignals[i], &programsHandlers[i], nullptr);
    sigaction(SIGALRM, &programsAlarm, nullptr);
    caughtSignal = 0;
    closeDelivered = 0;
    catching = false;
}

bool endingSignalCaught() { return caughtSignal != 0; }

bool takeCloseForSignal()
{
    if (caughtSignal == 0 || closeDelivered != 0)
        return false;
    closeDelivered = 1;
    return true;
}
