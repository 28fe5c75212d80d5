#pragma once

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
// Space: the next blur technique.
void applyBlurModeKey();
// One frame of `seconds` ends: fps becomes its rate; the shown rate follows
// a slow frame at once and averages fast ones over spans of just over 0.2 s.
void countFrame(float seconds, float& fps, float& fpsTime, float& fpsFrames, float& shownFps);
