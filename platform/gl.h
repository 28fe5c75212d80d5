#pragma once

// OpenGL 1.1 and GLU, as the system supplies them.
#include <GL/gl.h>
#include <GL/glu.h>
