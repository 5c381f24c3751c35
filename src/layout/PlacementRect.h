#pragma once

#include <cstdint>

namespace OrvexToExcelTransform {

// The cursor passed from placed element to placed element: the rectangle the
// previous element occupies, in sheet rows and columns.
struct PlacementRect {
  std::int32_t top = 0;
  std::int32_t left = 0;
  std::int32_t bottom = 0;  // the next element placed below starts under this row
  std::int32_t right = 0;   // the next element placed beside starts right of this column
  bool startHere = false;   // the next element starts exactly at top and left

  friend bool operator==(const PlacementRect&, const PlacementRect&) = default;
};

// Sheet arithmetic on 32-bit rows and columns: template numbers may be as large
// as 32 bits allow, and sums wrap as 32-bit integers do rather than overflow.
inline std::int32_t SheetAdd(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

}  // namespace OrvexToExcelTransform
