/*
 * Defines the shared key table, which the empty braces value-initialise.
 */
#include "app/key_table.h"

KeyTable keyTable{};
