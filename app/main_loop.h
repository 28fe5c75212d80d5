#pragma once

// The whole program: settings, the fullscreen question, the render window,
// then frames until Escape or the window is closed. Returns the exit code.
int runProgram();
