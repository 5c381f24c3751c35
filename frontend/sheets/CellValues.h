#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "host/VariableReading.h"
#include "xlsx/bindings/BindingsForm.h"

// The variables as the host that made the description knows them, when it is
// this very process: its details lookup (Zanth_ReadVariableDetails) is found
// at run time, with no link to the host library (only its header's plain C
// types are used here). Numbers come in the host's active unit set.
namespace TelmFrontEnd {

// A spreadsheet program holds no number of a larger magnitude.
inline constexpr double kLargestSheetNumber = TelmXlsx::kLargestSheetNumber;

struct HostVariable {
  enum class Kind : std::uint8_t {
    kNoHost,  // no host could be asked
    kNone,    // the moniker names no variable
    kNumber,
    kText,
    kEnumeration,
    kAttachment,
  };
  Kind kind = Kind::kNoHost;
  bool hasValue = false;
  double internal = 0.0;  // a number in the case's internal unit
  double shown = 0.0;     // and in the active unit set
  double scale = 1.0;     // shown = internal * scale + offset
  double offset = 0.0;
  // The host's own texts, valid until the next Read.
  std::string_view text;  // a text, an enumeration's entry, an attached object's name
  std::string_view quantity;
  std::string_view unit;
  int decimals = -1;  // a number's decimals as its quantity shows them; -1: not said
  // The objects the moniker's attachment steps led to: their names, each
  // ended by a NUL; empty for none, or a host that does not say.
  std::string_view pathObjects;
};

class ValueLookup {
 public:
  // `processId`: the host's, from the description's caller.
  explicit ValueLookup(std::uint32_t processId);

  bool HostReachable() const { return read_ != nullptr; }

  // The host's active unit set; empty without a host.
  std::string UnitSet() const;
  // A setting the host application made for this run (Zanth_Setting); empty
  // without a host or when it was not set.
  std::string Setting(const char* name) const;

  // `moniker` must be followed by a NUL, as the lookup takes a C string.
  HostVariable Read(std::string_view moniker) const;

 private:
  decltype(&Zanth_ReadVariableDetails) read_ = nullptr;
  const char* (*setting_)(const char*) = nullptr;
};

}  // namespace TelmFrontEnd

#include "sheets/CellStyles.h"
#include "sheets/DescriptionModel.h"
#include "sheets/SheetCells.h"

namespace TelmFrontEnd {

// Writes a bound cell at its position and gives it its binding: the value
// (numbers as numbers rounded to what a sheet keeps, texts as text) when the
// host is reachable, else the moniker, styled by its modify state. A cell
// whose value typed back would not be the case's (no host, no variable, a
// cut text, a number no sheet holds) is locked. False when nothing could be
// written there.
bool WriteBoundCell(SheetCells& sheet, std::int64_t row, std::int64_t column, const BoundCell& cell,
                    CellStyles& styles, const ValueLookup& values);

}  // namespace TelmFrontEnd
