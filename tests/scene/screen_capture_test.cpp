/*
 * Checks writeScreenCapture from outside, by the files it leaves in the working folder and the
 * pixels they hold. A test fills the folder with entries of chosen kinds, captures the current GL
 * window, then compares the sorted folder listing and the bytes of the files with what it expects.
 * Old entries are three bytes long and a window capture is 76,923, so size alone tells an
 * untouched file from an overwritten one. The working folder, the GL context and the process's
 * file size limit are shared state, so loops over cases clear or restore what the case before
 * left.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <unistd.h>
#include <vector>
#ifndef _WIN32
#include <sys/resource.h>
#include <sys/stat.h>
#endif

#include "platform/files.h"
#include "platform/gl.h"
#include "scene/screen_capture.h"
#include "tests/common/gl_test_context.h"
#include "tests/common/scratch_folder.h"

namespace {

namespace fs = std::filesystem;

// A width that is not a multiple of 4, so unpadded rows are seen.
constexpr int windowWidth = 333;
// Row 0 is the bottom row in GL, while the file begins with row 76.
constexpr int windowHeight = 77;
// 333 x 77 x 3 = 76,923 bytes. With rows padded to a multiple of 4 it would be 1,000 bytes a row
// instead of 999, or 77,000 in all.
constexpr size_t windowBytes = size_t{windowWidth} * windowHeight * 3;

// Two digits with a leading zero, so 5 gives screen05.raw and sorting by name is also sorting by
// index. The 12 characters and the closing zero fit in the 16 bytes.
std::string captureName(int index)
{
    char name[16];
    std::snprintf(name, sizeof name, "screen%02d.raw", index);
    return name;
}

// Binary mode keeps the bytes 13 and 10 as they are on Windows too. A file that cannot be opened
// gives an empty vector, which then fails the size checks of the callers.
std::vector<uint8_t> fileBytes(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Lists whatever is in the folder, not just captures, so a leftover temporary file shows up as
// well. The iterator's order is unspecified; sorting makes lists comparable with ==.
std::vector<std::string> folderEntries()
{
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator("."))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Every row its own colour, made with the bytes 10 and 13 (line ends to a
// text writer); the rows' left ends a block of another colour, so a row
// written back to front shows.
constexpr int blockWidth = 7;
// Red 200 is beyond the row number of the 77-row window, so block and row colours cannot be
// confused there.
constexpr Pixel blockColour{200, 13, 10};
// Red repeats every 256 rows, so the higher bits go into blue: row 0 is {0, 10, 13}, row 256 is
// {0, 10, 14} and row 599 is {87, 13, 15}.
Pixel rowColour(int row) { return {row & 0xFF, row % 2 ? 13 : 10, 13 + (row >> 8)}; }

// glClear ignores the viewport but obeys the scissor box, so it fills exact pixels without any
// drawing state. The scissor test must be enabled by the caller, or the whole window is cleared.
void clearRectangle(int x, int y, int width, int height, Pixel colour)
{
    glScissor(x, y, width, height);
    glClearColor(static_cast<float>(colour.red) / 255.0f, static_cast<float>(colour.green) / 255.0f,
                 static_cast<float>(colour.blue) / 255.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
}

// The block is cleared last because it covers the left 7 pixels of rows already coloured. The
// scissor test is switched off again so that later clears reach the whole window.
void drawRowPattern(int width, int height)
{
    glEnable(GL_SCISSOR_TEST);
    for (int row = 0; row < height; ++row)
        clearRectangle(0, row, width, 1, rowColour(row));
    clearRectangle(0, 0, blockWidth, height, blockColour);
    glDisable(GL_SCISSOR_TEST);
}

// Turns GL's bottom-first rows into the file's top-first order. It expects unpadded input of width
// x height x 3 bytes.
std::vector<uint8_t> rowsReversed(const std::vector<uint8_t>& pixels, int width, int height)
{
    const size_t rowBytes = size_t(width) * 3;
    std::vector<uint8_t> reversed;
    // The test comes before the decrement, so height 3 visits rows 2, 1, 0 and the unsigned
    // counter stops there; height 0 copies nothing.
    for (size_t row = size_t(height); row-- > 0;) {
        const uint8_t* start = pixels.data() + row * rowBytes;
        reversed.insert(reversed.end(), start, start + rowBytes);
    }
    return reversed;
}

// Takes the row as counted from the top of the file. For width 100, row 49 and column 7 the pixel
// starts at byte (4,900 + 7) x 3 = 14,721.
void expectPixel(const std::vector<uint8_t>& file, size_t width, size_t rowFromTop, size_t column, Pixel colour)
{
    const size_t at = (rowFromTop * width + column) * 3;
    // A fatal check, since the reads below would go past the end of a short file. It leaves only
    // this helper; the calling test goes on.
    ASSERT_LT(at + 2, file.size());
    EXPECT_EQ(file[at], colour.red) << "row " << rowFromTop << " column " << column;
    EXPECT_EQ(file[at + 1], colour.green) << "row " << rowFromTop << " column " << column;
    EXPECT_EQ(file[at + 2], colour.blue) << "row " << rowFromTop << " column " << column;
}

// Each test runs in an empty working folder of its own (test programs run
// side by side), with a window of windowWidth x windowHeight current.
class ScreenCaptureTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(openGLTestContext(windowWidth, windowHeight)) << glTestContextError(); }

    // A member, so the folder exists before SetUp runs and outlasts TearDown.
    ScratchFolder folder{ScratchFolder::Contents::Nothing};
};

// The context and the capture have separate sizes so that a capture smaller than the window can be
// asked for. The file size is written out, 100 x 50 x 3 = 15,000, instead of being computed in the
// test.
struct SizeCase {
    int contextWidth, contextHeight;
    int captureWidth, captureHeight;
    size_t fileSize;
};

TEST_F(ScreenCaptureTest, WritesTheRectangleTopRowFirstWithoutPadding)
{
    const SizeCase cases[] = {
        {800, 600, 800, 600, 1'440'000},
        {windowWidth, windowHeight, windowWidth, windowHeight, windowBytes},
        // A window larger than the settings: the bottom-left corner is read.
        {windowWidth, windowHeight, 100, 50, 15'000},
    };
    for (const SizeCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.captureWidth) + " x " + std::to_string(c.captureHeight));
        ASSERT_TRUE(openGLTestContext(c.contextWidth, c.contextHeight)) << glTestContextError();
        // Frees the name for this case; otherwise the second capture would go to screen01.raw and
        // the old file would be read again. In the first case there is nothing to remove, so the
        // result is ignored.
        std::remove("screen00.raw");
        drawRowPattern(c.contextWidth, c.contextHeight);
        // The capture packs its rows itself, whatever it finds.
        glPixelStorei(GL_PACK_ALIGNMENT, 4);

        ASSERT_TRUE(writeScreenCapture(c.captureWidth, c.captureHeight));

        const std::vector<uint8_t> file = fileBytes("screen00.raw");
        ASSERT_EQ(file.size(), c.fileSize);
        // Compares the whole picture with a read-back of the same bottom-left rectangle. The
        // single pixels below are checked against the drawn colours as well, so a mistake shared
        // by both reads would still show.
        EXPECT_EQ(file, rowsReversed(readBackBufferRGB(0, 0, c.captureWidth, c.captureHeight), c.captureWidth,
                                     c.captureHeight));
        const size_t width = size_t(c.captureWidth);
        const size_t lastRow = size_t(c.captureHeight) - 1;
        expectPixel(file, width, 0, 0, blockColour);
        expectPixel(file, width, 0, width - 1, rowColour(c.captureHeight - 1));
        // Column 7 is the first one right of the block, so this pins the block's width and shows
        // GL row 0 in the last row of the file.
        expectPixel(file, width, lastRow, blockWidth, rowColour(0));
        expectPixel(file, width, lastRow - 1, width - 1, rowColour(1));
    }
}

enum class EntryKind { File, Folder, Fifo, LinkToNowhere };

// A thing put in the folder before a capture; the same record later tells entryIsKind what should
// still be there.
struct PresentEntry {
    std::string name;
    EntryKind kind;
    // Owned by another user than the test's (which takes root).
    bool anotherUsers = false;
};

#ifndef _WIN32
constexpr uid_t anotherUser = 65534;
// Set once before main. Changing a file's owner needs root, so the cases with another user's files
// depend on this.
const bool runsAsRoot = geteuid() == 0;
#endif

// Returns void because the ASSERT macros and FAIL return from the function they stand in. The
// three bytes "old" are what entryIsKind looks for later.
void makeEntryOfItsKind(const PresentEntry& entry)
{
    switch (entry.kind) {
    case EntryKind::File:
        std::ofstream(entry.name, std::ios::binary) << "old";
        break;
    case EntryKind::Folder:
        fs::create_directory(entry.name);
        break;
#ifndef _WIN32
    case EntryKind::Fifo:
        ASSERT_EQ(mkfifo(entry.name.c_str(), 0644), 0);
        break;
    case EntryKind::LinkToNowhere:
        fs::create_symlink("nowhere", entry.name);
        break;
#else
    case EntryKind::Fifo:
    case EntryKind::LinkToNowhere:
        FAIL() << "Windows has no FIFOs, and its links need privileges";
#endif
    }
}

void makeEntry(const PresentEntry& entry)
{
    makeEntryOfItsKind(entry);
#ifndef _WIN32
    if (entry.anotherUsers) {
        // lchown changes the link itself. chown would follow it, and for a link to nowhere there
        // is no target to change.
        ASSERT_EQ(lchown(entry.name.c_str(), anotherUser, anotherUser), 0) << entry.name;
    }
#else
    ASSERT_FALSE(entry.anotherUsers) << "Windows files are guarded by their rights, not their owner";
#endif
}

// symlink_status does not follow links, so a link to nowhere is seen as a link rather than as
// missing. For a file the size must still be the three bytes of "old", which makes this a check
// that it was not overwritten.
bool entryIsKind(const std::string& name, EntryKind kind)
{
    const fs::file_status status = fs::symlink_status(name);
    switch (kind) {
    case EntryKind::File:
        return fs::is_regular_file(status) && fs::file_size(name) == 3;
    case EntryKind::Folder:
        return fs::is_directory(status);
    case EntryKind::Fifo:
        return fs::is_fifo(status);
    case EntryKind::LinkToNowhere:
        return fs::is_symlink(status);
    }
    return false;
}

#ifdef _WIN32
constexpr bool namesIgnoreCase = true;
#else
constexpr bool namesIgnoreCase = false;
#endif

// The text in what names the case in failure messages; written is the name the capture must take.
struct NameCase {
    const char* what;
    std::vector<PresentEntry> present;
    std::string written;
};

std::vector<PresentEntry> files(std::initializer_list<int> indices)
{
    std::vector<PresentEntry> entries;
    for (int index : indices)
        entries.push_back({captureName(index), EntryKind::File});
    return entries;
}

TEST_F(ScreenCaptureTest, TakesTheFirstFreeName)
{
    std::vector<NameCase> cases = {
        {"nothing present", {}, "screen00.raw"},
        {"a gap in the series", files({0, 1, 2, 3, 4, 6}), "screen05.raw"},
        // Windows does not tell the cases apart: there screen00.RAW is taken.
        {"other names do not count", {{"screen0.raw", EntryKind::File}, {"screen00.RAW", EntryKind::File}},
         namesIgnoreCase ? "screen01.raw" : "screen00.raw"},
        // A file cannot replace a folder.
        {"a folder", {{"screen00.raw", EntryKind::Folder}}, "screen01.raw"},
#ifndef _WIN32
        // Opened without waiting for a writer.
        {"a FIFO", {{"screen00.raw", EntryKind::Fifo}}, "screen01.raw"},
        // Exists but cannot be opened, even by root: the user's own is free,
        // and the link itself is replaced, its target not created.
        {"a link to nowhere", {{"screen00.raw", EntryKind::LinkToNowhere}}, "screen00.raw"},
#endif
    };
#ifndef _WIN32
    // Another user's is left alone, in a folder that would let it go (only
    // root can make one).
    if (runsAsRoot)
        cases.push_back({"another user's link to nowhere",
                         {{"screen00.raw", EntryKind::LinkToNowhere, true}, {"screen02.raw", EntryKind::File}},
                         "screen01.raw"});
#endif
    for (const NameCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The list is complete before the first removal, so the folder is not being walked while
        // it changes. remove_all also takes folders, and removes a link without touching its
        // target.
        for (const std::string& name : folderEntries())
            fs::remove_all(name);
        // Starts with the new file and adds the entries that should survive. A present entry with
        // the same name is left out, as with the link to nowhere, since it is replaced and must
        // appear once.
        std::vector<std::string> expectedEntries{c.written};
        for (const PresentEntry& entry : c.present) {
            makeEntry(entry);
            if (entry.name != c.written)
                expectedEntries.push_back(entry.name);
        }
        std::sort(expectedEntries.begin(), expectedEntries.end());

        ASSERT_TRUE(writeScreenCapture(windowWidth, windowHeight));

        EXPECT_EQ(folderEntries(), expectedEntries);
        // The status of the name itself: a link left in place with the capture written through it
        // would fail here.
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(c.written)));
        EXPECT_EQ(fileBytes(c.written).size(), windowBytes);
        for (const PresentEntry& entry : c.present) {
            if (entry.name != c.written) {
                EXPECT_TRUE(entryIsKind(entry.name, entry.kind)) << entry.name;
            }
        }
    }
}

TEST_F(ScreenCaptureTest, EachCaptureTakesTheNextName)
{
    // Eleven captures go from screen00.raw to screen10.raw, so the step from one digit to two is
    // covered.
    for (int capture = 0; capture < 11; ++capture)
        ASSERT_TRUE(writeScreenCapture(windowWidth, windowHeight)) << "capture " << capture;
    std::vector<std::string> expected;
    for (int index = 0; index <= 10; ++index)
        expected.push_back(captureName(index));
    EXPECT_EQ(folderEntries(), expected);
    EXPECT_EQ(fileBytes("screen10.raw").size(), windowBytes);
}

// Starts with indices 0 to 97 taken, which leaves screen98.raw, the last name of the series, for
// the test to fill as it needs.
class FullCaptureSeriesTest : public ScreenCaptureTest {
protected:
    void SetUp() override
    {
        ScreenCaptureTest::SetUp();
        for (int index = 0; index < 98; ++index)
            makeEntry({captureName(index), EntryKind::File});
    }
    void expectFirst98Untouched()
    {
        for (int index = 0; index < 98; ++index)
            EXPECT_TRUE(entryIsKind(captureName(index), EntryKind::File)) << captureName(index);
    }
};

TEST_F(FullCaptureSeriesTest, EveryCaptureOverwritesTheLastName)
{
    makeEntry({"screen98.raw", EntryKind::File});
    // The first round replaces a three-byte file, the second a capture of full size. The count
    // staying at 99 shows that no screen99.raw and no temporary file appears.
    for (int capture = 0; capture < 2; ++capture) {
        ASSERT_TRUE(writeScreenCapture(windowWidth, windowHeight));
        EXPECT_EQ(fileBytes("screen98.raw").size(), windowBytes);
        EXPECT_EQ(folderEntries().size(), 99u);
    }
    expectFirst98Untouched();
}

#ifndef _WIN32
TEST_F(FullCaptureSeriesTest, LeavesAnotherUsersLastNameAlone)
{
    if (!runsAsRoot)
        GTEST_SKIP() << "only root can make another user's file";
    makeEntry({"screen98.raw", EntryKind::File, true});
    EXPECT_FALSE(writeScreenCapture(windowWidth, windowHeight));
    EXPECT_EQ(folderEntries().size(), 99u);
    // The entry must still be three bytes long; the return value alone would not show that it had
    // been replaced before the failure.
    EXPECT_TRUE(entryIsKind("screen98.raw", EntryKind::File)) << "another user's screen98.raw was replaced";
    expectFirst98Untouched();
}
#endif

// A capture that fails returns false and leaves nothing behind.

TEST_F(FullCaptureSeriesTest, FailsWhenTheLastNameIsAFolder)
{
    makeEntry({"screen98.raw", EntryKind::Folder});
    EXPECT_FALSE(writeScreenCapture(windowWidth, windowHeight));
    EXPECT_EQ(folderEntries().size(), 99u);
    EXPECT_TRUE(entryIsKind("screen98.raw", EntryKind::Folder));
    expectFirst98Untouched();
}

TEST_F(ScreenCaptureTest, FailsWithoutAPictureToHold)
{
    // The limits depend on the driver, so they are asked for, and one more than each is used in
    // the list below.
    GLint largestViewport[2] = {0, 0};
    glGetIntegerv(GL_MAX_VIEWPORT_DIMS, largestViewport);
    const int32_t smallest = std::numeric_limits<int32_t>::min();
    const int32_t largest = std::numeric_limits<int32_t>::max();
    // Two negative sides have a positive product, so a check of the product alone would let them
    // through. The largest pair needs about 1.38e19 bytes, more than a signed 64-bit number holds.
    const int32_t sizes[][2] = {
        {0, windowHeight},
        {windowWidth, 0},
        {-1, windowHeight},
        {windowWidth, -600},
        {smallest, smallest},
        {largestViewport[0] + 1, 1},
        {1, largestViewport[1] + 1},
        {largest, largest},
    };
    for (const auto& size : sizes) {
        SCOPED_TRACE(std::to_string(size[0]) + " x " + std::to_string(size[1]));
        EXPECT_FALSE(writeScreenCapture(size[0], size[1]));
        EXPECT_TRUE(folderEntries().empty());
    }
}

// Another copy of the program capturing into the same folder has a
// temporary file of its own there; this one leaves it alone.
TEST_F(ScreenCaptureTest, LeavesOtherCopiesTemporaryFilesAlone)
{
    const std::string theirs = temporaryCaptureName(0x0123456789abcdef);
    // Sixteen hexadecimal digits, with the leading zero kept.
    EXPECT_EQ(theirs, "screen.raw.0123456789abcdef.part");
    std::ofstream(theirs, std::ios::binary) << "half a capture";
    ASSERT_TRUE(writeScreenCapture(windowWidth, windowHeight));
    // The temporary name comes first because '.' sorts before '0'.
    EXPECT_EQ(folderEntries(), (std::vector<std::string>{theirs, "screen00.raw"}));
    EXPECT_EQ(fileBytes(theirs).size(), std::string("half a capture").size());
}

#ifndef _WIN32
TEST_F(ScreenCaptureTest, FailsWhenTheWorkingFolderIsGone)
{
    // Nothing, not even root, creates a file in a removed folder.
    ASSERT_EQ(rmdir(folder.path().c_str()), 0);
    // The process still stands in the removed folder, so a relative name has no folder to be
    // created in.
    EXPECT_FALSE(writeScreenCapture(windowWidth, windowHeight));
    EXPECT_FALSE(fs::exists("screen00.raw"));
}

// The limit on file size binds root too; past it a write fails as on a
// full disk.
class FileSizeLimit {
public:
    // SIGXFSZ is ignored before the limit is lowered, because by default it ends the process at
    // the first write past the limit. Ignored, it lets the write return an error instead.
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &saved);
        previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limited = saved;
        // Only the soft limit is lowered. The hard one stays, so the destructor can raise the soft
        // one again without privileges.
        limited.rlim_cur = bytes;
        applied = setrlimit(RLIMIT_FSIZE, &limited) == 0;
    }
    // Undoes the two changes in reverse order, so the signal stays ignored until the old limit is
    // back.
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, previousHandler);
    }
    // A copy would put the saved limit and handler back a second time, perhaps in the middle of
    // another limit's life.
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

    bool applied = false;

private:
    rlimit saved{};
    void (*previousHandler)(int) = nullptr;
};

TEST_F(ScreenCaptureTest, FailsWhenTheFileCannotBeWrittenWhole)
{
    // Both rounds share one folder. The first must leave it empty, so the second can fill all 99
    // names from the start.
    for (const bool allNamesTaken : {false, true}) {
        SCOPED_TRACE(allNamesTaken ? "all names taken" : "no name taken");
        if (allNamesTaken)
            for (int index = 0; index < 99; ++index)
                makeEntry({captureName(index), EntryKind::File});
        bool captured = true;
        {
            // Half of 76,923 bytes is 38,461, so the capture can begin to write but cannot finish.
            // The scope ends right after the call, which lifts the limit before the test reports
            // or reads anything.
            const FileSizeLimit limit(windowBytes / 2);
            ASSERT_TRUE(limit.applied);
            captured = writeScreenCapture(windowWidth, windowHeight);
        }
        EXPECT_FALSE(captured);
        EXPECT_EQ(folderEntries().size(), allNamesTaken ? 99u : 0u);
        if (allNamesTaken) {
            // Even when the last name has to be overwritten, its old content must survive until a
            // whole capture can take its place.
            EXPECT_TRUE(entryIsKind("screen98.raw", EntryKind::File)) << "the old screen98.raw was spoilt";
        }
    }
}

#endif

} // namespace
