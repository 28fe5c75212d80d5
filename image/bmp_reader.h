#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "image/image.h"

// Our Windows bitmap (BMP/DIB) reader. It turns a bitmap into packed RGB,
// bottom row first, whatever the file's own row order.
//
// Accepted: the 14-byte "BM" file header, or a bare DIB that starts with its
// information header (then the palette and pixels follow it directly);
// information headers of 12 (core), 16 and 64 (OS/2 2.x), 40, 52, 56, 108 and
// 124 bytes; 1, 2, 4 and 8 bits per pixel with a palette (a short palette
// leaves the missing entries black), 16 and 32 bits with the default or any
// contiguous bit-field masks, 24 bits; RLE8 and RLE4 with deltas, end of line
// and end of bitmap; rows stored top row first (negative height) when the
// picture is not compressed; a last row without its padding.
//
// Refused: any other header size, bit count or compression (JPEG and PNG
// inside a BMP included), planes other than 1, width <= 0, height 0, pixel
// data shorter than the picture needs, an RLE stream that ends early or is
// stored top row first, pictures larger than maxBmpPixels.
//
// Palette indices beyond the palette's end show black. Pixels an RLE stream
// skips (with a delta, an early end of line or end of bitmap) stay black.

// Files larger than this are refused before they are read.
inline constexpr uint64_t maxBmpFileBytes = uint64_t{512} << 20;
// The largest picture decoded, in pixels (8192 x 8192).
inline constexpr uint64_t maxBmpPixels = uint64_t{1} << 26;
// An RLE stream may stand for at most this many pixels per byte of it; a
// header that claims more is refused before the picture is allocated. Real
// encoders stay far below it (a run gives at most 255 pixels for 2 bytes).
inline constexpr uint64_t maxRlePixelsPerByte = 4096;

// Null when the bytes are not a bitmap the reader accepts.
std::unique_ptr<ImageRGB> decodeBmp(const uint8_t* data, size_t size);

// The same picture as decodeBmp; where the layout allows (bottom-up 24-bit)
// it converts the pixels inside `bytes` and keeps that buffer as the
// picture's, which saves a second buffer of the picture's size.
std::unique_ptr<ImageRGB> decodeBmpBuffer(std::vector<uint8_t> bytes);

// Reads the whole file and decodes it with decodeBmpBuffer. Null when the
// file cannot be opened or read, is larger than maxBmpFileBytes, or does not
// decode.
std::unique_ptr<ImageRGB> readBmpFile(const char* path);
