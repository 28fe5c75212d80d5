#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <vector>

// The one 800 x 600 window the frame benchmarks draw in, with the program's
// scene (app/render_window.h), opened by the first benchmark that needs it
// and kept open for the others.

template <typename Work>
double secondsOf(Work work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// What openRenderWindow does for a window before it builds the scene.
bool openWindowAndContext();
bool buildScene();
void closeWindow();
// Opens the window and builds the scene unless they are open, its presents
// returning at once where the window system allows it; false after failing
// the benchmark when they cannot be.
bool frameWindowOpen(benchmark::State& state);

// One frame of the scene, presented.
void presentSceneFrame();
void present();
// The back buffer as drawn so far, RGB rows from the bottom.
std::vector<uint8_t> backBufferPixels();
