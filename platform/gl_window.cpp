/*
 * Opens and closes a GL window by walking the backend's step tables, while a platform script can
 * make one chosen step fail. Opening stops at the first failure and passes the partly filled
 * GLWindow to closeGLWindow, which skips parts whose pointers are null. Closing carries on past a
 * failed step and collects the failures as bits.
 */
#include "platform/gl_window.h"

#include "platform/backend.h"
#include "platform/script.h"

static bool stepFails(GLWindowStep step)
{
    PlatformScript* script = platformScript();
    return script && script->failingStep == step;
}

// Whether the part a teardown step takes down is there.
static bool partExists(GLWindowStep step, const GLWindow& window)
{
    switch (step) {
    case GLWindowStep::ReleaseCurrent:
    case GLWindowStep::DeleteContext:
        return window.context != nullptr;
    case GLWindowStep::ReleaseDeviceContext:
        return window.deviceContext != nullptr;
    case GLWindowStep::DestroyWindow:
        return window.window != nullptr;
    default:
        return true;
    }
}

static GLWindowStep openSteps(const GLWindowRequest& request, GLWindow& window)
{
    if (!registerWindowClass())
        return GLWindowStep::RegisterClass;
    if (!sizeIsPlausible(request.width, request.height))
        return GLWindowStep::CreateWindow;
    // The script is asked first, so a step it fails never has its open function called.
    for (const backend::OpeningStep& step : backend::openingSteps)
        if (stepFails(step.step) || !step.open(request, window))
            return step.step;
    return GLWindowStep::None;
}

GLWindowStep openGLWindow(const GLWindowRequest& request, GLWindow& window)
{
    window = GLWindow{};
    const GLWindowStep failed = openSteps(request, window);
    if (failed != GLWindowStep::None) {
        // What this teardown reports is dropped: the caller learns only which opening step failed.
        closeGLWindow(window);
        return failed;
    }
    backend::showWindow(window.window);
    if (PlatformScript* script = platformScript())
        script->createdWindows.push_back({request.width, request.height, request.colorBits, request.fullscreen});
    return GLWindowStep::None;
}

// A teardown step always takes its part down; a scripted failure only
// changes what it reports.
GLWindowTeardown closeGLWindow(GLWindow& window)
{
    GLWindowTeardown teardown;
    for (const backend::ClosingStep& step : backend::closingSteps) {
        if (!partExists(step.step, window))
            continue;
        const bool closed = step.close(window);
        // The bit is the step's position in the enum: DeleteContext is 9, so its failure adds 1 <<
        // 9 = 512.
        if (!closed || stepFails(step.step))
            teardown.failedSteps |= 1u << static_cast<unsigned>(step.step);
    }
    window = GLWindow{};
    return teardown;
}

bool glWindowHasStep(GLWindowStep step)
{
    // Registration runs ahead of the openingSteps loop, so a search of the tables alone could miss
    // it.
    if (step == GLWindowStep::RegisterClass)
        return true;
    for (const backend::OpeningStep& opening : backend::openingSteps)
        if (opening.step == step)
            return true;
    for (const backend::ClosingStep& closing : backend::closingSteps)
        if (closing.step == step)
            return true;
    return false;
}

bool presentWithoutWaiting() { return backend::presentWithoutWaiting(); }
