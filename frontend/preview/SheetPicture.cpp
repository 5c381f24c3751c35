/*
 * Records the cells of one worksheet as they are written and keeps what the page needs to draw
 * them. Written classifies each cell by binding or format, stores its shown text, shares equal
 * binding details under one number and takes the look of each role from the first cell that has
 * it. It also notes when cells arrive out of order, and Settle then sorts them and drops
 * overwritten ones. Settle has to run after the last cell and before anything relies on the order
 * or positions of Cells().
 */
#include "preview/SheetPicture.h"

#include <algorithm>

#include "preview/FormattedNumber.h"
#include "sheets/TextChecks.h"
#include "xlsx/sheet/CellText.h"

namespace TelmFrontEnd {

namespace {

using TelmXlsx::Access;
using TelmXlsx::BoundState;

// The library keeps colours with a flag bit for black; 0 is "not set".
std::uint32_t Rgb(lxw_color_t colour) {
  // The mask drops the library's own flag bits and the added bit marks the colour as set: black
  // becomes 0x1000000, pure red 0x1FF0000.
  return colour == LXW_COLOR_UNSET ? 0
                                   : (static_cast<std::uint32_t>(colour) & 0xFFFFFFu) | 0x1000000u;
}

RoleLook LookOf(const lxw_format* format) {
  RoleLook look;
  // Set even for a null format, so that a role whose first cell has none keeps the default look
  // and later cells cannot change it.
  look.seen = true;
  if (format == nullptr) {
    return look;
  }
  // A solid fill set by its background colour, as the front end sets it.
  look.fill = Rgb(format->bg_color != LXW_COLOR_UNSET ? format->bg_color : format->fg_color);
  look.font = Rgb(format->font_color);
  look.bold = format->bold != 0;
  look.italic = format->italic != 0;
  look.border = format->left != 0 && format->right != 0 && format->top != 0;
  look.borderColour = Rgb(format->left_color);
  look.bottomRule = format->bottom != 0 && !look.border;
  look.bottomColour = Rgb(format->bottom_color);
  look.centred = format->text_h_align == LXW_ALIGN_CENTER;
  look.fontSize = format->font_size;
  return look;
}

// The text a cell shows: written with its character codes escaped, read back
// by a spreadsheet without them.
std::string ShownText(std::string_view written) {
  return HasCharacterCode(written) ? TelmXlsx::DecodedEscapes(written) : std::string(written);
}

}  // namespace

const char* RoleClass(CellRole role) {
  switch (role) {
    case CellRole::kTitle:
      return "c-title";
    case CellRole::kHeading:
      return "c-heading";
    case CellRole::kLabel:
      return "c-label";
    case CellRole::kMessage:
      return "c-message";
    case CellRole::kSpecified:
      return "c-specified";
    case CellRole::kAdjustable:
      return "c-adjustable";
    case CellRole::kCalculated:
      break;
  }
  // Outside the switch, so that a value matching no case still gets a class.
  return "c-calculated";
}

SheetPicture::SheetPicture(std::string name, std::string object, const CellStyles& styles)
    : name_(std::move(name)), object_(std::move(object)), styles_(styles) {}

// The binding decides first, whatever the format. Unbound cells are told apart by the address of
// their format, so a different format object with the same properties counts as calculated.
CellRole SheetPicture::RoleOf(const WrittenCell& cell) const {
  if (cell.binding != nullptr) {
    // Only an input looks like one (CellValues.cpp): a locked cell looks calculated.
    const TelmXlsx::BindingDetails& details = cell.binding->details;
    if (details.access != Access::kInput) {
      return CellRole::kCalculated;
    }
    return details.state == BoundState::kAdjustable  ? CellRole::kAdjustable
           : details.state == BoundState::kSpecified ? CellRole::kSpecified
                                                     : CellRole::kCalculated;
  }
  if (cell.format == styles_.Title()) {
    return CellRole::kTitle;
  }
  if (cell.format == styles_.Heading()) {
    return CellRole::kHeading;
  }
  if (cell.format == styles_.Label()) {
    return CellRole::kLabel;
  }
  return cell.format == styles_.Message() ? CellRole::kMessage : CellRole::kCalculated;
}

// Offers the next free number with the details; the map keeps it only if they are new. Details A,
// B, A get 0, 1, 0, and details_ holds two entries. Vector and map must grow together, or the
// numbers would point at the wrong entry.
std::uint32_t SheetPicture::DetailsNumber(const TelmXlsx::BindingDetails& details) {
  const auto [at, added] =
      detailsNumbers_.emplace(details, static_cast<std::uint32_t>(details_.size()));
  if (added) {
    details_.push_back(details);
  }
  return at->second;
}

void SheetPicture::Written(const WrittenCell& cell) {
  PictureCell picture;
  picture.row = cell.row;
  picture.column = cell.column;
  picture.role = RoleOf(cell);
  switch (cell.kind) {
    case WrittenCell::Kind::kText:
      picture.text = ShownText(cell.text);
      break;
    case WrittenCell::Kind::kNumber:
      picture.isNumber = true;
      picture.number = cell.number;
      picture.text =
          FormattedNumber(cell.number, cell.format == nullptr ? "" : cell.format->num_format);
      break;
    case WrittenCell::Kind::kBlank:
      break;
  }
  if (cell.binding != nullptr) {
    // The moniker is a view and the drop-down a pointer, neither copied here, so what they refer
    // to must outlive this picture.
    picture.moniker = cell.binding->moniker;
    picture.details = DetailsNumber(cell.binding->details);
    picture.entries = cell.binding->possibleValues;
  }
  // Order holds only while each cell comes strictly after the one before; the same place written
  // again also counts as out of order, since one of the two has to go.
  if (!cells_.empty() &&
      (cells_.back().row > picture.row ||
       (cells_.back().row == picture.row && cells_.back().column >= picture.column))) {
    settled_ = false;
  }
  RoleLook& look = looks_[static_cast<std::size_t>(picture.role)];
  if (!look.seen) {
    look = LookOf(cell.format);
  }
  cells_.push_back(std::move(picture));
}

void SheetPicture::Settle() {
  if (settled_) {
    return;
  }
  // The sort must be stable: cells of the same place stay in the order heard, which puts the
  // latest one last.
  std::stable_sort(cells_.begin(), cells_.end(), [](const PictureCell& a, const PictureCell& b) {
    return a.row != b.row ? a.row < b.row : a.column < b.column;
  });
  std::vector<PictureCell> last;
  for (std::size_t i = 0; i < cells_.size(); ++i) {
    // Only the last cell of a run at one place is kept: "a" and then "b" written to the same cell
    // leaves "b". Details numbers stay valid, because details_ is not trimmed along with the
    // cells.
    const bool overwritten = i + 1 < cells_.size() && cells_[i + 1].row == cells_[i].row &&
                             cells_[i + 1].column == cells_[i].column;
    if (!overwritten) {
      last.push_back(std::move(cells_[i]));
    }
  }
  cells_ = std::move(last);
  settled_ = true;
}

}  // namespace TelmFrontEnd
