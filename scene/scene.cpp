#include "scene/scene.h"

#include <new>

#include "platform/gl.h"
#include "platform/pointer.h"
#include "records/error_flag.h"
#include "records/render_window.h"
#include "records/settings.h"
#include "scene/fixed_light.h"

namespace {

constexpr const char* fontPath = "data/font.bmp";
constexpr const char* modelPath = "data/6kriz.dxf";

void loadTextSpaceProjection()
{
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, settings.width, 0, settings.height, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

} // namespace

Scene::Scene()
{
    createPlaceholderTexture();
    // The font stores whether it failed, so a loaded font clears the flag;
    // the model only ever sets it. The model is read even after a failed font.
    font.reset(new (std::nothrow) BitmapFont(fontPath, errorFlag));
    camera.reset(new (std::nothrow) Camera());
    model.reset(new (std::nothrow) Model(modelPath));
    // Out of memory for one of them: the frame cannot run without it.
    if (!font || !camera || !model)
        errorFlag = true;
    if (!errorFlag)
        initGL();
}

Scene::~Scene()
{
    liveTechniques.clear();
    font.reset();
    camera.reset();
    model.reset();
    const GLuint texture = blurTexture;
    glDeleteTextures(1, &texture);
    showPointer(true);
}

void Scene::initGL()
{
    int width = settings.width;
    int height = settings.height;
    if (!settings.fullscreen)
        getClientSize(renderWindow.gl.window, width, height);
    resize(width, height);

    glEnable(GL_TEXTURE_2D);
    glShadeModel(GL_SMOOTH);
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClearDepth(1.0);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);

    // Light 0 shines along the view and, given while the model-view matrix
    // is the identity, stays fixed to the viewer whatever the camera does.
    static const GLfloat alongView[4] = {0.0f, 0.0f, 1.0f, 0.0f};
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, fixedLight::modelAmbient);
    glLightfv(GL_LIGHT0, GL_AMBIENT, fixedLight::none);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, fixedLight::white);
    glLightfv(GL_LIGHT0, GL_SPECULAR, fixedLight::none);
    glLightfv(GL_LIGHT0, GL_POSITION, alongView);
    glEnable(GL_LIGHT0);

    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE, fixedLight::material);
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, fixedLight::specular);
    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, 128.0f);

    glColor3f(1.0f, 1.0f, 1.0f);
}

void Scene::resize(int32_t width, int32_t height)
{
    viewportWidth = width;
    viewportHeight = height;
    setClientViewport();
    // The configured size, not the client's: text space stays put when the
    // window is resized.
    loadTextSpaceProjection();
}

void Scene::setClientViewport() const { glViewport(0, 0, viewportWidth, viewportHeight == 0 ? 1 : viewportHeight); }

void Scene::setPerspective()
{
    glEnable(GL_DEPTH_TEST);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // A client area without height is drawn into a viewport one pixel high
    // (setClientViewport), so its aspect ratio is taken over that pixel.
    const int32_t height = viewportHeight > 0 ? viewportHeight : 1;
    gluPerspective(45.0, static_cast<double>(viewportWidth) / static_cast<double>(height), 0.1, 100.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

void Scene::setupOverlay()
{
    if (lighting)
        glDisable(GL_LIGHTING);
    if (wireframe)
        glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glDisable(GL_DEPTH_TEST);
    loadTextSpaceProjection();
}
