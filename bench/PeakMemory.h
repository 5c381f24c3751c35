#pragma once

#include <cstdint>

// The process's resident memory, from /proc/self/status; bytes, 0 where the
// system does not tell.
std::int64_t CurrentMemory();
// The peak since the process began or since the last ResetPeakMemory().
std::int64_t PeakMemory();
// Hands freed memory back to the system, then starts a new peak from the current size.
void ResetPeakMemory();
