/*
 * Turns the peak resident size from getrusage, kilobytes on Linux, into bytes.
 */
#include "platform/process_memory.h"

#include <sys/resource.h>

long long peakMemoryBytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<long long>(usage.ru_maxrss) * 1024;
}
