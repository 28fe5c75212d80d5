#pragma once

// Set by whatever fails while a scene is being built; read by the scene and
// the render window to give up.
extern bool errorFlag;
