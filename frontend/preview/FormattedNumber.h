#pragma once

#include <string>
#include <string_view>

// A number as a cell's number format shows it, for the preview page: the
// formats the front end writes are read (General, fixed decimals such as
// 0.000, scientific and engineering notation such as 0.00E+00 and ##0.0E+0,
// digit grouping, a percent sign, and quoted or escaped literals such as a
// unit: General" kPa"). Only the first section of a format counts; anything
// else a format may hold (colours, conditions, dates) is passed over and the
// number then shows as General does here: the shortest text that reads back
// to it.
namespace TelmFrontEnd {

std::string FormattedNumber(double value, std::string_view formatCode);

}  // namespace TelmFrontEnd
