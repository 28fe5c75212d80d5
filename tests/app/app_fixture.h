#pragma once

#include <gtest/gtest.h>

#include "app/render_window.h"
#include "platform/pointer.h"
#include "platform/script.h"
#include "tests/common/program_records.h"

// Every shell test starts from the program's start-up state with a fresh
// script installed, so message boxes are recorded instead of shown, and with
// a pointer of its own, so the real mouse pointer stays where it is.
class ShellTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        resetProgramRecords();
        scene.reset();
        handInPointer(&pointer);
        installPlatformScript(&script);
    }

    void TearDown() override
    {
        scene.reset();
        closeRenderWindow();
        installPlatformScript(nullptr);
        handInPointer(nullptr);
    }

    PlatformScript script;
    HandSetPointer pointer;
};

inline std::ostream& operator<<(std::ostream& out, const RecordedMessageBox& box)
{
    return out << '"' << box.text << "\" / \"" << box.caption << "\" buttons " << static_cast<int>(box.buttons)
               << " icon " << static_cast<int>(box.icon);
}

inline bool operator==(const RecordedMessageBox& a, const RecordedMessageBox& b)
{
    return a.text == b.text && a.caption == b.caption && a.buttons == b.buttons && a.icon == b.icon;
}
