/*
 * Asks the host in this process for each bound variable and writes its value to a sheet cell,
 * along with a binding that ties the cell to the case. ValueLookup copies the host's answer into a
 * HostVariable; WriteBoundCell starts a binding from it, and BoundCellWriter picks content and
 * style and completes the binding before the sheet receives it. The texts of a HostVariable are
 * still the host's, so each variable must be used up before the next Read. The access settled
 * along with the style decides both whether the cell is locked and whether its possible values are
 * passed on.
 */
#include "sheets/CellValues.h"

#include <dlfcn.h>
#include <unistd.h>

#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <iterator>

#include "sheets/NumberFormats.h"
#include "sheets/TextChecks.h"
#include "xlsx/sheet/SheetNumbers.h"

namespace TelmFrontEnd {

namespace {

// A null text becomes an empty view, as a string_view must not be built from a null pointer.
std::string_view HostText(const char* text) {
  return text == nullptr ? std::string_view() : std::string_view(text);
}

HostVariable::Kind KindOf(int kind) {
  switch (kind) {
    case ZANTH_KIND_NUMBER:
      return HostVariable::Kind::kNumber;
    case ZANTH_KIND_TEXT:
      return HostVariable::Kind::kText;
    case ZANTH_KIND_ENUMERATION:
      return HostVariable::Kind::kEnumeration;
    case ZANTH_KIND_ATTACHMENT:
      return HostVariable::Kind::kAttachment;
    default:
      return HostVariable::Kind::kNone;
  }
}

// Members start at zero or null, so a text the host leaves alone reads as empty. A zero in
// decimals would pass for "no decimals", though, which is why Read checks the size before it takes
// that member.
ZanthVariableDetails EmptyDetails() {
  ZanthVariableDetails details{};
  details.size = sizeof details;
  return details;
}

}  // namespace

// Function addresses mean something only within their own process, so for any other process both
// pointers stay null. The two are found separately, and either may be missing: HostReachable
// speaks for the details lookup alone.
ValueLookup::ValueLookup(std::uint32_t processId) {
  if (processId == static_cast<std::uint32_t>(getpid())) {
    read_ = reinterpret_cast<decltype(read_)>(dlsym(RTLD_DEFAULT, "Zanth_ReadVariableDetails"));
    setting_ = reinterpret_cast<decltype(setting_)>(dlsym(RTLD_DEFAULT, "Zanth_Setting"));
  }
}

std::string ValueLookup::Setting(const char* name) const {
  if (setting_ == nullptr) {
    return std::string();
  }
  return std::string(HostText(setting_(name)));
}

std::string ValueLookup::UnitSet() const {
  if (read_ == nullptr) {
    return std::string();
  }
  // The host names its unit set whatever the moniker; an empty one names nothing.
  ZanthVariableDetails details = EmptyDetails();
  read_("", &details);
  // Copied into a string, as the host's text may change with the next Read.
  return std::string(HostText(details.unitSet));
}

HostVariable ValueLookup::Read(std::string_view moniker) const {
  HostVariable variable;
  // Without a lookup the kind stays kNoHost, which makes the cell show its moniker; kNone is the
  // host's own answer and leaves the cell blank.
  if (read_ == nullptr) {
    return variable;
  }
  ZanthVariableDetails details = EmptyDetails();
  variable.kind = KindOf(read_(moniker.data(), &details));
  if (variable.kind == HostVariable::Kind::kNone) {
    return variable;
  }
  variable.hasValue = details.hasValue != 0;
  variable.internal = details.internal;
  variable.shown = details.shown;
  variable.scale = details.scale;
  variable.offset = details.offset;
  variable.text = HostText(details.text);
  variable.quantity = HostText(details.quantity);
  variable.unit = HostText(details.unit);
  // A host of the details' first form leaves the member alone, and says so by the size.
  if (details.size >= offsetof(ZanthVariableDetails, decimals) + sizeof details.decimals) {
    variable.decimals = details.decimals;
  }
  if (details.size >= offsetof(ZanthVariableDetails, pathObjects) + sizeof details.pathObjects &&
      details.pathObjects != nullptr && details.pathSteps > 0) {
    // The names, each ended by a NUL: the block ends after the last one's.
    std::size_t length = 0;
    // Each pass starts at the next name: for 2 steps and the names Pump and Motor, length goes
    // from 0 to 5 to 11, and the view holds both NULs.
    for (int step = 0; step < details.pathSteps; ++step) {
      length += std::strlen(details.pathObjects + length) + 1;
    }
    variable.pathObjects = std::string_view(details.pathObjects, length);
  }
  return variable;
}

}  // namespace TelmFrontEnd

namespace TelmFrontEnd {

namespace {

using TelmXlsx::Access;
using TelmXlsx::BoundState;
using TelmXlsx::ValueKind;

// NaN and the infinities are refused, as is a finite number too large in either direction.
bool SheetCanHold(double number) {
  return std::isfinite(number) && std::fabs(number) <= kLargestSheetNumber;
}

// The characters of the number as the sheet shows it, with its decimals
// (-1: as General, about the shortest form) and its unit.
std::size_t ShownWidth(double number, std::string_view unit, int decimals) {
  // Wide enough for the largest sheet number with every decimal shown.
  char digits[400];
  // Stays at the full buffer size if the digits cannot be written, so a failure gives too wide a
  // column rather than too narrow a one.
  std::size_t width = std::size(digits);
  // The same range as in CellStyles::Number, which takes decimals outside it as General, so that
  // the width fits the format the cell gets.
  if (decimals >= 0 && decimals <= kMostFormatDecimals) {
    const auto written = std::to_chars(std::begin(digits), std::end(digits), number,
                                       std::chars_format::fixed, decimals);
    if (written.ec == std::errc()) {
      width = static_cast<std::size_t>(written.ptr - digits);
    }
  } else {
    width = TelmXlsx::WriteShortestText(number, digits);  // the text the sheet gets
  }
  // The 1 is the space before the unit: 12.5 with 3 decimals and kPa is "12.500 kPa", 6 + 1 + 3 =
  // 10 characters.
  return unit.empty() ? width : width + 1 + Utf16Length(unit);
}

BoundState BoundStateOf(ModifyState state) {
  switch (state) {
    case ModifyState::kSpecified:
      return BoundState::kSpecified;
    case ModifyState::kAdjustable:
      return BoundState::kAdjustable;
    case ModifyState::kCalculated:
      break;
  }
  return BoundState::kCalculated;
}

// No host and no such variable both end as kUnknown; the binding's access still tells them apart,
// as kMoniker and kUnknown.
ValueKind ValueKindOf(HostVariable::Kind kind) {
  switch (kind) {
    case HostVariable::Kind::kNumber:
      return ValueKind::kNumber;
    case HostVariable::Kind::kText:
      return ValueKind::kText;
    case HostVariable::Kind::kEnumeration:
      return ValueKind::kEnumeration;
    case HostVariable::Kind::kAttachment:
      return ValueKind::kAttachment;
    case HostVariable::Kind::kNone:
    case HostVariable::Kind::kNoHost:
      break;
  }
  return ValueKind::kUnknown;
}

// Writes the cell's content and says whether a value typed there may go back
// into the case; sets the binding's value, quantity and unit.
class BoundCellWriter {
 public:
  BoundCellWriter(SheetCells& sheet, std::int64_t row, std::int64_t column, const BoundCell& cell,
                  CellStyles& styles, CellBinding& binding)
      : sheet_(sheet),
        row_(row),
        column_(column),
        cell_(cell),
        styles_(styles),
        binding_(binding) {}

  bool Write(const HostVariable& variable) {
    switch (variable.kind) {
      case HostVariable::Kind::kNoHost:
        return Text(cell_.moniker, Access::kMoniker);
      case HostVariable::Kind::kNone:
        sheet_.Report().Count("cells whose moniker names no variable (left empty and locked)");
        return Blank(PlainStyle(Access::kUnknown));
      case HostVariable::Kind::kNumber:
        return Number(variable);
      case HostVariable::Kind::kText:
      case HostVariable::Kind::kEnumeration:
      case HostVariable::Kind::kAttachment:
        break;
    }
    if (!variable.hasValue) {
      return Blank(TextStyle(StateAccess()));
    }
    // The binding keeps the whole text even when Text has to cut what the cell shows.
    binding_.internal = CellBinding::Internal::kText;
    binding_.text = ValidUtf8(variable.text);
    return Text(variable.text, StateAccess());
  }

 private:
  Access StateAccess() const {
    return cell_.state == ModifyState::kCalculated ? Access::kCalculated : Access::kInput;
  }

  // Only an input looks like one and is unlocked.
  ModifyState Look(Access access) {
    binding_.details.access = access;
    return access == Access::kInput ? cell_.state : ModifyState::kCalculated;
  }

  lxw_format* PlainStyle(Access access) { return styles_.Cell(Look(access)); }

  // What is typed into a text input stays text.
  lxw_format* TextStyle(Access access) {
    const ModifyState look = Look(access);
    return access == Access::kInput ? styles_.TextInput(look) : styles_.Cell(look);
  }

  lxw_format* NumberStyle(Access access) {
    return styles_.Number(Look(access), binding_.details.unit, decimals_);
  }

  bool Blank(lxw_format* style) { return sheet_.WriteBlank(row_, column_, style, "cells"); }

  bool Text(std::string_view text, Access access) {
    bool cut = false;
    std::string shown = CellText(text, &cut);
    // A cut text is no longer an input: typed back, it would lose its end in the case. A moniker
    // keeps its own access, as it is not a value and is locked anyway.
    if (cut && access != Access::kMoniker) {
      access = Access::kCut;
    }
    lxw_format* style = access == Access::kMoniker ? PlainStyle(access) : TextStyle(access);
    return sheet_.WriteCellText(row_, column_, std::move(shown), cut, style, "cells");
  }

  bool Number(const HostVariable& variable) {
    binding_.details.quantity = ValidUtf8(variable.quantity);
    binding_.details.unit = ValidUtf8(variable.unit);
    // Unit and decimals are set before any return, because NumberStyle reads both, even for a
    // blank cell.
    decimals_ = variable.decimals;
    if (!variable.hasValue) {
      return Blank(NumberStyle(StateAccess()));
    }
    binding_.internal = CellBinding::Internal::kNumber;
    binding_.number = variable.internal;
    // Worked out from the internal value: 101325 with scale 0.001 and offset 0 shows as 101.325.
    // The binding keeps 101325, free of any rounding for the sheet.
    const double shown = TelmXlsx::SheetValueOf(variable.internal, variable.scale, variable.offset);
    if (!SheetCanHold(shown)) {
      // Locked, so that nothing the user types there can pass for the case's value.
      sheet_.Report().Count("numbers a sheet cannot hold (left empty and locked)");
      return Blank(NumberStyle(Access::kOutOfRange));
    }
    return sheet_.WriteNumber(row_, column_, shown,
                              ShownWidth(shown, binding_.details.unit, decimals_),
                              NumberStyle(StateAccess()), "cells");
  }

  SheetCells& sheet_;
  std::int64_t row_;
  std::int64_t column_;
  const BoundCell& cell_;
  CellStyles& styles_;
  CellBinding& binding_;
  int decimals_ = -1;  // a number's
};

}  // namespace

bool WriteBoundCell(SheetCells& sheet, std::int64_t row, std::int64_t column, const BoundCell& cell,
                    CellStyles& styles, const ValueLookup& values) {
  // A cell without a moniker is written blank and locked and gets no binding, so the host is not
  // asked.
  if (cell.moniker.empty()) {
    return sheet.WriteBlank(row, column, styles.Cell(ModifyState::kCalculated), "cells");
  }
  const HostVariable variable = values.Read(cell.moniker);
  CellBinding binding;
  binding.moniker = cell.moniker;
  binding.details.kind = ValueKindOf(variable.kind);
  binding.details.state = BoundStateOf(cell.state);
  binding.pathObjects = ValidUtf8(variable.pathObjects);
  // Nothing is bound when the write fails, so a binding stands only for a cell that was written.
  if (!BoundCellWriter(sheet, row, column, cell, styles, binding).Write(variable)) {
    return false;
  }
  // Must follow Write, which settles the access: an input that turned out cut or out of range is
  // locked and offers no choices.
  if (binding.details.access == Access::kInput && !cell.possibleValues.empty()) {
    // A pointer, not a copy: the cell must live for as long as the binding's possible values are
    // used.
    binding.possibleValues = &cell.possibleValues;
  }
  sheet.Bind(std::move(binding));
  return true;
}

}  // namespace TelmFrontEnd
