#pragma once

#include <xlsxwriter.h>

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "sheets/CellStyles.h"
#include "sheets/SheetCells.h"
#include "xlsx/bindings/BindingsForm.h"

// One worksheet as the workbook library finally gets it, kept for the preview
// page: every cell written (later writes over earlier ones already settled by
// SheetCells), with the text the cell shows, the look it has and, for a bound
// cell, what its binding says.
namespace TelmFrontEnd {

// How a cell looks and what it is, by its format and binding.
enum class CellRole : std::uint8_t {
  kTitle,
  kHeading,
  kLabel,
  kMessage,
  kSpecified,   // an input the user sets
  kAdjustable,  // an input the user gives a first value
  kCalculated,  // everything else: results and locked cells
};
inline constexpr std::size_t kCellRoles = 7;

// The class the page gives cells of the role ("c-specified").
const char* RoleClass(CellRole role);

struct PictureCell {
  std::uint32_t row = 0;
  std::uint16_t column = 0;
  CellRole role = CellRole::kCalculated;
  bool isNumber = false;
  double number = 0.0;  // the value the cell holds, for a number
  std::string text;     // as the cell shows it
  // A bound cell's: its moniker (the description's own text, empty for an
  // unbound cell), its details (into SheetPicture::Details) and its drop-down.
  std::string_view moniker;
  std::uint32_t details = 0;
  const std::vector<std::string>* entries = nullptr;
};

// The look of a role, from the format its first cell had.
struct RoleLook {
  bool seen = false;
  // Colours are 0x1RRGGBB, so that black is not 0, which stands for none (the default).
  std::uint32_t fill = 0;
  std::uint32_t font = 0;
  bool bold = false;
  bool italic = false;
  bool border = false;  // on every side
  std::uint32_t borderColour = 0;
  bool bottomRule = false;  // below only
  std::uint32_t bottomColour = 0;
  bool centred = false;
  double fontSize = 0.0;  // 0 for the default
};

class SheetPicture : public WrittenCellSink {
 public:
  SheetPicture(std::string name, std::string object, const CellStyles& styles);

  void Written(const WrittenCell& cell) override;
  // The cells in row order, then column order, one for each place (the last one heard):
  // as SheetCells hands them over when a sheet is flushed once, as the workbook has them
  // when it is flushed in pieces.
  void Settle();

  const std::string& Name() const { return name_; }
  const std::string& Object() const { return object_; }
  const std::vector<PictureCell>& Cells() const { return cells_; }
  const std::vector<TelmXlsx::BindingDetails>& Details() const { return details_; }
  const RoleLook& Look(CellRole role) const { return looks_[static_cast<std::size_t>(role)]; }

 private:
  CellRole RoleOf(const WrittenCell& cell) const;
  std::uint32_t DetailsNumber(const TelmXlsx::BindingDetails& details);

  std::string name_;
  std::string object_;
  const CellStyles& styles_;
  std::vector<PictureCell> cells_;
  std::vector<TelmXlsx::BindingDetails> details_;
  std::map<TelmXlsx::BindingDetails, std::uint32_t> detailsNumbers_;
  RoleLook looks_[kCellRoles];
  bool settled_ = true;
};

}  // namespace TelmFrontEnd
