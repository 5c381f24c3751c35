/*
 * Turns indices into a position in row-by-row storage, or -1 when their number or range is wrong.
 */
#include "host/model/VariableValue.h"

int VariableValue::ElementAt(std::span<const std::int32_t> indices) const {
  const int dimensions = definition->DimensionCount();
  if (static_cast<int>(indices.size()) != dimensions) {
    return -1;
  }
  int position = 0;
  for (int d = 0; d < dimensions; ++d) {
    const std::int32_t index = indices[static_cast<std::size_t>(d)];
    if (index < 0 || index >= extent[static_cast<std::size_t>(d)]) {
      return -1;
    }
    // With extents 3 and 4, indices (2, 1) give 2, then 2 * 4 + 1 = 9.
    position = position * extent[static_cast<std::size_t>(d)] + index;
  }
  return position;
}
