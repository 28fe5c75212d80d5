/*
 * Sets F in the key table, draws a frame and checks the raw picture files left in the working
 * folder. One test compares the file byte for byte with the back buffer read after the frame; the
 * other makes every capture name unwritable, then checks that F is still cleared, a later frame
 * runs and no picture or .part file remains.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/virtual_keys.h"
#include "tests/scene/scene_fixture.h"

namespace {

std::vector<uint8_t> fileBytes(const char* path)
{
    std::ifstream file(path, std::ios::binary);
    // A file that cannot be opened gives an empty vector, which the size check in the test
    // catches.
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// The back buffer, top row first, as a capture stores it.
std::vector<uint8_t> backBufferTopRowFirst()
{
    const std::vector<uint8_t> bottomFirst = readBackBufferRGB(0, 0, width, height);
    std::vector<uint8_t> topFirst;
    const size_t rowBytes = size_t{width} * 3;
    // OpenGL returns the bottom row first, so the copy starts at the last one: at 400 x 300, row
    // 299 begins at byte 299 * 1200 = 358800.
    for (int row = height - 1; row >= 0; --row)
        topFirst.insert(topFirst.end(), bottomFirst.begin() + static_cast<std::ptrdiff_t>(row * rowBytes),
                        bottomFirst.begin() + static_cast<std::ptrdiff_t>((row + 1) * rowBytes));
    return topFirst;
}

class FrameCaptureTest : public SceneTest {};

TEST_F(FrameCaptureTest, FHoldsTheFinishedFrameWithItsOverlay)
{
    blurState.mode = BlurMode::MultiPass;
    buildScene();
    keyTable[vk::letter('H')] = true;
    keyTable[vk::letter('F')] = true;
    frame(0.05);
    EXPECT_FALSE(keyTable[vk::letter('F')]) << "F acts once a key-down";
    const std::vector<uint8_t> capture = fileBytes("screen00.raw");
    ASSERT_EQ(capture.size(), size_t{width} * height * 3);
    EXPECT_TRUE(capture == backBufferTopRowFirst());

    // The first frame cleared the key, so a second capture needs it set again.
    keyTable[vk::letter('F')] = true;
    frame(0.05);
    EXPECT_TRUE(std::filesystem::exists("screen01.raw"));
}

TEST_F(FrameCaptureTest, AFolderThatCannotBeWrittenLeavesNoFileAndFramesGoOn)
{
    buildScene();
    const std::filesystem::path scratch = std::filesystem::current_path();
#ifdef _WIN32
    // Windows keeps a working folder from being removed; folders under
    // every capture name, which no file replaces, leave the capture nowhere
    // to go just as surely.
    for (int index = 0; index < 99; ++index) {
        char name[16];
        std::snprintf(name, sizeof name, "screen%02d.raw", index);
        std::filesystem::create_directory(name);
    }
    keyTable[vk::letter('F')] = true;
    frame(0.05);
    EXPECT_FALSE(keyTable[vk::letter('F')]);
#else
    std::filesystem::create_directory("gone");
    std::filesystem::current_path("gone");
    std::filesystem::remove(scratch / "gone"); // nothing, not even root, can create files here now
    keyTable[vk::letter('F')] = true;
    frame(0.05);
    EXPECT_FALSE(keyTable[vk::letter('F')]);
    // The folder must be restored before the next frame, which would otherwise still run in the
    // removed one.
    std::filesystem::current_path(scratch);
#endif
    frame(0.05);
    for (const auto& entry : std::filesystem::directory_iterator(scratch)) {
        if (entry.path().extension() == ".raw" || entry.path().extension() == ".part") {
            // Folders made above to block the names also end in .raw, so only non-folders fail.
            EXPECT_TRUE(entry.is_directory()) << entry.path();
        }
    }
}

} // namespace
