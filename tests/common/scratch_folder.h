#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include <unistd.h>

// A working folder of one test's own, with a copy of the shipped data/ or
// empty, so the program's relative paths find their files and a test may
// write, change or remove any of them without touching the repository; all
// of it goes with the folder. Test programs run side by side, so the name
// holds the process id and the test's name.
class ScratchFolder {
public:
    enum class Contents { DataCopy, Nothing };

    explicit ScratchFolder(Contents contents = Contents::DataCopy)
    {
        static int made = 0;
        const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string("ghosttrail-") + std::to_string(::getpid()) + "-" + test->test_suite_name() +
                           "-" + test->name() + "-" + std::to_string(made++);
        for (char& c : name)
            if (c == '/')
                c = '_';
        folder = std::filesystem::temp_directory_path() / name;
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        if (contents == Contents::DataCopy)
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

    // Replaces (or makes) a file below the folder; returns its path.
    static std::string write(const std::string& path, std::string_view contents)
    {
        std::ofstream(path, std::ios::binary | std::ios::trunc) << contents;
        return path;
    }
    static std::string write(const std::string& path, const std::vector<uint8_t>& bytes)
    {
        return write(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    }

    static void remove(const std::string& path) { std::filesystem::remove(path); }

    const std::filesystem::path& path() const { return folder; }

private:
    std::filesystem::path folder;
    std::filesystem::path saved;
};
