#include "scene/screen_capture.h"

#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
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

// The first index from `from` on whose name does not open for reading; the
// last index when all are taken.
int firstFreeCaptureIndex(int from)
{
    for (int index = from; index < lastCaptureIndex; ++index)
        // A folder opens too, so it counts as taken: no file can replace it.
        if (!opensForReading(captureName(index).c_str()))
            return index;
    return lastCaptureIndex;
}

// Gives the finished file the first free capture name. Another copy of the
// program may take the same name meanwhile: its capture is never replaced,
// this one moves on to the next free name. A name taken by something that
// does not open for reading counts as free, and with all names taken
// screen98.raw is replaced.
bool claimCaptureName(const std::string& partName)
{
    for (int index = firstFreeCaptureIndex(0);; index = firstFreeCaptureIndex(index + 1)) {
        const std::string name = captureName(index);
        if (index == lastCaptureIndex)
            return replaceFile(partName.c_str(), name.c_str());
        switch (renameToFreeName(partName.c_str(), name.c_str())) {
        case RenameResult::Renamed:
            return true;
        case RenameResult::Failed:
            return false;
        case RenameResult::NameTaken:
            if (!opensForReading(name.c_str()))
                return replaceFile(partName.c_str(), name.c_str());
            break;
        }
    }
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

// The block goes to a temporary file of this process's own and takes a
// capture name only once it is written whole and closed, so a full disk or
// a failed write never leaves a cut-off capture nor spoils the screen98.raw
// already there. On failure the temporary file is removed.
bool writeWholeCapture(const uint8_t* bytes, size_t count)
{
    std::string partName;
    FILE* file = nullptr;
    for (int attempt = 0; attempt < temporaryCaptureNameCount && file == nullptr; ++attempt) {
        partName = temporaryCaptureName(attempt);
        // What an interrupted capture of an earlier process with this id
        // left goes; another process's temporary files are left alone.
        removeFile(partName.c_str());
        file = createNewFile(partName.c_str());
    }
    if (file == nullptr)
        return false;
    const bool written = std::fwrite(bytes, 1, count, file) == count;
    const bool closed = std::fclose(file) == 0;
    if (written && closed && claimCaptureName(partName))
        return true;
    std::remove(partName.c_str());
    return false;
}

} // namespace

std::string temporaryCaptureName(int attempt)
{
    const std::string owned = "screen.raw." + std::to_string(currentProcessId());
    return attempt == 0 ? owned + ".part" : owned + "." + std::to_string(attempt) + ".part";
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
