/*
 * Feeds settings files with exact contents to readSettingsFile and checks both things it gives
 * back: the returned flag, true when the fullscreen question should be asked, and the Settings
 * record it fills. Ordinary line rules sit in one table that runs through a single parameterised
 * test, while missing files, directories, FIFOs, devices and oversized files have tests of their
 * own. Each test starts from a fresh record, so a key the file leaves out must still hold its
 * default. Tests that create files first enter a ScratchFolder, because the paths they use are
 * relative to the working directory.
 */
#include "app/settings_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include "tests/common/hang_watchdog.h"
#include "tests/common/scratch_folder.h"

namespace {

struct SettingsCase {
    // Becomes part of the test's name, so it must be unique in the table and hold letters and
    // digits without spaces.
    const char* name;
    // A std::string rather than a C string, so a case can carry NUL bytes through to the file.
    std::string file;
    Settings expected;
    bool askFullscreen;
};

// The values go into Settings by position, and the two bools are easy to swap unnoticed:
// make(1024, 768, 32, true, false) means fullscreen on, English off.
Settings make(int width, int height, int colorBits, bool fullscreen, bool english)
{
    return Settings{width, height, colorBits, fullscreen, english};
}

// Follows the record's own initialisers, while rows built with make() spell out 800, 600 and 16
// and would fail if a default changed.
const Settings defaults{};

// A string literal with the NUL bytes inside it kept.
template <size_t N> std::string withNul(const char (&literal)[N]) { return std::string(literal, N - 1); }

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// SettingsCase; failures then show the case's name instead of a dump of the struct's bytes.
void PrintTo(const SettingsCase& c, std::ostream* out) { *out << c.name; }

class SettingsRules : public ::testing::TestWithParam<SettingsCase> {};

TEST_P(SettingsRules, ReadsAsExpected)
{
    const SettingsCase& c = GetParam();
    // Must come before the write below, which puts init.txt into the current directory.
    const ScratchFolder folder(ScratchFolder::Contents::Nothing);
    Settings read;
    const bool ask = readSettingsFile(ScratchFolder::write("init.txt", c.file).c_str(), read);

    EXPECT_EQ(ask, c.askFullscreen);
    EXPECT_EQ(read.width, c.expected.width);
    EXPECT_EQ(read.height, c.expected.height);
    EXPECT_EQ(read.colorBits, c.expected.colorBits);
    EXPECT_EQ(read.fullscreen, c.expected.fullscreen);
    EXPECT_EQ(read.english, c.expected.english);
}

// Where a default could hide the result, the row first moves away from it: "fullscreen=n" precedes
// "fullscreen=Always", since fullscreen already starts true. The long rows put their second part
// past character 100, for example 13 + 91 = 104 characters before "width=640". In NulEndsTheLine
// the literal is split after \0 because "\00" would be read as one octal escape and lose the digit
// 0.
INSTANTIATE_TEST_SUITE_P(
    Lines, SettingsRules,
    ::testing::Values(
        SettingsCase{"TypicalFile",
                     "width = 1024\nHeight=768 // screen height\ncolorbit=32\nfullscreen=maybe\nlanguage=1\n",
                     make(1024, 768, 32, true, false), true},
        SettingsCase{"EmptyFile", "", defaults, false},
        SettingsCase{"ZeroWidthBecomesDefault", "width=0\n", defaults, false},
        SettingsCase{"NonNumberBecomesDefault", "width=abc\n", defaults, false},
        SettingsCase{"SpacesInsideValueDropped", "width=1 024\n", make(1024, 600, 16, true, true), false},
        SettingsCase{"TabsDropped", "\twidth\t=\t640\n", make(640, 600, 16, true, true), false},
        SettingsCase{"KeyIsCaseInsensitive", "WIDTH=640\n", make(640, 600, 16, true, true), false},
        SettingsCase{"FullscreenNo", "fullscreen=No\n", make(800, 600, 16, false, true), false},
        SettingsCase{"FullscreenYesAfterNo", "fullscreen=n\nfullscreen=yes\n", defaults, false},
        SettingsCase{"FullscreenAlways", "fullscreen=n\nfullscreen=Always\n", defaults, false},
        SettingsCase{"FullscreenZeroChangesNothing", "fullscreen=0\n", defaults, false},
        SettingsCase{"FullscreenEmptyChangesNothing", "fullscreen=\n", defaults, false},
        SettingsCase{"ValueKeepsCase", "fullscreen=Maybe\n", defaults, true},
        SettingsCase{"LaterLineWins", "fullscreen=yes\nfullscreen=no\n", make(800, 600, 16, false, true), false},
        SettingsCase{"LanguageEnglish", "language=1\nlanguage=0\n", defaults, false},
        SettingsCase{"LanguageSlovak", "language=1\n", make(800, 600, 16, true, false), false},
        SettingsCase{"LanguageTwoChangesNothing", "language=1\nlanguage=2\n", make(800, 600, 16, true, false),
                     false},
        SettingsCase{"SlashStartsComment", "height=768/2\n", make(800, 768, 16, true, true), false},
        SettingsCase{"CommentOnlyLine", "// width=640\n", defaults, false},
        SettingsCase{"NoEqualsMeansEmptyValue", "width=640\nwidth\n", defaults, false},
        SettingsCase{"SecondEqualsDropped", "width==6=40\n", make(640, 600, 16, true, true), false},
        SettingsCase{"CrLfLineEnds", "width=1024\r\nheight=768\r\nfullscreen=no\r\n",
                     make(1024, 768, 16, false, true), false},
        SettingsCase{"NegativeKept", "width=-5\n", make(-5, 600, 16, true, true), false},
        SettingsCase{"PlusSignRead", "width=+640\n", make(640, 600, 16, true, true), false},
        // Only a sign or a digit starts a number: a carriage return or a form
        // feed before the digits is some other character.
        SettingsCase{"WhiteSpaceBeforeDigitsIsNoNumber", "width=\r640\nheight=\f480\n", defaults, false},
        SettingsCase{"HugeValueClamped", "width=99999999999999999999\n", make(INT32_MAX, 600, 16, true, true),
                     false},
        SettingsCase{"UnknownKeyIgnored", "colorbits=32\ndepth=24\n=5\n", defaults, false},
        SettingsCase{"NoTrailingNewline", "colorbit=24", make(800, 600, 24, true, true), false},
        // A line longer than a hundred characters is still one line: what
        // follows a value in it belongs to that value, spaces in a value
        // are dropped however many, and a comment runs to the line's end.
        SettingsCase{"LongLineAfterAValueBelongsToIt", "fullscreen=no" + std::string(91, ' ') + "width=640\n",
                     make(800, 600, 16, false, true), false},
        SettingsCase{"LongRunOfSpacesInAValue", "width=" + std::string(100, ' ') + "640\n",
                     make(640, 600, 16, true, true), false},
        SettingsCase{"LongCommentHidesASetting", "//" + std::string(97, 'x') + "width=640\n", defaults, false},
        SettingsCase{"ThousandsOfCharacters", std::string(5000, 'q') + "\nheight=480\n",
                     make(800, 480, 16, true, true), false},
        SettingsCase{"NulEndsTheLine", withNul("width=64\0" "0\nheight=480\n"),
                     make(64, 480, 16, true, true), false},
        SettingsCase{"NulBytesOnly", std::string(4096, '\0'), defaults, false},
        SettingsCase{"BinaryJunk", withNul("\x89PNG\r\n\x1a\n\xff\xfe=\x01\x02/=\x7f"), defaults, false}),
    [](const ::testing::TestParamInfo<SettingsCase>& test) { return std::string(test.param.name); });

// Spells the default values out as numbers, so a change to them in Settings shows up here even
// though the table's defaults rows would follow it.
TEST(SettingsFile, MissingFileKeepsDefaultsAndAsks)
{
    Settings read;
    EXPECT_TRUE(readSettingsFile("no/such/dir/init.txt", read));
    EXPECT_EQ(read.width, 800);
    EXPECT_EQ(read.height, 600);
    EXPECT_EQ(read.colorBits, 16);
    EXPECT_TRUE(read.fullscreen);
    EXPECT_TRUE(read.english);
}

TEST(SettingsFile, DirectoryCountsAsUnreadable)
{
    Settings read;
    EXPECT_TRUE(readSettingsFile(std::filesystem::temp_directory_path().string().c_str(), read));
    EXPECT_EQ(read.width, 800);
}

#ifndef _WIN32
// Something that is not a regular file is read as no file at all, and at
// once: a FIFO would wait for a writer for ever, /dev/zero never ends.
TEST(SettingsFile, FifoOrDeviceCountsAsMissing)
{
    const ScratchFolder folder(ScratchFolder::Contents::Nothing);
    const std::string fifo = "fifo";
    const std::string zero = "zero";
    // An assertion that stops the test, because a path that does not exist also returns true and
    // the FIFO case would pass without testing anything.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // A link gives the device a name inside the folder; making a device node would need special
    // rights.
    std::filesystem::create_symlink("/dev/zero", zero);
    for (const std::string& path : {fifo, zero}) {
        SCOPED_TRACE(path);
        Settings read;
        // Differs from the default 800, so the check below can tell an untouched record from one
        // reset to defaults.
        read.width = 1;
        bool ask = false;
        {
            // The inner block limits the watchdog to the read itself; its destructor stops the
            // timer before the results are checked.
            const HangWatchdog watchdog("reading the settings from " + path);
            ask = readSettingsFile(path.c_str(), read);
        }
        EXPECT_TRUE(ask);
        EXPECT_EQ(read.width, 1) << "the defaults are not touched";
    }
}
#endif

// A settings file is a few lines: only its first megabyte is read, so a
// file that grows without end, or a huge one put there by mistake, cannot
// hold up the start.
TEST(SettingsFile, OnlyTheFirstMegabyteIsRead)
{
    constexpr size_t megabyte = size_t{1} << 20;
    const std::string head = "width=640\n";
    const ScratchFolder folder(ScratchFolder::Contents::Nothing);
    struct Case {
        const char* what;
        std::string tail;
        // The expected height; 600 means that the height line had no effect.
        int32_t height;
    };
    // Each tail starts 9 bytes before the end of the first megabyte.
    const Case cases[] = {
        {"a line the limit cuts is dropped", "height=480\ncolorbit=32\n", 600},
        {"a line that ends with the file is read", "height=48", 48},
        {"a line that ends at the limit is read", "height=4\ncolorbit=32\n", 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // With the 10 bytes of head this makes 1048576 - 10 - 9 = 1048557 newlines, so 9 bytes of
        // the tail fit. "height=48" fills them in the first two cases: followed by "0" the line is
        // cut and dropped, at the end of the file it counts as 48. In the third, "height=4" and
        // its newline fit exactly.
        const std::string filler(megabyte - head.size() - 9, '\n');
        Settings read;
        const std::string path = ScratchFolder::write("init.txt", head + filler + c.tail);
        EXPECT_FALSE(readSettingsFile(path.c_str(), read));
        EXPECT_EQ(read.width, 640);
        EXPECT_EQ(read.height, c.height);
        // Where the tail has a colorbit=32 line, it lies wholly beyond the limit, so the default
        // 16 shows that it was not read.
        EXPECT_EQ(read.colorBits, 16);
    }
}

// Reads the file in the source tree directly. Fullscreen being off is what proves the file took
// effect, since 800 and 600 are also the defaults.
TEST(SettingsFile, ShippedFileOpensAWindowedStart)
{
    Settings read;
    EXPECT_FALSE(readSettingsFile(GHOSTTRAIL_SOURCE_DIR "/data/init.txt", read));
    EXPECT_FALSE(read.fullscreen);
    EXPECT_EQ(read.width, 800);
    EXPECT_EQ(read.height, 600);
}

} // namespace
