#pragma once

// Helpers for tests that build models from small DXF texts.

#include <gtest/gtest.h>

#include "platform/script.h"
#include "records/error_flag.h"
#include "tests/common/dxf_text.h"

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
