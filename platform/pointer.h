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
