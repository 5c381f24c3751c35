#pragma once

#include <cstdint>

namespace OrvexToExcelTransform {

// Milliseconds since an arbitrary start, as a 32-bit count that wraps after
// about 49.7 days; differences taken in 32-bit unsigned arithmetic stay right
// across a wrap.
std::uint32_t TickCount();

using TickSource = std::uint32_t (*)();
// Replaces the clock (tests drive time with it); null restores the monotonic
// clock. Returns the source in use before.
TickSource SetTickSource(TickSource source);

}  // namespace OrvexToExcelTransform
