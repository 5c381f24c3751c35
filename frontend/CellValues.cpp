#include "CellValues.h"

#include <dlfcn.h>
#include <unistd.h>

#include <charconv>
#include <cmath>
#include <iterator>
#include <vector>

#include "TextChecks.h"

namespace TelmFrontEnd {

namespace {

// The lookup's kinds (host/VariableReading.h), repeated here as this library
// does not build against the host.
constexpr int kNumber = 1;
constexpr int kText = 2;
constexpr std::size_t kTextCapacity = 32768 * 4;
constexpr std::size_t kUnitCapacity = 256;

}  // namespace

ValueLookup::ValueLookup(std::uint32_t processId) {
  if (processId == static_cast<std::uint32_t>(getpid())) {
    read_ = reinterpret_cast<ReadVariable>(dlsym(RTLD_DEFAULT, "Zanth_ReadVariable"));
  }
}

CellValue ValueLookup::Read(std::string_view moniker) const {
  CellValue value;
  if (read_ == nullptr) {
    value.text = moniker;
    return value;
  }
  // One pair of buffers for every cell: a fresh 128 KB per cell cost more than the workbook.
  std::vector<char>& text = textBuffer_;
  std::vector<char>& unit = unitBuffer_;
  if (text.size() != kTextCapacity) {
    text.assign(kTextCapacity, '\0');
    unit.assign(kUnitCapacity, '\0');
  }
  double number = 0.0;
  const int kind =
      read_(moniker.data(), &number, text.data(), text.size(), unit.data(), unit.size());
  // The lookup promises terminated texts; the last byte makes sure of it.
  text.back() = '\0';
  unit.back() = '\0';
  if (kind == kNumber) {
    value.kind = CellValue::Kind::kNumber;
    value.number = number;
    value.unit = unit.data();
  } else if (kind == kText) {
    value.kind = CellValue::Kind::kText;
    value.text = text.data();
  } else {
    value.kind = CellValue::Kind::kNothing;
  }
  return value;
}

}  // namespace TelmFrontEnd

namespace TelmFrontEnd {

namespace {

// A spreadsheet program holds no number of a larger magnitude: the largest
// double is written as 1.797693134862316E+308 and read back as infinity.
constexpr double kLargestSheetNumber = 9.99999999999999E+307;

// Refuses NaN, infinities and anything beyond the limit in either direction: -5E+307 passes,
// 1E+308 does not.
bool SheetCanHold(double number) {
  return std::isfinite(number) && std::fabs(number) <= kLargestSheetNumber;
}

// The characters of the number as the sheet shows it, with its unit.
std::size_t ShownWidth(double number, const std::string& unit) {
  char digits[32];
  const auto written = std::to_chars(std::begin(digits), std::end(digits), number);
  const auto width = static_cast<std::size_t>(written.ptr - digits);
  return unit.empty() ? width : width + 1 + Utf16Length(unit);
}

}  // namespace

bool WriteBoundCell(SheetCells& sheet, std::int64_t row, std::int64_t column, const BoundCell& cell,
                    CellStyles& styles, const ValueLookup& values) {
  if (cell.moniker.empty()) {
    return sheet.WriteBlank(row, column, styles.Cell(ModifyState::kCalculated), "cells");
  }
  const CellValue value = values.Read(cell.moniker);
  switch (value.kind) {
    case CellValue::Kind::kNumber: {
      if (!SheetCanHold(value.number)) {
        // Locked, so that nothing the user types there can pass for the case's value.
        sheet.Report().Count("numbers a sheet cannot hold (left empty and locked)");
        return sheet.WriteBlank(row, column, styles.Cell(ModifyState::kCalculated), "cells");
      }
      return sheet.WriteNumber(row, column, value.number, ShownWidth(value.number, value.unit),
                               styles.Cell(cell.state, value.unit), "cells");
    }
    case CellValue::Kind::kNothing:
      return sheet.WriteBlank(row, column, styles.Cell(cell.state), "cells");
    case CellValue::Kind::kText:
    case CellValue::Kind::kMoniker:
      break;
  }
  return sheet.WriteText(row, column, value.text, styles.Cell(cell.state), "cells");
}

}  // namespace TelmFrontEnd
