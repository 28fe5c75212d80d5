#pragma once

#include "app/scene_slot.h"

// A scene that draws nothing: every frame is cleared to black.
std::unique_ptr<SceneBase> makeBlankScene();
