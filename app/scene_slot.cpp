/*
 * Starts with no scene and the blank scene as maker.
 */
#include "app/scene_slot.h"

#include "app/blank_scene.h"

SceneMaker makeScene = makeBlankScene;
std::unique_ptr<SceneBase> scene;
