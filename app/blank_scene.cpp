/*
 * Supplies a scene whose frames only clear colour and depth; resizing raises a height below 1 to 1
 * for the viewport.
 */
#include "app/blank_scene.h"

#include "platform/gl.h"

namespace {

class BlankScene final : public SceneBase {
public:
    void drawFrame() override { glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT); }
    void resize(int width, int height) override { glViewport(0, 0, width, height > 0 ? height : 1); }
};

} // namespace

std::unique_ptr<SceneBase> makeBlankScene() { return std::make_unique<BlankScene>(); }
