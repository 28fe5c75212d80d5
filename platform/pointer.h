#pragma once

// The mouse pointer, in screen pixels. The render window sits at the
// screen's top-left corner, so screen and client coordinates agree.

// Counted like a display counter: each hide lowers it, each show raises it,
// the pointer is visible while it is 0 or more. Returns the new count.
int showPointer(bool show);

void getPointerPosition(int& x, int& y);
// Puts the pointer at (x, y). Where the windowing system forbids warping,
// the layer tracks relative motion instead, so the next reading is still
// (x, y) plus whatever the mouse moved since.
void setPointerPosition(int x, int y);

// A pointer that only its owner moves. While one is handed in, the three
// calls above work on it and leave the real pointer alone: a program that
// must not follow the mouse (a benchmark, a run on a time of its own, a
// test) keeps the camera still this way, or turns it by exact steps.
struct HandSetPointer {
    int x = 0;
    int y = 0;
    int shownCount = 0; // showPointer's count
    int reads = 0;      // getPointerPosition calls: the camera reads once a frame
};

// The pointer is pointer from now on; null: the real one again. The owner
// keeps it alive while it is handed in.
void handInPointer(HandSetPointer* pointer);
