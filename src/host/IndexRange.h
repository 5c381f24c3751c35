#pragma once

#include <cstdint>

// The indexes of one flexible dimension, first to last; empty when last < first.
struct IndexRange {
  std::int32_t first = 0;
  std::int32_t last = -1;

  std::int32_t Count() const { return last < first ? 0 : last - first + 1; }
  friend bool operator==(const IndexRange&, const IndexRange&) = default;
};
