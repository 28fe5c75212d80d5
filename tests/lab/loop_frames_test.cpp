// The moving pictures, drawn through each contestant's own unit: every
// technique the table shows moving, and no other, writes its whole frames,
// one after another as the model turns.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>
#include <unistd.h>

#include "lab/loop_frames.h"
#include "lab/techniques.h"
#include "lab_window.h"

namespace {

class MovingPictures : public LabWindow {};

std::vector<char> bytesOf(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

TEST_F(MovingPictures, EveryTechniqueShownMovingWritesItsFramesThroughItsUnit)
{
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("ghosttrail-loops-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const double speeds[3] = {0.0, 0.0, 60.0};
    ASSERT_TRUE(writeLoopFrames(folder.string(), motionAfter(speeds, 10.0), 60, 4));
    int looped = 0;
    for (const LabTechnique& technique : labTechniques()) {
        const std::filesystem::path first = folder / (std::string(technique.id) + "_0000.raw");
        EXPECT_EQ(std::filesystem::exists(first), technique.movingLoop) << technique.id;
        if (!technique.movingLoop)
            continue;
        ++looped;
        const std::vector<char> frame = bytesOf(first);
        ASSERT_EQ(frame.size(), static_cast<size_t>(frameWidth) * frameHeight * 3) << technique.id;
        // Mode 0 shows its blur texture, updated every third frame.
        EXPECT_NE(frame, bytesOf(folder / (std::string(technique.id) + "_0003.raw")))
            << technique.id << ": the model did not move";
    }
    EXPECT_GT(looped, 0);
    std::filesystem::remove_all(folder);
}

} // namespace
