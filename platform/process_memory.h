#pragma once

// The most memory the process has held at one time so far, in bytes.
long long peakMemoryBytes();
