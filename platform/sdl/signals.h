#pragma once

// Internal to the SDL2 backend: SIGINT and SIGTERM, caught while the window
// system runs, become its close; the program then has a moment to end by
// itself before it ends with exit code 0 wherever it waits.

// Before SDL starts, which then leaves the signals to us.
void catchEndingSignals();
// After SDL has quit: the handlers the program had come back.
void releaseEndingSignals();
// Whether one of the signals came: the program is ending, and shows no
// more message boxes.
bool endingSignalCaught();
// True once after the signal: the close the program is to see.
bool takeCloseForSignal();
