/*
 * Reads the largest working set the process has had so far, in bytes: resident memory, not
 * everything it reserved.
 */
#include "platform/process_memory.h"

#include <windows.h>

#include <psapi.h>

long long peakMemoryBytes()
{
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof counters;
    K32GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters);
    return static_cast<long long>(counters.PeakWorkingSetSize);
}
