// Win32 backend: the one record of its state.

#include "platform/win32/win32_state.h"

Win32State win32;
