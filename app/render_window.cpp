#include "app/render_window.h"

#include "platform/message_box.h"
#include "platform/pointer.h"
#include "records/error_flag.h"
#include "records/settings.h"

std::unique_ptr<Scene> scene;

static void showError(const char* text)
{
    showMessageBox(text, "ERROR", MessageButtons::Ok, MessageIcon::Warning);
}

static void showTeardownError(const char* text)
{
    showMessageBox(text, "ERROR", MessageButtons::Ok, MessageIcon::Information);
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

static bool failOpening(const char* text)
{
    closeRenderWindow();
    showError(text);
    return false;
}

// Window, device context, pixel format and rendering context, made current.
static bool createWindowAndContext(const char* title, int width, int height)
{
    // The window system picks the pixel format together with the window, so
    // the request is settled just before the first window is made.
    if (!renderWindow.pixelFormatFilled) {
        renderWindow.pixelFormat = PixelFormatRequest{};
        renderWindow.pixelFormat.colorBits = settings.colorBits;
        renderWindow.pixelFormatFilled = true;
    }
    renderWindow.window = createWindow(title, width, height, settings.fullscreen, renderWindow.pixelFormat);
    if (!renderWindow.window)
        return failOpening("Chyba pri tvorbe okna.");

    renderWindow.deviceContext = getDeviceContext(renderWindow.window);
    if (!renderWindow.deviceContext)
        return failOpening("Nejde vytvorit GL Device Context.");
    const int format = choosePixelFormat(renderWindow.deviceContext, renderWindow.pixelFormat);
    if (format == 0)
        return failOpening("Nejde nájst PixelFormat.");
    if (!setPixelFormat(renderWindow.deviceContext, format))
        return failOpening("Nejde nastavit PixelFormat.");
    renderWindow.renderContext = createGLContext(renderWindow.deviceContext);
    if (!renderWindow.renderContext)
        return failOpening("Nejde vytvorit GL Rendering Context.");
    if (!makeGLContextCurrent(renderWindow.deviceContext, renderWindow.renderContext))
        return failOpening("Nejde aktivovat GL Rendering Context.");
    return true;
}

bool openRenderWindow(const char* title, int width, int height, int colorBits, bool fullscreen)
{
    settings.fullscreen = fullscreen;

    if (!registerWindowClass()) {
        showMessageBox("Chyba pri registracii triedy okna.", "ERROR", MessageButtons::Ok, MessageIcon::Error);
        return false;
    }

    if (settings.fullscreen) {
        const DisplayChange result = changeDisplayMode(width, height, colorBits);
        if (result != DisplayChange::Successful && !continueWindowed(result))
            return false;
    }

    if (!createWindowAndContext(title, width, height))
        return false;

    showWindow(renderWindow.window);
    showPointer(false);

    scene = std::make_unique<Scene>();
    if (!errorFlag)
        return true;
    scene.reset();
    return failOpening("Chyba pri vytvarani sceny.");
}

void closeRenderWindow()
{
    showPointer(true);
    if (settings.fullscreen)
        restoreDisplayMode();

    if (renderWindow.renderContext) {
        if (!makeGLContextCurrent(nullptr, nullptr))
            showTeardownError("DC a RC chyba.");
        if (!deleteGLContext(renderWindow.renderContext))
            showTeardownError("Chyba: Delete Rendering Context.");
        renderWindow.renderContext = nullptr;
    }
    if (renderWindow.deviceContext) {
        if (!releaseDeviceContext(renderWindow.window, renderWindow.deviceContext))
            showTeardownError("Chyba: Uvolnenia Device Context.");
        renderWindow.deviceContext = nullptr;
    }
    if (renderWindow.window) {
        if (!destroyWindow(renderWindow.window))
            showTeardownError("Chyba: hWnd.");
        renderWindow.window = nullptr;
    }
    if (!unregisterWindowClass())
        showTeardownError("Nejde odregistrovat okno.");
}
