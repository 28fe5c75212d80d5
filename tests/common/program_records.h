#pragma once

#include "records/blur_state.h"
#include "records/error_flag.h"
#include "records/key_table.h"
#include "records/render_window.h"
#include "records/second_set.h"
#include "records/settings.h"

// The program-wide records as the program starts with them.
inline void resetProgramRecords()
{
    settings = Settings{};
    keyTable = KeyTable{};
    keyEvents = KeyEvents{};
    blurState = BlurState{};
    renderWindow = RenderWindow{};
    secondSet = SecondSet{};
    errorFlag = false;
}
