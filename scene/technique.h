#pragma once

#include <array>
#include <functional>
#include <memory>
#include <span>
#include <string>

#include "records/technique_controls.h"

// The blur techniques beyond the seed's three (float accumulation, velocity
// blur, frame history): each one unit behind this interface, made in the
// current context, drawn each frame into the back buffer, made again for a
// new size and dropped with the scene. The program's frame, the lab's
// contestants and the benchmarks drive the same units; they differ only in
// how they draw the model at a moment (TechniqueFrame).

// Column-major, as GL keeps its matrices.
using Matrix4 = std::array<float, 16>;

// One frame as a technique sees it.
struct TechniqueFrame {
    // The viewport drawn into, from the back buffer's lower left.
    int width = 0;
    int height = 0;
    // Since the frame before, by the clock; 0 on the first frame after
    // create or restart.
    double seconds = 0.0;
    TechniqueControls controls;
    // Draws the model as it stood `age` seconds before the frame, lit as the
    // frame draws it, with that moment's projection and model-view loaded,
    // into whatever framebuffer and program are bound; the caller clears.
    std::function<void(double age)> drawModelAt;
    // The model-view (camera and rotation) of that moment.
    std::function<Matrix4(double age)> modelViewAt;
};

// The model as it stood `age` seconds before the frame, on the back buffer
// cleared (to the clear colour): the one rendering a technique starts from.
void drawRendering(const TechniqueFrame& frame, double age);

class Technique {
public:
    virtual ~Technique() = default;
    // Makes its buffers and programs for frames of `width` x `height` in the
    // current context; called again after a resize. Returns what the context
    // lacks (for the status row), empty when the technique is ready.
    virtual std::string create(int width, int height) = 0;
    // Forgets every frame before (after a pause or a jump of the clock), so
    // the next one starts afresh.
    virtual void restart() = 0;
    // One frame into the whole back buffer, which the frame leaves as the
    // frame before left it (drawRendering clears).
    virtual void draw(const TechniqueFrame& frame) = 0;
};

// Which of the controls a technique reads besides the exposure, shown
// beside it in the status row.
enum class TechniqueSettings { ExposureOnly, Renderings, TapsAndTiles };

struct TechniqueEntry {
    // As the lab's results and the benchmarks write it.
    const char* id;
    // The status row's label in each language.
    const char* english;
    const char* slovak;
    std::unique_ptr<Technique> (*make)();
    TechniqueSettings settings = TechniqueSettings::ExposureOnly;
};

// In the order the second set's key cycles them.
std::span<const TechniqueEntry> techniqueTable();
