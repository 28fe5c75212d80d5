#pragma once

// The second set's techniques (scene/technique.h) in the frame benchmark's
// window, at the program's controls and at a heavier setting of each, three
// ways timed in turn, frame by frame:
// - the program's frame with the technique on, as the program draws it
//   (Scene::drawFrame: keys, camera, GPU time, status rows and all);
// - its bare loop: a unit of the same technique driven directly, from the
//   moment the program's frame reached (rotation, camera, seconds), the
//   model drawn with the same projection and model-view; nothing else;
// - the same work as the lab times it: the lab's own span of that
//   contestant (lab/cost_rounds.h), on a scene and buffers of the lab's,
//   the seconds it counts.
// Each span runs from the first GL call to the end of a glFinish, the
// present outside it; the program's frames run on a clock stepped one lab
// frame (1/60 s) a frame, the lab's display rate, so a frame history holds
// as many frames as the lab's.

// Adds their benchmarks; they open the frame benchmarks' window.
void registerSecondSetBenchmarks();

// Whether each bare loop draws the program's picture below the status rows,
// frame after frame from a restart: a line each on standard output. Needs
// the window open and the scene built; returns the number that did not.
int checkSecondSetBareLoops();
