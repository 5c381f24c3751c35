#pragma once

#include <cstddef>
#include <string>

namespace TelmXlsx {

// The most worksheets a workbook is written with: each is a part of the
// package, which the workbook library writes as a zip file of at most 65,535
// parts, and the workbook has a few parts of its own.
inline constexpr std::size_t kMostWorksheets = 65'000;

// The refusal of a run of `worksheets` worksheets, more than kMostWorksheets: the front end
// says it of a description, the program of a run before it is assembled.
inline std::string TooManyWorksheets(std::size_t worksheets) {
  return "the description has " + std::to_string(worksheets) +
         " worksheets, and a workbook can be written with at most " +
         std::to_string(kMostWorksheets) +
         "; write the objects into several workbooks; no workbook was written";
}

}  // namespace TelmXlsx
