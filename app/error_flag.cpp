/*
 * Defines the program's shared failure flag, which starts out false.
 */
#include "app/error_flag.h"

bool errorFlag = false;
