#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The part of the 800 x 600 frame the lab compares: everything below the
// status rows, which hold the frame rate and the technique's figures and so
// differ between a technique and its references. Text rows 0 to 2 fill the
// top 48 pixel rows; the model never reaches them from the camera's start.
constexpr int frameWidth = 800;
constexpr int frameHeight = 600;
constexpr int comparedWidth = frameWidth;
constexpr int comparedHeight = frameHeight - 48;
constexpr size_t comparedValues = static_cast<size_t>(comparedWidth) * comparedHeight * 3;

// RGB, 8 bits a channel, bottom row first as GL reads it.
using Picture = std::vector<uint8_t>;

// The lowest `rows` rows of the back buffer as drawn so far; the compared
// part by default.
Picture readComparedPicture(int rows = comparedHeight);

// Raw files for the lab's scripts: whole rows of the frame's width, top row
// first, RGB. Pictures as bytes, exact references as 32-bit floats on the 0
// to 255 scale. False when the file could not be written whole.
bool writePicture(const std::string& path, const Picture& picture);
bool writeExactPicture(const std::string& path, const std::vector<float>& values);
