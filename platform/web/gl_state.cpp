// Browser build: the one record of the GL fixes' state.

#include "platform/web/gl_state.h"

BrowserGLState browserGL;
