/*
 * Serves a millisecond count from a replaceable source, or from the monotonic clock when none is
 * set.
 */
#include "driver/TickCount.h"

#include <time.h>

#include <utility>

namespace OrvexToExcelTransform {

namespace {

std::uint32_t MonotonicTickCount() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  const auto milliseconds = static_cast<std::uint64_t>(now.tv_sec) * 1000u +
                            static_cast<std::uint64_t>(now.tv_nsec) / 1000000u;
  // Keeps the low 32 bits: 4294967301 ms comes out as 5, since 4294967296 is 2^32.
  return static_cast<std::uint32_t>(milliseconds);
}

TickSource currentSource = nullptr;

}  // namespace

std::uint32_t TickCount() {
  return currentSource != nullptr ? currentSource() : MonotonicTickCount();
}

TickSource SetTickSource(TickSource source) {
  return std::exchange(currentSource, source);
}

}  // namespace OrvexToExcelTransform
