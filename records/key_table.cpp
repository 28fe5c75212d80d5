#include "records/key_table.h"

KeyTable keyTable{};

bool takeKey(int code)
{
    if (!keyTable[code])
        return false;
    keyTable[code] = false;
    return true;
}
