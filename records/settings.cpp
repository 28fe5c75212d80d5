/*
 * Defines the one settings record, holding its defaults until they are overwritten.
 */
#include "records/settings.h"

Settings settings;
