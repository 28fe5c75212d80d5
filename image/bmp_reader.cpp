#include "image/bmp_reader.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdio>
#include <new>
#include <vector>

#include "platform/files.h"

namespace {

constexpr size_t fileHeaderBytes = 14;

enum Compression : uint32_t {
    rgb = 0,
    rle8 = 1,
    rle4 = 2,
    bitFields = 3,
    alphaBitFields = 6,
};

uint16_t readU16(const uint8_t* p)
{
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}

uint32_t readU32(const uint8_t* p)
{
    return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

bool isKnownHeaderSize(uint32_t bytes)
{
    switch (bytes) {
    case 12: case 16: case 40: case 52: case 56: case 64: case 108: case 124:
        return true;
    default:
        return false;
    }
}

// Where the pixels are and how they are stored, as the headers say.
struct BmpLayout {
    uint32_t headerBytes = 0;
    int64_t width = 0;
    int64_t height = 0;  // positive; topDown tells the row order
    bool topDown = false;
    unsigned bitCount = 0;
    uint32_t compression = rgb;
    std::array<uint32_t, 3> masks{};  // red, green, blue; 16 and 32 bits only
    size_t paletteOffset = 0;
    size_t paletteEntryBytes = 4;
    uint64_t paletteEntries = 0;  // entries actually present in the data
    size_t pixelOffset = 0;
};

bool isRle(const BmpLayout& layout) { return layout.compression == rle8 || layout.compression == rle4; }

uint64_t pixelCount(const BmpLayout& layout)
{
    return static_cast<uint64_t>(layout.width) * static_cast<uint64_t>(layout.height);
}

bool isContiguous(uint32_t mask)
{
    const uint32_t low = mask >> std::countr_zero(mask | 0x80000000u);
    return (low & (low + 1)) == 0;
}

bool bitCountFitsCompression(const BmpLayout& layout)
{
    switch (layout.compression) {
    case rgb:
        return layout.bitCount == 1 || layout.bitCount == 2 || layout.bitCount == 4 ||
               layout.bitCount == 8 || layout.bitCount == 16 || layout.bitCount == 24 ||
               layout.bitCount == 32;
    case rle8:
        return layout.bitCount == 8 && !layout.topDown;
    case rle4:
        return layout.bitCount == 4 && !layout.topDown;
    case bitFields:
    case alphaBitFields:
        // The 64-byte OS/2 header uses these numbers for other compressions.
        return (layout.bitCount == 16 || layout.bitCount == 32) && layout.headerBytes != 64;
    default:  // JPEG, PNG and anything unknown
        return false;
    }
}

// Reads the colour masks; their place depends on the header. Returns the end
// of the headers and masks, or 0 when the masks are missing or unusable.
size_t readMasks(const uint8_t* data, size_t size, size_t dib, BmpLayout& layout)
{
    size_t headerEnd = dib + layout.headerBytes;
    const bool fields = layout.compression == bitFields || layout.compression == alphaBitFields;
    if (!fields) {
        if (layout.bitCount == 16) {
            layout.masks = {0x7C00, 0x03E0, 0x001F};
        } else if (layout.bitCount == 32) {
            layout.masks = {0x00FF0000, 0x0000FF00, 0x000000FF};
        }
        return headerEnd;
    }
    const uint8_t* at = data + dib + 40;  // inside the header from 52 bytes on
    if (layout.headerBytes == 40) {
        // The masks follow the 40-byte header, with an alpha mask when asked.
        const size_t maskBytes = layout.compression == alphaBitFields ? 16 : 12;
        if (size - headerEnd < maskBytes) {
            return 0;
        }
        at = data + headerEnd;
        headerEnd += maskBytes;
    }
    layout.masks = {readU32(at), readU32(at + 4), readU32(at + 8)};
    for (uint32_t mask : layout.masks) {
        if (!isContiguous(mask)) {
            return 0;
        }
    }
    return headerEnd;
}

bool parseLayout(const uint8_t* data, size_t size, BmpLayout& layout)
{
    const bool fileHeader = size >= 2 && data[0] == 'B' && data[1] == 'M';
    const size_t dib = fileHeader ? fileHeaderBytes : 0;
    if (size < dib + 4) {
        return false;
    }
    layout.headerBytes = readU32(data + dib);
    if (!isKnownHeaderSize(layout.headerBytes) || size - dib < layout.headerBytes) {
        return false;
    }
    const uint8_t* header = data + dib;
    unsigned planes = 0;
    uint32_t colorsUsed = 0;
    if (layout.headerBytes == 12) {
        layout.width = readU16(header + 4);
        layout.height = readU16(header + 6);
        planes = readU16(header + 8);
        layout.bitCount = readU16(header + 10);
        layout.paletteEntryBytes = 3;
    } else {
        layout.width = static_cast<int32_t>(readU32(header + 4));
        const int64_t height = static_cast<int32_t>(readU32(header + 8));
        layout.topDown = height < 0;
        layout.height = height < 0 ? -height : height;
        planes = readU16(header + 12);
        layout.bitCount = readU16(header + 14);
        if (layout.headerBytes >= 40) {
            layout.compression = readU32(header + 16);
            colorsUsed = readU32(header + 32);
        }
    }
    if (planes != 1 || layout.width <= 0 || layout.height == 0 || pixelCount(layout) > maxBmpPixels ||
        !bitCountFitsCompression(layout)) {
        return false;
    }

    const size_t headerEnd = readMasks(data, size, dib, layout);
    if (headerEnd == 0) {
        return false;
    }

    // The palette lies between the headers and the pixels. Pictures of more
    // than 8 bits may carry one too (a hint for displays); it is skipped.
    layout.paletteOffset = headerEnd;
    uint64_t declared = colorsUsed;
    if (layout.bitCount <= 8) {
        const uint64_t full = uint64_t{1} << layout.bitCount;
        if (declared == 0 || declared > full) {
            declared = full;
        }
    }
    if (fileHeader) {
        const uint32_t pixelOffset = readU32(data + 10);
        if (pixelOffset < headerEnd || pixelOffset > size) {
            return false;
        }
        layout.pixelOffset = pixelOffset;
        declared = std::min<uint64_t>(declared, (pixelOffset - headerEnd) / layout.paletteEntryBytes);
    } else {
        const uint64_t paletteBytes = declared * layout.paletteEntryBytes;
        if (paletteBytes > size - headerEnd) {
            return false;
        }
        layout.pixelOffset = headerEnd + static_cast<size_t>(paletteBytes);
    }
    layout.paletteEntries = layout.bitCount <= 8 ? declared : 0;
    return true;
}

// Palette as RGB triples; entries the file does not give stay black.
using Palette = std::array<uint8_t, 256 * 3>;

Palette readPalette(const uint8_t* data, const BmpLayout& layout)
{
    Palette palette{};
    const uint8_t* entry = data + layout.paletteOffset;
    for (size_t i = 0; i < layout.paletteEntries; ++i, entry += layout.paletteEntryBytes) {
        palette[i * 3] = entry[2];
        palette[i * 3 + 1] = entry[1];
        palette[i * 3 + 2] = entry[0];
    }
    return palette;
}

// One colour mask: where its bits are and how they widen to 8 bits.
struct Channel {
    uint32_t mask = 0;
    unsigned shift = 0;
    std::array<uint8_t, 256> levels{};
};

Channel makeChannel(uint32_t mask)
{
    Channel channel;
    channel.mask = mask;
    if (mask == 0) {
        return channel;  // the channel is always 0
    }
    const unsigned low = static_cast<unsigned>(std::countr_zero(mask));
    const unsigned bits = static_cast<unsigned>(std::popcount(mask));
    // Keep the 8 highest bits of wider channels.
    const unsigned kept = std::min(bits, 8u);
    channel.shift = low + bits - kept;
    const unsigned top = (1u << kept) - 1;
    for (unsigned v = 0; v <= top; ++v) {
        channel.levels[v] = static_cast<uint8_t>((v * 255 + top / 2) / top);
    }
    return channel;
}

uint8_t channelValue(const Channel& channel, uint32_t pixel)
{
    return channel.levels[(pixel & channel.mask) >> channel.shift];
}

void convertPaletteRow(const uint8_t* src, uint8_t* dst, int64_t width, unsigned bitCount,
                       const Palette& palette)
{
    const unsigned indexMask = (1u << bitCount) - 1;
    for (int64_t x = 0; x < width; ++x, dst += 3) {
        const uint64_t bit = static_cast<uint64_t>(x) * bitCount;
        const unsigned shift = 8 - bitCount - static_cast<unsigned>(bit & 7);
        const unsigned index = (src[bit >> 3] >> shift) & indexMask;
        dst[0] = palette[index * 3];
        dst[1] = palette[index * 3 + 1];
        dst[2] = palette[index * 3 + 2];
    }
}

// Reads each pixel whole before writing it, so that it also converts a row
// in place towards lower addresses (dst <= src).
void convertBgrRow(const uint8_t* src, uint8_t* dst, int64_t width)
{
    for (int64_t x = 0; x < width; ++x, src += 3, dst += 3) {
        const uint8_t blue = src[0], green = src[1], red = src[2];
        dst[0] = red;
        dst[1] = green;
        dst[2] = blue;
    }
}

void convertMaskedRow(const uint8_t* src, uint8_t* dst, int64_t width, unsigned bitCount,
                      const std::array<Channel, 3>& channels)
{
    const unsigned bytes = bitCount / 8;
    for (int64_t x = 0; x < width; ++x, src += bytes, dst += 3) {
        const uint32_t pixel = bytes == 2 ? readU16(src) : readU32(src);
        dst[0] = channelValue(channels[0], pixel);
        dst[1] = channelValue(channels[1], pixel);
        dst[2] = channelValue(channels[2], pixel);
    }
}

uint64_t rowStride(const BmpLayout& layout)
{
    return (static_cast<uint64_t>(layout.width) * layout.bitCount + 31) / 32 * 4;
}

// The bytes the uncompressed pixels need; the last row may lack its padding.
// The pixel cap keeps this far inside 64 bits.
uint64_t uncompressedBytes(const BmpLayout& layout)
{
    const uint64_t lastRow = (static_cast<uint64_t>(layout.width) * layout.bitCount + 7) / 8;
    return rowStride(layout) * static_cast<uint64_t>(layout.height - 1) + lastRow;
}

// Rows go out packed, bottom row first. `out` may be the very buffer the
// pixels are in when decodesInPlace(layout) holds.
void decodeUncompressed(const uint8_t* pixels, const BmpLayout& layout, const Palette& palette, uint8_t* out)
{
    const uint64_t stride = rowStride(layout);
    const size_t outRow = static_cast<size_t>(layout.width) * 3;
    std::array<Channel, 3> channels;
    if (layout.bitCount == 16 || layout.bitCount == 32) {
        for (size_t i = 0; i < 3; ++i) {
            channels[i] = makeChannel(layout.masks[i]);
        }
    }
    for (int64_t row = 0; row < layout.height; ++row) {
        const uint8_t* src = pixels + static_cast<uint64_t>(row) * stride;
        const int64_t target = layout.topDown ? layout.height - 1 - row : row;
        uint8_t* dst = out + static_cast<size_t>(target) * outRow;
        if (layout.bitCount <= 8) {
            convertPaletteRow(src, dst, layout.width, layout.bitCount, palette);
        } else if (layout.bitCount == 24) {
            convertBgrRow(src, dst, layout.width);
        } else {
            convertMaskedRow(src, dst, layout.width, layout.bitCount, channels);
        }
    }
}

// Writes one RLE pixel; pixels past the row's end are dropped.
void putRlePixel(ImageRGB& image, int64_t x, int64_t y, unsigned index, const Palette& palette)
{
    if (x >= image.width) {
        return;
    }
    uint8_t* dst = image.pixels.data() + (static_cast<size_t>(y) * static_cast<size_t>(image.width) +
                                          static_cast<size_t>(x)) * 3;
    dst[0] = palette[index * 3];
    dst[1] = palette[index * 3 + 1];
    dst[2] = palette[index * 3 + 2];
}

// RLE8 and RLE4, bottom row first. False when the stream ends before the end
// of the bitmap while rows remain.
bool decodeRle(const uint8_t* src, size_t size, unsigned bitCount, const Palette& palette,
               ImageRGB& image)
{
    int64_t x = 0;
    int64_t y = 0;
    size_t at = 0;
    while (y < image.height) {
        if (size - at < 2) {
            return false;
        }
        const unsigned count = src[at];
        const unsigned value = src[at + 1];
        at += 2;
        if (count > 0) {  // a run of one index, or of two alternating nibbles
            for (unsigned i = 0; i < count && x < image.width; ++i, ++x) {
                const unsigned index = bitCount == 8 ? value : (i & 1 ? value & 15 : value >> 4);
                putRlePixel(image, x, y, index, palette);
            }
            continue;
        }
        if (value == 0) {  // end of line
            x = 0;
            ++y;
        } else if (value == 1) {  // end of bitmap
            return true;
        } else if (value == 2) {  // delta: move right and up
            if (size - at < 2) {
                return false;
            }
            x += src[at];
            y += src[at + 1];
            at += 2;
        } else {  // absolute run of `value` pixels, padded to 16 bits
            const size_t bytes = bitCount == 8 ? value : (value + 1) / 2;
            if (size - at < bytes) {
                return false;
            }
            for (unsigned i = 0; i < value; ++i, ++x) {
                const uint8_t byte = src[at + (bitCount == 8 ? i : i / 2)];
                const unsigned index = bitCount == 8 ? byte : (i & 1 ? byte & 15 : byte >> 4);
                putRlePixel(image, x, y, index, palette);
            }
            at += std::min(size - at, bytes + (bytes & 1));
        }
    }
    return true;
}

// Parses the headers and refuses pictures the data cannot hold, before
// anything is allocated for them.
bool readLayout(const uint8_t* data, size_t size, BmpLayout& layout)
{
    if (data == nullptr || !parseLayout(data, size, layout)) {
        return false;
    }
    const size_t pixelBytes = size - layout.pixelOffset;
    if (isRle(layout)) {
        return (pixelCount(layout) + maxRlePixelsPerByte - 1) / maxRlePixelsPerByte <= pixelBytes;
    }
    return uncompressedBytes(layout) <= pixelBytes;
}

// Bottom-up 24-bit rows shrink to packed RGB from the front: every output
// byte lies at or before the input byte it comes from, so the bitmap's own
// buffer can become the picture. Saves a second large buffer and a pass.
bool decodesInPlace(const BmpLayout& layout)
{
    return layout.bitCount == 24 && layout.compression == rgb && !layout.topDown;
}

std::unique_ptr<ImageRGB> makeImage(const BmpLayout& layout)
{
    auto image = std::make_unique<ImageRGB>();
    image->width = static_cast<int32_t>(layout.width);
    image->height = static_cast<int32_t>(layout.height);
    return image;
}

// Decodes into a new picture; the layout has passed readLayout.
std::unique_ptr<ImageRGB> decodeLaidOut(const uint8_t* data, size_t size, const BmpLayout& layout)
{
    auto image = makeImage(layout);
    try {
        image->pixels.resize(static_cast<size_t>(pixelCount(layout)) * 3);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    const Palette palette = readPalette(data, layout);
    const uint8_t* pixels = data + layout.pixelOffset;
    if (isRle(layout)) {
        if (!decodeRle(pixels, size - layout.pixelOffset, layout.bitCount, palette, *image)) {
            return nullptr;
        }
    } else {
        decodeUncompressed(pixels, layout, palette, image->pixels.data());
    }
    return image;
}

}  // namespace

std::unique_ptr<ImageRGB> decodeBmp(const uint8_t* data, size_t size)
{
    BmpLayout layout;
    if (!readLayout(data, size, layout)) {
        return nullptr;
    }
    return decodeLaidOut(data, size, layout);
}

std::unique_ptr<ImageRGB> decodeBmpBuffer(std::vector<uint8_t> bytes)
{
    BmpLayout layout;
    if (!readLayout(bytes.data(), bytes.size(), layout)) {
        return nullptr;
    }
    if (!decodesInPlace(layout)) {
        return decodeLaidOut(bytes.data(), bytes.size(), layout);
    }
    decodeUncompressed(bytes.data() + layout.pixelOffset, layout, Palette{}, bytes.data());
    auto image = makeImage(layout);
    image->pixels = std::move(bytes);
    image->pixels.resize(static_cast<size_t>(pixelCount(layout)) * 3);  // shrinks, keeps the buffer
    return image;
}

std::unique_ptr<ImageRGB> readBmpFile(const char* path)
{
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(openFileForReading(path), &std::fclose);
    if (!file || std::fseek(file.get(), 0, SEEK_END) != 0) {
        return nullptr;
    }
    const long length = std::ftell(file.get());
    if (length < 0 || static_cast<uint64_t>(length) > maxBmpFileBytes ||
        std::fseek(file.get(), 0, SEEK_SET) != 0) {
        return nullptr;
    }
    std::vector<uint8_t> bytes;
    try {
        bytes.resize(static_cast<size_t>(length));
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    if (std::fread(bytes.data(), 1, bytes.size(), file.get()) != bytes.size()) {
        return nullptr;
    }
    return decodeBmpBuffer(std::move(bytes));
}
