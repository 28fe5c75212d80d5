/*
 * Holds the one definition of the state the SDL backend's functions share.
 */
#include "platform/sdl_state.h"

SdlState sdl;
