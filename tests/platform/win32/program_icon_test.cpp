#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <set>
#include <utility>

namespace {

// The program's icon is resource 103 of ghosttrail.exe: two 32 x 32
// images, with 16 and with 256 colours, that the system can load.
TEST(ProgramIcon, Resource103HoldsBoth32By32Images)
{
    HMODULE program = LoadLibraryExA(GHOSTTRAIL_PROGRAM, nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(program, nullptr) << GHOSTTRAIL_PROGRAM;
    HRSRC group = FindResourceA(program, MAKEINTRESOURCEA(103), RT_GROUP_ICON);
    ASSERT_NE(group, nullptr);
    const auto* bytes = static_cast<const uint8_t*>(LockResource(LoadResource(program, group)));
    ASSERT_NE(bytes, nullptr);

    uint16_t count = 0;
    std::memcpy(&count, bytes + 4, sizeof count);
    ASSERT_EQ(count, 2);
    // Colour count (0 for 256) and bits per pixel of each image.
    std::set<std::pair<int, int>> colourCountsAndBits;
    for (int i = 0; i < count; ++i) {
        // Reserved, type and count take 6 bytes, then each entry 14: width,
        // height, colour count, reserved, planes, bits per pixel, ...
        const uint8_t* entry = bytes + 6 + 14 * i;
        EXPECT_EQ(entry[0], 32);
        EXPECT_EQ(entry[1], 32);
        uint16_t bits = 0;
        std::memcpy(&bits, entry + 6, sizeof bits);
        colourCountsAndBits.insert({entry[2], bits});
    }
    EXPECT_EQ(colourCountsAndBits, (std::set<std::pair<int, int>>{{16, 4}, {0, 8}}));

    HANDLE icon = LoadImageA(program, MAKEINTRESOURCEA(103), IMAGE_ICON, 32, 32, 0);
    EXPECT_NE(icon, nullptr);
    if (icon)
        DestroyIcon(static_cast<HICON>(icon));
    FreeLibrary(program);
}

} // namespace
