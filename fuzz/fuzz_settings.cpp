// Any bytes as the settings file: read to the end without a fault.
#include <cstdint>
#include <cstdio>

#include "app/settings_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    FILE* file = fmemopen(const_cast<uint8_t*>(data), size, "rb");
    if (!file)
        return 0;
    Settings read;
    readSettingsStream(file, read);
    std::fclose(file);
    return 0;
}
