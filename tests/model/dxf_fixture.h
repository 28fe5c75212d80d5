#pragma once

// Helpers for tests that build models from small DXF texts.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "platform/script.h"
#include "records/error_flag.h"
#include "tests/common/dxf_text.h"

// A file that exists for one test.
class TempFile {
public:
    explicit TempFile(const std::string& contents, const char* suffix = ".dxf")
    {
        static int counter = 0;
        path = (std::filesystem::temp_directory_path() /
                ("ghosttrail_" + std::to_string(getpid()) + "_" + std::to_string(counter++) + suffix))
                   .string();
        std::ofstream(path, std::ios::binary) << contents;
    }
    ~TempFile() { std::remove(path.c_str()); }
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;

    std::string path;
};

// Message boxes are recorded, never shown; errorFlag starts clear.
class ScriptedTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        installPlatformScript(&script);
        errorFlag = false;
    }
    void TearDown() override
    {
        installPlatformScript(nullptr);
        errorFlag = false;
    }

    PlatformScript script;
};
