#pragma once

#include <cstdint>

// How the trail is made: by feeding the picture back through a texture
// (the screen shows the texture alone, or the texture with the model drawn
// on top), or by drawing the model several times at earlier angles.
enum class BlurMode : int32_t { Texture = 0, TextureWithModel = 1, MultiPass = 2 };

// The rotation and the blur controls. They belong to the run, not to a
// scene: F1 builds a new scene and these carry over.
struct BlurState {
    // Degrees, held between 0 and 360.
    float angleX = 0.0f;
    float angleY = 0.0f;
    float angleZ = 0.0f;
    // Degrees per second, either sign.
    float speedX = 0.0f;
    float speedY = 0.0f;
    float speedZ = 20.0f;
    BlurMode mode = BlurMode::Texture;
    // Blend factor of the texture modes, 0 to 1.
    float alpha = 0.8f;
    // Drawings of the multi-pass mode, at least 1.
    int32_t passCount = 10;
    // Side of the blur texture, 2 to 512; 1024 stands for 1024 x 512.
    int32_t textureSize = 256;
    // Seconds the last copy into the blur texture took.
    float copyTime = 0.0f;
};

extern BlurState blurState;

// The height of a blur texture of the given side.
constexpr int32_t blurTextureHeight(int32_t side) { return side == 1024 ? 512 : side; }
