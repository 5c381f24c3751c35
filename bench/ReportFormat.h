#pragma once

#include <cstdint>
#include <string>

// How the benchmark's tables write their figures and the machine's state.

// 1234567 as "1,234,567".
std::string Grouped(std::int64_t number);

// The load average over the last minute, as "7.53"; "unknown" where the system does not tell.
std::string LoadAverage();
