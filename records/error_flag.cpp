/*
 * Defines the shared failure flag, which is clear at start-up.
 */
#include "records/error_flag.h"

bool errorFlag = false;
