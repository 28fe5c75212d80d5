#pragma once

#include <cstddef>

// The most memory the test process has held at one time so far, in bytes.
long long peakMemoryBytes();
// What the test process's heap holds now, in bytes.
size_t heapBytesInUse();
