#include "scene/screen_capture.h"

#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <optional>
#include <random>
#include <string>

#include "platform/files.h"
#include "platform/gl.h"
#include "records/settings.h"
#include "scene/scene.h"

namespace {

constexpr int captureNameCount = 99;

std::string captureName(int index)
{
    char name[24];
    std::snprintf(name, sizeof name, "screen%02d.raw", index);
    return name;
}

constexpr int lastCaptureIndex = captureNameCount - 1;

// Gives the finished file the first free capture name. Another copy of the
// program may take the same name meanwhile: its capture is never replaced,
// this one moves on to the next name, as it does after a rename that fails
// for any other reason.
bool claimCaptureName(const std::string& partName)
{
    for (int index = 0; index < captureNameCount; ++index) {
        const std::string name = captureName(index);
        const RenameResult renamed = renameToFreeName(partName.c_str(), name.c_str());
        if (renamed == RenameResult::Renamed)
            return true;
        if (renamed == RenameResult::Failed)
            continue;
        // Looked at before it is opened, so what is replaced is what was
        // found unreadable. A folder opens, and is never replaceable anyway.
        const std::optional<FileIdentity> entry = replaceableEntry(name.c_str());
        if (entry && (index == lastCaptureIndex || !opensForReading(name.c_str())) &&
            replaceEntry(partName.c_str(), name.c_str(), *entry))
            return true;
    }
    return false;
}

// The size of the picture in bytes, or 0 when there is nothing to read: a
// side below 1, or beyond the largest viewport, which no drawable exceeds
// (and which keeps absurd settings from claiming gigabytes).
size_t pictureBytes(int32_t width, int32_t height)
{
    if (width <= 0 || height <= 0)
        return 0;
    GLint largestViewport[2] = {0, 0};
    glGetIntegerv(GL_MAX_VIEWPORT_DIMS, largestViewport);
    if (width > largestViewport[0] || height > largestViewport[1])
        return 0;
    const size_t rowBytes = static_cast<size_t>(width) * 3;
    if (static_cast<size_t>(height) > std::numeric_limits<size_t>::max() / rowBytes)
        return 0;
    return rowBytes * static_cast<size_t>(height);
}

// The block goes to a temporary file of this capture's own and takes a
// capture name only once it is written whole and closed, so a full disk or
// a failed write never leaves a cut-off capture nor spoils the screen98.raw
// already there. On failure the temporary file, which this capture made, is
// removed; nothing else is.
bool writeWholeCapture(const uint8_t* bytes, size_t count)
{
    std::random_device randomness;
    std::string partName;
    FILE* file = nullptr;
    for (int attempt = 0; attempt < temporaryCaptureNameCount && file == nullptr; ++attempt) {
        partName = temporaryCaptureName(uint64_t{randomness()} << 32 | randomness());
        file = createNewFile(partName.c_str());
    }
    if (file == nullptr)
        return false;
    const bool written = std::fwrite(bytes, 1, count, file) == count;
    const bool closed = std::fclose(file) == 0;
    if (written && closed && claimCaptureName(partName))
        return true;
    removeFile(partName.c_str());
    return false;
}

} // namespace

std::string temporaryCaptureName(uint64_t randomPart)
{
    char name[40];
    std::snprintf(name, sizeof name, "screen.raw.%016llx.part", static_cast<unsigned long long>(randomPart));
    return name;
}

bool writeScreenCapture(int32_t width, int32_t height)
{
    const size_t byteCount = pictureBytes(width, height);
    if (byteCount == 0)
        return false;
    // Cleared, so pixels the GL leaves alone (outside the window) come out
    // black rather than as stale memory.
    std::unique_ptr<uint8_t[]> bottomRowFirst(new (std::nothrow) uint8_t[byteCount]());
    std::unique_ptr<uint8_t[]> topRowFirst(new (std::nothrow) uint8_t[byteCount]);
    if (!bottomRowFirst || !topRowFirst)
        return false;

    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, bottomRowFirst.get());
    const size_t rowBytes = static_cast<size_t>(width) * 3;
    const size_t rows = static_cast<size_t>(height);
    for (size_t row = 0; row < rows; ++row)
        std::memcpy(topRowFirst.get() + (rows - 1 - row) * rowBytes, bottomRowFirst.get() + row * rowBytes,
                    rowBytes);
    bottomRowFirst.reset();

    return writeWholeCapture(topRowFirst.get(), byteCount);
}

// What the program shows is the configured size, anchored at the bottom
// left, also in a window the user has resized. A capture that cannot be
// written leaves no file and the program goes on.
void Scene::captureScreen() { writeScreenCapture(settings.width, settings.height); }
