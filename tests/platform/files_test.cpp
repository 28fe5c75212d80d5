#include "platform/files.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#ifndef _WIN32
#include <sys/stat.h>
#endif

#include "tests/common/hang_watchdog.h"
#include "tests/common/scratch_folder.h"

namespace {

namespace fs = std::filesystem;

// Names in a folder of the test's own, removed with it.
class FilesTest : public ::testing::Test {
protected:
    std::string path(const char* name) const { return (folder.path() / name).string(); }

    // Starts empty, so the names the tests call missing or free really are.
    ScratchFolder folder{ScratchFolder::Contents::Nothing};
};

std::string contents(FILE* file)
{
    std::string read;
    char block[64];
    size_t got = 0;
    // Reads until a block comes back empty, so texts longer than 64 bytes work; append takes the
    // length and keeps zero bytes.
    while ((got = std::fread(block, 1, sizeof block, file)) > 0)
        read.append(block, got);
    return read;
}

TEST_F(FilesTest, OpensARegularFileForReadingItsBytes)
{
    const std::string file = path("file.bin");
    // The literal is split because "\x1aafter" would take the following "af" as more hex digits.
    // Text mode on Windows would change the \r\n and stop at the 0x1a.
    std::ofstream(file, std::ios::binary) << "line\r\n\x1a" "after";
    FILE* opened = openFileForReading(file.c_str());
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(contents(opened), "line\r\n\x1a" "after") << "no line-end translation";
    std::fclose(opened);
#ifndef _WIN32
    const std::string link = path("link");
    fs::create_symlink(file, link);
    opened = openFileForReading(link.c_str());
    ASSERT_NE(opened, nullptr) << "a link to a file reads the file";
    std::fclose(opened);
#endif
}

// Whatever is not a regular file opens as a missing one does, and at once:
// a FIFO would wait for a writer and a device would never end.
TEST_F(FilesTest, AnythingButARegularFileCountsAsMissing)
{
    struct Case {
        const char* what;
        std::string name;
    };
    fs::create_directory(path("folder"));
    std::vector<Case> cases = {
        {"a missing file", path("missing")},
        {"a name below a missing folder", path("missing/file")},
        {"a folder", path("folder")},
    };
#ifndef _WIN32
    // Mode 0600 lets the test's own user open the FIFO, so a refusal cannot come from missing
    // permissions.
    ASSERT_EQ(mkfifo(path("fifo").c_str(), 0600), 0);
    fs::create_symlink("/dev/zero", path("zero"));
    fs::create_symlink("nowhere", path("dangling"));
    cases.push_back({"a FIFO without a writer", path("fifo")});
    cases.push_back({"a link to /dev/zero", path("zero")});
    cases.push_back({"a device", "/dev/null"});
    cases.push_back({"a link to nowhere", path("dangling")});
#else
    cases.push_back({"a device", "NUL"});
#endif
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Made afresh for each case, so a blocked open is reported with the name of the case that
        // hung.
        const HangWatchdog watchdog(std::string("opening ") + c.what);
        FILE* opened = openFileForReading(c.name.c_str());
        EXPECT_EQ(opened, nullptr);
        // Reached with a file only when the check above has failed; closing it keeps the remaining
        // cases independent.
        if (opened)
            std::fclose(opened);
    }
}

std::string fileText(const std::string& name)
{
    std::ifstream file(name, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// What another process put under the name stays as it was; the file to be
// renamed stays too, for the caller to try another name.
TEST_F(FilesTest, RenameToAFreeNameNeverReplaces)
{
    const std::string from = path("from");
    std::ofstream(from, std::ios::binary) << "new";
    std::ofstream(path("taken"), std::ios::binary) << "theirs";
    fs::create_directory(path("folder"));
    // A folder counts as taken just as a file does. The same source serves both passes, which
    // works only because a refused rename leaves it in place.
    for (const char* taken : {"taken", "folder"}) {
        SCOPED_TRACE(taken);
        EXPECT_EQ(renameToFreeName(from.c_str(), path(taken).c_str()), RenameResult::NameTaken);
        EXPECT_EQ(fileText(from), "new");
    }
    EXPECT_EQ(fileText(path("taken")), "theirs");

    EXPECT_EQ(renameToFreeName(from.c_str(), path("free").c_str()), RenameResult::Renamed);
    EXPECT_EQ(fileText(path("free")), "new");
    EXPECT_FALSE(fs::exists(from));
    // The source went away with the successful rename, so this must be Failed and not NameTaken:
    // trying another name would not help.
    EXPECT_EQ(renameToFreeName(from.c_str(), path("other").c_str()), RenameResult::Failed) << "nothing to rename";
}

// What this process may replace is a file or link of its own user's, never
// a folder; and only while it is still the entry that was looked at.
TEST_F(FilesTest, ReplacesOnlyTheEntrySeen)
{
    const std::string from = path("from");
    const std::string to = path("to");
    std::ofstream(from, std::ios::binary) << "new";
    std::ofstream(to, std::ios::binary) << "seen";
    fs::create_directory(path("folder"));
    EXPECT_FALSE(replaceableEntry(path("folder").c_str()));
    EXPECT_FALSE(replaceableEntry(path("missing").c_str()));
#ifndef _WIN32
    fs::create_symlink("nowhere", path("dangling"));
    EXPECT_TRUE(replaceableEntry(path("dangling").c_str())) << "a link of one's own, wherever it leads";
    if (geteuid() == 0) {
        ASSERT_EQ(lchown(path("dangling").c_str(), 65534, 65534), 0);
        EXPECT_FALSE(replaceableEntry(path("dangling").c_str())) << "another user's link";
    }
#endif
    const std::optional<FileIdentity> seen = replaceableEntry(to.c_str());
    ASSERT_TRUE(seen);

#ifndef _WIN32
    // Windows cannot tell one file under a name from the next.
    fs::rename(to, path("moved away"));
    std::ofstream(to, std::ios::binary) << "put there meanwhile";
    EXPECT_FALSE(replaceEntry(from.c_str(), to.c_str(), *seen));
    EXPECT_EQ(fileText(to), "put there meanwhile");
    EXPECT_EQ(fileText(from), "new");
    fs::remove(to);
    fs::rename(path("moved away"), to);
#endif

    EXPECT_TRUE(replaceEntry(from.c_str(), to.c_str(), *seen));
    EXPECT_EQ(fileText(to), "new");
    EXPECT_FALSE(fs::exists(from));
    size_t files = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder.path()))
        files += entry.is_regular_file() ? 1 : 0;
    EXPECT_EQ(files, 1u) << "the entry replaced is gone";
}

} // namespace
