#include "app/main_loop.h"
#include "platform/window.h"

int main()
{
    const int exitCode = runProgram();
    quitWindowSystem();
    return exitCode;
}
