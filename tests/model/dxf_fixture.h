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

// The lines of one 3DFACE entity; a null layer writes no group 8.
inline std::string faceEntity(const char* layer, const float (&p)[12])
{
    std::string text = "0\n3DFACE\n";
    if (layer != nullptr)
        text += "8\n" + std::string(layer) + "\n";
    static const char* const codes[12] = {"10", "20", "30", "11", "21", "31",
                                          "12", "22", "32", "13", "23", "33"};
    for (int i = 0; i < 12; ++i) {
        char value[32];
        std::snprintf(value, sizeof value, "%g", static_cast<double>(p[i]));
        text += std::string(codes[i]) + "\n" + value + "\n";
    }
    return text;
}

// The unit square in the plane z = 0, counter-clockwise seen from +Z.
inline constexpr float unitSquare[12] = {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0};

// A whole drawing around the entities.
inline std::string drawing(const std::string& entities)
{
    return "0\nSECTION\n2\nENTITIES\n" + entities + "0\nENDSEC\n0\nEOF\n";
}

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
