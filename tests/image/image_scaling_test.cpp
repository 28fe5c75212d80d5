#include <gtest/gtest.h>

#include "image/image_scaling.h"

namespace {

ImageRGB picture(int width, int height, std::vector<uint8_t> pixels)
{
    ImageRGB image;
    image.width = width;
    image.height = height;
    image.pixels = std::move(pixels);
    return image;
}

TEST(ImageScalingTest, NearestPowerOfTwo)
{
    const std::pair<int, int> cases[] = {{0, 1},   {1, 1},    {2, 2},    {3, 4},    {5, 4},    {6, 8},
                                         {37, 32}, {45, 32},  {47, 32},  {48, 64},  {60, 64},  {100, 128},
                                         {64, 64}, {8191, 8192}, {12287, 8192}, {12288, 16384}};
    for (const auto& [side, power] : cases)
        EXPECT_EQ(nearestPowerOfTwo(side), power) << side;
}

TEST(ImageScalingTest, EveryRowAndColumnKeepsItsShare)
{
    // A uniform picture stays uniform, its top row and right column included.
    const ImageRGB grey = picture(5, 4, std::vector<uint8_t>(5 * 4 * 3, 200));
    const ImageRGB scaled = scaleImage(grey, 4, 4);
    ASSERT_EQ(scaled.pixels.size(), 4u * 4 * 3);
    for (uint8_t value : scaled.pixels)
        EXPECT_EQ(value, 200);

    // Three columns onto four: each new pixel averages the area it covers.
    const ImageRGB columns = picture(3, 1, {0, 0, 0, 120, 120, 120, 240, 240, 240});
    const ImageRGB wider = scaleImage(columns, 4, 1);
    EXPECT_EQ(wider.pixels[0], 0);
    EXPECT_EQ(wider.pixels[3], 80);   // a quarter of black, half of 120: (0.25 * 0 + 0.5 * 120) / 0.75
    EXPECT_EQ(wider.pixels[6], 160);  // (0.5 * 120 + 0.25 * 240) / 0.75
    EXPECT_EQ(wider.pixels[9], 240);

    // Rows onto fewer rows: averages; the channels stay apart.
    const ImageRGB rows = picture(1, 2, {255, 0, 10, 0, 255, 30});
    const ImageRGB shorter = scaleImage(rows, 1, 1);
    EXPECT_EQ(shorter.pixels, (std::vector<uint8_t>{128, 128, 20}));

    const ImageRGB single = picture(1, 1, {7, 8, 9});
    const ImageRGB grown = scaleImage(single, 2, 4);
    for (size_t i = 0; i < grown.pixels.size(); ++i)
        EXPECT_EQ(grown.pixels[i], 7 + i % 3);
}

} // namespace
