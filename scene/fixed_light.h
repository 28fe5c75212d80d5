#pragma once

// The light and the material of the scene's fixed state (Scene::initGL):
// the model lit by a white light 0 without ambient or specular part, plus
// a dim ambient light, and white with a sharp highlight. The second set
// lights its model with them again, where the seed's techniques leave
// their own weights and shares.
namespace fixedLight {
inline constexpr float modelAmbient[4] = {0.2f, 0.2f, 0.2f, 0.0f};
inline constexpr float none[4] = {0.0f, 0.0f, 0.0f, 0.0f};
inline constexpr float white[4] = {1.0f, 1.0f, 1.0f, 0.0f};
inline constexpr float material[4] = {1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr float specular[4] = {0.9f, 0.9f, 0.9f, 1.0f};
} // namespace fixedLight
