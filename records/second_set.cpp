/*
 * Starts inactive, at technique 0 with the default controls.
 */
#include "records/second_set.h"

SecondSet secondSet;
