#include "records/key_table.h"

KeyTable keyTable{};
