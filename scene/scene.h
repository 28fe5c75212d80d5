#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "model/model.h"
#include "scene/frame_motion.h"
#include "scene/technique.h"
#include "support/bitmap_font.h"
#include "support/camera.h"
#include "support/stopwatch.h"

// Everything drawn in the render window, for the life of one rendering
// context: the font, the camera, the model, the blur texture, the frame's
// stopwatches and the figures and switches that start afresh with each
// window. The rotation and the blur controls outlive it (BlurState).
//
// Every operation issues GL calls and needs the scene's context current.
class Scene {
public:
    // Builds the font from data/font.bmp, the camera and the model from
    // data/6kriz.dxf, then sets the fixed render state. A failure leaves
    // errorFlag set (after the failing part's own message); the caller then
    // destroys the scene.
    Scene();
    // Takes down whatever was built, and shows the mouse pointer again.
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // The fixed state: depth, shading, clear values, light 0, material.
    void initGL();
    // A new client size; a height of 0 (a minimised window) is kept as 0.
    // Sets the viewport over it and the text-space projection over the
    // configured size, model-view identity and current.
    void resize(int32_t width, int32_t height);
    // The viewport over the client size of the last resize; a client area
    // without height gets a viewport one pixel high.
    void setClientViewport() const;
    // Depth test on, the 45-degree perspective of the client size.
    void setPerspective();
    // Flat, filled and depth-free 2D over the configured size, for the overlay.
    void setupOverlay();

    // One frame into the back buffer: the keys, the rotation, the current
    // blur technique and the overlay.
    void drawFrame();
    // The blur texture over the whole viewport, weighted by the blend factor,
    // added to what is there.
    void drawBlurTexture();
    // The back buffer as drawn so far into the next free screenNN.raw.
    void captureScreen();

    std::unique_ptr<BitmapFont> font;
    std::unique_ptr<Camera> camera;
    std::unique_ptr<Model> model;
    Stopwatch frameTimer;
    Stopwatch copyTimer;
    Stopwatch blurTimer;
    uint32_t blurTexture = 0;
    // The frame rate measured over the previous frame; per-second rates are
    // divided by it.
    float fps = 200.0f;
    // Blur texture updates per second, and the time step of the multi-pass trail.
    float blurFps = 25.0f;
    // The frame-rate meter: seconds and frames of the span in progress, and
    // the rate shown in the status row.
    float fpsTime = 0.0f;
    float fpsFrames = 0.0f;
    float shownFps = 0.0f;
    // Where each status-row text is built before it is printed.
    char text[30] = {};
    bool lighting = true;
    bool wireframe = false;
    int32_t viewportWidth = 0;
    int32_t viewportHeight = 0;
    // The side the current blur texture was made with: 1 for the black
    // placeholder, 1024 for 1024 x 512.
    int32_t blurTextureSize = 1;
    // Updates of the blur texture since the scene was built; read by the lab.
    uint32_t blurTextureUpdates = 0;

    // The second set's techniques, in the order B cycles them (a test may
    // hand in its own), each made when B first picks it.
    std::span<const TechniqueEntry> secondSetTable = techniqueTable();
    struct LiveTechnique {
        std::unique_ptr<Technique> technique;
        // What create said the context lacks; empty while it draws.
        std::string lacks;
        // The client size it was made for.
        int32_t width = 0;
        int32_t height = 0;
        // The frame it last drew, so a frame after a gap starts it afresh.
        uint64_t lastFrame = 0;
    };
    std::vector<LiveTechnique> liveTechniques;
    // Frames since the scene was built, this one included.
    uint64_t frameCount = 0;
    // The camera and the rotation of this frame and the camera of the one
    // before, for the second set's moments.
    FrameMotion motion;
    // Times the second set's own work, as copyTimer the copy.
    Stopwatch techniqueTimer;
    // Model-views and drawings at a moment of this frame, for the technique.
    Matrix4 modelViewAtAge(double age) const;
    void drawModelAtAge(double age);

private:
    void createPlaceholderTexture();

    // The frame's controls that switch GL state (the others are in
    // scene/frame_controls.h).
    void applyWireframeKey();
    void applyLightingKey();
    void drawStatusRows();
    void drawHelp();

    // Modes 0 and 1: the trail fed back through the blur texture.
    void drawTextureFeedback();
    void updateBlurTexture();
    void drawModelIntoTexture();
    void copyIntoBlurTexture();
    // Mode 2: the model drawn at its earlier rotations, weighted by age.
    void drawMultiPass();

    // The second set: the chosen technique, made or made again for the
    // client size, started afresh after a gap, drawn and timed.
    void drawSecondSet(bool poseReset);
    LiveTechnique& liveTechnique(int32_t index);
    void drawSecondSetRows();
};
