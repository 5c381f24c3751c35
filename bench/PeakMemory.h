#pragma once

#include <cstdint>

// The process's peak resident memory, reset before a phase and read after it.
void ResetPeakMemory();
// In bytes; 0 where the system does not tell.
std::int64_t PeakMemory();
