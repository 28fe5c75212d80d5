/*
 * Defines the one blur record, starting from its struct's default values.
 */
#include "records/blur_state.h"

BlurState blurState;
