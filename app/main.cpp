#include "app/main_loop.h"
#include "platform/window.h"

int main()
{
    // Without a display the program would run unseen; the window system has
    // said what is missing.
    if (!startWindowSystem())
        return 1;
    const int exitCode = runProgram();
    quitWindowSystem();
    return exitCode;
}
