#pragma once

#include <gtest/gtest.h>

#include "app/error_flag.h"
#include "app/key_table.h"
#include "app/render_window.h"
#include "app/scene_slot.h"
#include "app/settings.h"
#include "platform/script.h"

// Every shell test starts from the program's start-up state with a fresh
// script installed, so message boxes are recorded instead of shown.
class ShellTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        settings = Settings{};
        keyTable = KeyTable{};
        renderWindow = RenderWindow{};
        errorFlag = false;
        scene.reset();
        savedMaker = makeScene;
        installPlatformScript(&script);
    }

    void TearDown() override
    {
        scene.reset();
        closeRenderWindow();
        makeScene = savedMaker;
        installPlatformScript(nullptr);
    }

    PlatformScript script;
    SceneMaker savedMaker = nullptr;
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
