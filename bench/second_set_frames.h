#pragma once

// The second set's techniques (scene/technique.h) in the frame benchmark's
// window, at the program's controls and at a heavier setting of each, three
// ways timed in turn, frame by frame:
// - the program's frame with the technique on, as the program draws it
//   (Scene::drawFrame: keys, status rows and all);
// - its bare loop: a unit of the same technique driven directly, with the
//   frame's clear, the same projection, camera and rotation, no overlay;
// - the same work as the lab times it: the lab's own span of that
//   contestant, on the lab's own scene and buffers (lab/cost_rounds.h).
// Each span runs from the first GL call to the end of a glFinish, the
// present outside it; the program's frames and the bare loops run on a
// clock stepped one lab frame (1/60 s) a frame, the lab's display rate.

// Adds their benchmarks; they open the frame benchmarks' window.
void registerSecondSetBenchmarks();

// Whether each bare loop draws the program's picture below the status rows,
// frame after frame from a restart: a line each on standard output. Needs
// the window open and the scene built; returns the number that did not.
int checkSecondSetBareLoops();
