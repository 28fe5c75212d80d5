#pragma once

#include <cstddef>

// The arithmetic of the frame's controls, as Scene::drawFrame applies it
// step by step between its GL work. None of it touches GL: each step reads
// the key table and changes the program-wide records or the figures it is
// handed.

// Ctrl+L: the other language. L is taken, so the lighting key further on in
// the same frame does not see it.
void applyLanguageKeys();
// The held speed keys, 30 degrees per second in every second (15 with
// Shift) at the given frame rate; both keys of a pair stop the axis.
void applyRotationSpeedKeys(float fps);
// R: the angles to 0, the speeds unchanged. R stays held for the camera.
void applyAngleResetKey();
// Each angle moves by its speed over one frame at the given rate.
void integrateAngles(float fps);
// The first held digit from 1 to 9, then 0, picks the blur texture's size.
void applyTextureSizeKeys();
// Keypad plus and minus: steps of 0.5 below 10 and of 1 from 10 up, never
// below 0.
void applyBlurRateKeys(float& blurFps);
// Space: the next blur technique; in the second set, back to the seed's
// technique that was current.
void applyBlurModeKey();
// B: from the seed's technique to the first of the second set's
// `techniqueCount`, then on to the next, round.
void applySecondSetKey(size_t techniqueCount);
// While the second set is drawn, each one-shot: J / K the exposure a stop
// shorter / longer, M / N more / fewer renderings and taps, I / O smaller /
// larger tiles.
void applyTechniqueControlKeys();

// The steps of those keys, each held within its bounds: the exposure over
// the camera's full stops from 1/500 s to 1/2 s (a value between stops
// goes to the next one), renderings from 1 to 32, odd taps from 3 to 31,
// tiles from 5 to 40 pixels in steps of 5. `direction` is +1 or -1.
double stepExposure(double seconds, int direction);
int stepRenderings(int renderings, int direction);
int stepTaps(int taps, int direction);
int stepTileSize(int pixels, int direction);
// One frame of `seconds` ends: fps becomes its rate; the shown rate follows
// a slow frame at once and averages fast ones over spans of just over 0.2 s.
void countFrame(float seconds, float& fps, float& fpsTime, float& fpsFrames, float& shownFps);
