#include "app/render_window.h"

#include "platform/gl_window.h"
#include "platform/message_box.h"
#include "platform/pointer.h"
#include "records/error_flag.h"
#include "records/settings.h"

std::unique_ptr<Scene> scene;

WindowStepMessage windowStepMessage(GLWindowStep step)
{
    // Registration ends the program before anything else is made; the other
    // opening steps are reported once the window is closed again, and the
    // teardown steps as they fail.
    switch (step) {
    case GLWindowStep::None: break;
    case GLWindowStep::RegisterClass: return {"Chyba pri registracii triedy okna.", "ERROR", MessageIcon::Error};
    case GLWindowStep::CreateWindow: return {"Chyba pri tvorbe okna.", "ERROR", MessageIcon::Warning};
    case GLWindowStep::GetDeviceContext: return {"Nejde vytvorit GL Device Context.", "ERROR", MessageIcon::Warning};
    case GLWindowStep::ChoosePixelFormat: return {"Nejde nájst PixelFormat.", "ERROR", MessageIcon::Warning};
    case GLWindowStep::SetPixelFormat: return {"Nejde nastavit PixelFormat.", "ERROR", MessageIcon::Warning};
    case GLWindowStep::CreateContext: return {"Nejde vytvorit GL Rendering Context.", "ERROR", MessageIcon::Warning};
    case GLWindowStep::MakeCurrent: return {"Nejde aktivovat GL Rendering Context.", "ERROR", MessageIcon::Warning};
    case GLWindowStep::ReleaseCurrent: return {"DC a RC chyba.", "ERROR", MessageIcon::Information};
    case GLWindowStep::DeleteContext: return {"Chyba: Delete Rendering Context.", "ERROR", MessageIcon::Information};
    case GLWindowStep::ReleaseDeviceContext:
        return {"Chyba: Uvolnenia Device Context.", "ERROR", MessageIcon::Information};
    case GLWindowStep::DestroyWindow: return {"Chyba: hWnd.", "ERROR", MessageIcon::Information};
    case GLWindowStep::UnregisterClass: return {"Nejde odregistrovat okno.", "ERROR", MessageIcon::Information};
    }
    return {"", "", MessageIcon::None};
}

static void showStepMessage(GLWindowStep step)
{
    const WindowStepMessage message = windowStepMessage(step);
    showMessageBox(message.text, message.caption, MessageButtons::Ok, message.icon);
}

static void showDisplayChangeError(DisplayChange result)
{
    const char* text = nullptr;
    switch (result) {
    case DisplayChange::Restart:
        text = "The computer must be restarted in order for the graphics mode to work.";
        break;
    case DisplayChange::BadFlags:
        text = "An invalid set of flags was passed in.";
        break;
    case DisplayChange::BadMode:
        text = "The graphics mode is not supported.";
        break;
    case DisplayChange::Failed:
        text = "The display driver failed the specified graphics mode.";
        break;
    default:
        return;
    }
    showMessageBox(text, "Chyba pri inicializacii grafickeho rezimu", MessageButtons::Ok, MessageIcon::Error);
}

// Asks whether to go on in a window after the display mode could not be set.
static bool continueWindowed(DisplayChange result)
{
    showDisplayChangeError(result);
    const MessageAnswer answer =
        showMessageBox("Chyba pri inicializacii grafickeho rezimu. Chcete pokracovat v okne?", "Chyba",
                       MessageButtons::YesNo, MessageIcon::Warning);
    // A question left unanswered (it could not be shown) counts as Yes: the
    // program goes on in a window rather than end without being told to.
    if (answer != MessageAnswer::No) {
        settings.fullscreen = false;
        return true;
    }
    showMessageBox("Program se uzavrie.", "ERROR", MessageButtons::Ok, MessageIcon::Error);
    return false;
}

// The window is closed before the failure is shown, so a fullscreen mode
// has been left by then.
static bool failOpening(GLWindowStep step)
{
    closeRenderWindow();
    showStepMessage(step);
    return false;
}

bool openRenderWindow(const char* title, int width, int height, int colorBits, bool fullscreen)
{
    settings.fullscreen = fullscreen;

    if (!registerWindowClass()) {
        showStepMessage(GLWindowStep::RegisterClass);
        return false;
    }

    if (settings.fullscreen) {
        const DisplayChange result = changeDisplayMode(width, height, colorBits);
        if (result != DisplayChange::Successful && !continueWindowed(result))
            return false;
    }

    // The window system picks the pixel format together with the window, so
    // the request is settled just before the first window is made.
    if (!renderWindow.pixelFormatFilled) {
        renderWindow.pixelFormatColorBits = settings.colorBits;
        renderWindow.pixelFormatFilled = true;
    }
    const GLWindowRequest request{title, width, height, renderWindow.pixelFormatColorBits, settings.fullscreen};
    if (const GLWindowStep failed = openGLWindow(request, renderWindow.gl); failed != GLWindowStep::None)
        return failOpening(failed);
    showPointer(false);

    scene = std::make_unique<Scene>();
    if (!errorFlag)
        return true;
    scene.reset();
    closeRenderWindow();
    showMessageBox("Chyba pri vytvarani sceny.", "ERROR", MessageButtons::Ok, MessageIcon::Warning);
    return false;
}

void closeRenderWindow()
{
    showPointer(true);
    if (settings.fullscreen)
        restoreDisplayMode();

    constexpr GLWindowStep teardownSteps[] = {GLWindowStep::ReleaseCurrent, GLWindowStep::DeleteContext,
                                              GLWindowStep::ReleaseDeviceContext, GLWindowStep::DestroyWindow,
                                              GLWindowStep::UnregisterClass};
    const GLWindowTeardown teardown = closeGLWindow(renderWindow.gl);
    for (GLWindowStep step : teardownSteps)
        if (teardown.failed(step))
            showStepMessage(step);
}
