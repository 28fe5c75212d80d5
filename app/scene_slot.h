#pragma once

#include <memory>

// What the render window builds as its last step and the main loop draws.
// The program names the kind of scene at start-up, so the shell does not
// depend on what is drawn.
class SceneBase {
public:
    virtual ~SceneBase() = default;
    virtual void drawFrame() = 0;
    virtual void resize(int width, int height) = 0;
};

using SceneMaker = std::unique_ptr<SceneBase> (*)();

// Builds the scene with the new context current; a failure sets errorFlag.
extern SceneMaker makeScene;
// The scene of the open window, or null.
extern std::unique_ptr<SceneBase> scene;
