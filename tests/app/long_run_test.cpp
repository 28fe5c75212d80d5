#include "app/main_loop.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "platform/gl.h"
#include "platform/pointer.h"
#include "platform/virtual_keys.h"
#include "platform/gl_window.h"
#include "tests/app/app_fixture.h"
#include "tests/common/process_memory.h"
#include "tests/common/scratch_folder.h"

// The whole program under random input for a while, with a rebuild (F1)
// every so often: it must end cleanly, hold the same GL objects in every
// window, and not grow in memory from one rebuild to the next. The sanitizer
// build checks every frame of it, and for leaks at the end.
//
// GHOSTTRAIL_LONG_RUN_SECONDS sets how long it runs (40 s by default, with
// at most 50 rebuilds in that time; a longer run rebuilds without limit).

namespace {

using Clock = std::chrono::steady_clock;

// Every key of the program but Escape and F1, which the run presses itself.
const std::vector<int> randomKeys = [] {
    std::vector<int> keys{vk::Shift,  vk::Control, vk::Space,  vk::PageUp, vk::PageDown, vk::End,
                          vk::Home,   vk::Left,    vk::Up,     vk::Right,  vk::Down,     vk::Insert,
                          vk::Delete, vk::NumpadPlus, vk::NumpadMinus};
    for (int d = 0; d <= 9; ++d)
        keys.push_back(vk::digit(d));
    for (char c : {'A', 'D', 'E', 'F', 'H', 'L', 'M', 'N', 'P', 'R', 'S', 'T', 'W', 'X'})
        keys.push_back(vk::letter(c));
    return keys;
}();

constexpr int presentsBetweenRebuilds = 25;
constexpr int rebuildsInADefaultRun = 50;
// The first windows fill the driver's caches; growth is measured after them.
constexpr int settlingRebuilds = 5;

double runSeconds()
{
    const char* text = std::getenv("GHOSTTRAIL_LONG_RUN_SECONDS");
    return text ? std::atof(text) : 40.0;
}

// Names are handed out from 1 upwards, and a window holds a few hundred.
constexpr GLuint highestNameLooked = 2048;

int liveTextures()
{
    int count = 0;
    for (GLuint name = 1; name <= highestNameLooked; ++name)
        count += glIsTexture(name) ? 1 : 0;
    return count;
}

int liveLists()
{
    int count = 0;
    for (GLuint name = 1; name <= highestNameLooked; ++name)
        count += glIsList(name) ? 1 : 0;
    return count;
}

// What opening and closing a bare window with its context keeps each time,
// in the window system and the GL driver: the program's own rebuilds are
// measured against it. The window goes through the same platform calls as
// the program's, showing it and hiding the pointer included.
double bareWindowGrowthPerRebuild()
{
    constexpr int cycles = 40;
    size_t settled = 0;
    for (int cycle = 0; cycle < settlingRebuilds + cycles; ++cycle) {
        if (cycle == settlingRebuilds)
            settled = heapBytesInUse();
        GLWindow window;
        openGLWindow({"Ghosttrail", 320, 240, 24, false}, window);
        showPointer(false);
        glClear(GL_COLOR_BUFFER_BIT);
        swapBuffers(window.deviceContext);
        showPointer(true);
        closeGLWindow(window);
    }
    return (static_cast<double>(heapBytesInUse()) - static_cast<double>(settled)) / cycles;
}

const RecordedMessageBox modeNotSupported{"The graphics mode is not supported.",
                                          "Chyba pri inicializacii grafickeho rezimu", MessageButtons::Ok,
                                          MessageIcon::Error};
const RecordedMessageBox continueInWindow{"Chyba pri inicializacii grafickeho rezimu. Chcete pokracovat v okne?",
                                          "Chyba", MessageButtons::YesNo, MessageIcon::Warning};

class LongRunTest : public ShellTest {
protected:
    ScratchFolder folder;
};

TEST_F(LongRunTest, RandomInputAndRebuildsLeaveNothingBehind)
{
    ScratchFolder::write("data/init.txt", "width=320\nheight=240\nfullscreen=no\ncolorbit=24\n");
    const double seconds = runSeconds();
    const int rebuildLimit = seconds > 40.0 ? 1 << 30 : rebuildsInADefaultRun;
    const Clock::time_point end = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                                     std::chrono::duration<double>(seconds));
    // The screen has no 320 x 240 mode: every F1 asks to go on in a window.
    script.answers.assign(static_cast<size_t>(rebuildsInADefaultRun) * 1000, MessageAnswer::Yes);

    std::mt19937 random(20261222);
    std::set<int> held;
    int presents = 0;
    int rebuilds = 0;
    size_t windowsSeen = 0;
    std::vector<size_t> bytesAtEachWindow;
    int texturesPerWindow = -1;
    int listsPerWindow = -1;
    bool ending = false;

    // Each F1 asks about the display mode once the old window and its scene
    // are gone and before the next are made: the moment when what the
    // program holds does not depend on what the window was doing.
    script.onMessageBox = [&] {
        if (script.messageBoxes.back() == modeNotSupported)
            bytesAtEachWindow.push_back(heapBytesInUse());
    };
    script.onPresent = [&] {
        ++presents;
        if (script.createdWindows.size() != windowsSeen) {
            windowsSeen = script.createdWindows.size();
            // Each F1 asks about the display mode and nothing else; the
            // records go, so the script itself does not grow.
            for (const RecordedMessageBox& box : script.messageBoxes)
                EXPECT_TRUE(box == modeNotSupported || box == continueInWindow) << box;
            script.messageBoxes.clear();
        }
        // A window's objects, once its first blur update has made the texture.
        if (presents % presentsBetweenRebuilds == presentsBetweenRebuilds - 1) {
            const int textures = liveTextures();
            const int lists = liveLists();
            if (texturesPerWindow < 0) {
                texturesPerWindow = textures;
                listsPerWindow = lists;
            }
            EXPECT_EQ(textures, texturesPerWindow) << "after " << rebuilds << " rebuilds";
            EXPECT_EQ(lists, listsPerWindow) << "after " << rebuilds << " rebuilds";
        }
        if (ending)
            return;

        for (int change = std::uniform_int_distribution<int>(0, 3)(random); change > 0; --change) {
            const int key = randomKeys[std::uniform_int_distribution<size_t>(0, randomKeys.size() - 1)(random)];
            const bool down = held.insert(key).second;
            if (!down)
                held.erase(key);
            script.messages.push_back({down ? MessageKind::KeyDown : MessageKind::KeyUp, key, 0, 0});
        }
        switch (std::uniform_int_distribution<int>(0, 15)(random)) {
        case 0: script.messages.push_back({MessageKind::LButtonDown, 0, 0, 0}); break;
        case 1: script.messages.push_back({MessageKind::LButtonUp, 0, 0, 0}); break;
        case 2: script.messages.push_back({MessageKind::RButtonDown, 0, 0, 0}); break;
        case 3: script.messages.push_back({MessageKind::RButtonUp, 0, 0, 0}); break;
        default: break;
        }
        std::uniform_int_distribution<int> nudge(-15, 15);
        pointer.x += nudge(random);
        pointer.y += nudge(random);

        if (Clock::now() >= end || rebuilds >= rebuildLimit) {
            ending = true;
            script.messages.push_back({MessageKind::KeyDown, vk::Escape, 0, 0});
        } else if (presents % presentsBetweenRebuilds == 0) {
            ++rebuilds;
            script.messages.push_back({MessageKind::KeyDown, vk::F1, 0, 0});
        }
        script.messages.push_back(endOfBatch());
    };

    EXPECT_EQ(runProgram(), 0);
    EXPECT_GT(texturesPerWindow, 0);
    // Beyond what a bare window keeps, under a kilobyte a rebuild.
    ASSERT_GT(bytesAtEachWindow.size(), size_t{2 * settlingRebuilds});
    const double firstSettled = static_cast<double>(bytesAtEachWindow[settlingRebuilds]);
    const double last = static_cast<double>(bytesAtEachWindow.back());
    const auto rebuildsBetween = static_cast<double>(bytesAtEachWindow.size() - 1 - settlingRebuilds);
    script.onPresent = nullptr;
    script.onMessageBox = nullptr;
    ASSERT_TRUE(registerWindowClass());
    const double bareGrowth = bareWindowGrowthPerRebuild();
    EXPECT_LT((last - firstSettled) / rebuildsBetween, bareGrowth + 1024.0)
        << firstSettled << " bytes between the first settled windows, " << last << " between the last; a bare window keeps "
        << bareGrowth << " a rebuild";
    RecordProperty("bytesKeptPerRebuild", std::to_string((last - firstSettled) / rebuildsBetween));
    RecordProperty("bytesKeptPerBareRebuild", std::to_string(bareGrowth));
    RecordProperty("rebuilds", rebuilds);
    RecordProperty("presents", presents);
}

} // namespace
