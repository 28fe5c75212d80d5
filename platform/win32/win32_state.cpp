#include "platform/win32/win32_state.h"

Win32State win32;
