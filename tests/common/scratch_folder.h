#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

// A working folder of one test's own, with a copy of the shipped data/, so
// the program's relative paths find their files and a test may change or
// remove any of them without touching the repository. Test programs run
// side by side, so the name holds the process id and the test's name.
class ScratchFolder {
public:
    ScratchFolder()
    {
        const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string("ghosttrail-") + std::to_string(::getpid()) + "-" + test->test_suite_name() +
                           "-" + test->name();
        for (char& c : name)
            if (c == '/')
                c = '_';
        folder = std::filesystem::temp_directory_path() / name;
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        std::filesystem::copy(std::filesystem::path(GHOSTTRAIL_SOURCE_DIR) / "data", folder / "data");
        saved = std::filesystem::current_path();
        std::filesystem::current_path(folder);
    }

    ~ScratchFolder()
    {
        std::filesystem::current_path(saved);
        std::filesystem::remove_all(folder);
    }

    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    // Replaces (or makes) a file below the folder.
    static void write(const char* path, const std::string& contents)
    {
        std::ofstream(path, std::ios::binary | std::ios::trunc) << contents;
    }

    static void remove(const char* path) { std::filesystem::remove(path); }

private:
    std::filesystem::path folder;
    std::filesystem::path saved;
};
