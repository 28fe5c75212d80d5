// SDL2 backend: the one record of its state.

#include "platform/sdl/sdl_state.h"

SdlState sdl;
