#pragma once

// The most memory the test process has held at one time so far, in bytes.
long long peakMemoryBytes();
