#pragma once

#include <cstdint>

namespace OrvexToExcelTransform {

// Which labels a table shows (Header) or gives units (Units): the labels
// along sheet rows, along sheet columns, both or none.
enum class HeaderMode : std::int32_t { NONE = 0, ROW = 1, COLUMN = 2, BOTH = 3 };

}  // namespace OrvexToExcelTransform
