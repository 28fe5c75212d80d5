#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <sys/prctl.h>
#include <thread>
#include <unistd.h>

#include "app/main_loop.h"
#include "platform/window.h"
#include "tests/common/scratch_folder.h"
#include "tests/common/shown_window.h"

namespace {

std::set<std::string> folderEntries()
{
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::recursive_directory_iterator("."))
        names.insert(entry.path().string());
    return names;
}

// Ctrl+C from the terminal, once the start-up question is shown: another
// process sends SIGINT to the program's whole group, as the terminal does.
void pressCtrlCAtTheQuestion()
{
    const pid_t program = getpid();
    if (fork() != 0)
        return;
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    std::signal(SIGINT, SIG_IGN);
    if (getppid() != program || !waitUntilWindowIsShown("Start FullScreen?"))
        _exit(3);
    kill(-program, SIGINT);
    std::this_thread::sleep_for(std::chrono::seconds(60));
    std::fprintf(stderr, "the program still runs 60 s after Ctrl+C\n");
    kill(-program, SIGKILL);
    _exit(4);
}

// The whole program as main() runs it, in a folder without data/init.txt,
// so it asks whether to run fullscreen.
[[noreturn]] void runProgramUntilCtrlC()
{
    setpgid(0, 0); // a job of its own, as a shell starts it
    int exitCode = 1;
    {
        const ScratchFolder folder;
        ScratchFolder::remove("data/init.txt");
        const std::set<std::string> before = folderEntries();
        pressCtrlCAtTheQuestion();
        if (!startWindowSystem())
            std::_Exit(2);
        exitCode = runProgram();
        quitWindowSystem();
        if (folderEntries() != before) {
            std::fprintf(stderr, "the program wrote into its folder\n");
            exitCode = 5;
        }
    }
    std::exit(exitCode);
}

// A signal while a box waits for its answer ends the program as a signal
// does while it runs: exit code 0, nothing written.
TEST(ProgramDeathTest, CtrlCAtTheStartQuestionEndsTheProgramWithZero)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(runProgramUntilCtrlC(), ::testing::ExitedWithCode(0), "^$");
}

} // namespace
