#pragma once

#include <string>
#include <vector>

#include "apply/CaseVariables.h"
#include "xlsx/bindings/BindingsForm.h"
#include "xlsx/read/BoundWorkbook.h"

namespace TelmApply {

// How one bound cell of an edited workbook is read against what was written
// into it and against the variable it is bound to.

// A value as the case file holds it.
struct CaseValue {
  bool present = false;  // false: no value (null), or the empty text
  double number = 0.0;   // a number in the internal unit; an enumeration's value
  std::string text;      // a text, an enumeration's entry, an attached object's name
  std::string json;      // as the case file writes it: 310.5, "Ideal gas", null
};

// Why an edited cell is not applied. The values each kind names, in their order
// ("the cell" is its content as the user sees it, CellWords):
enum class CellProblemKind {
  kNone,
  // Edits that are not applied, listed as ignored:
  kNotAnInput,         // (access: what the cell showed)
  kNumberTooLargeNow,  // the case's number is too large for a sheet now
  kTextTooLongNow,     // the case's text is longer than a cell holds now
  // Edits that cannot be applied, errors:
  kNotFinite,             // the cell
  kNotANumber,            // the cell
  kTrueFalse,             // the cell (expected: the kind of value wanted)
  kCellError,             // the error ("#N/A") (expected)
  kTooLarge,              // the cell
  kStoredAsNoValue,       // the cell
  kNotUtf8,               //
  kNotAnEntry,            // the text, the variable, its entries ("A, B")
  kNoSuchObject,          // the name, the attachment, the objects offered ("S1, S2")
  kWrongObjectType,       // the name, the attachment, its type, the type wanted, those offered
  kNotAttachable,         // the name, the attachment, the objects offered
  kUncalculatedFormula,   // the formula ("the formula =B6/50", FormulaWords)
  kUnknownKind,           //
  kDisagreesWithAnother,  // what it gives, the other cell (CellPlace::Words), what that gives
};

struct CellProblemReason {
  CellProblemKind kind = CellProblemKind::kNone;
  std::vector<std::string> values;
  TelmXlsx::ValueKind expected = TelmXlsx::ValueKind::kUnknown;
  TelmXlsx::Access access = TelmXlsx::Access::kInput;
};

// A new value for a variable, or why the cell's content cannot be one.
struct NewValue {
  CaseValue value;
  double shown = 0.0;         // a number as the cell shows it (15 significant digits)
  CellProblemReason problem;  // kNone when the value is one
};

// Whether the cell holds something else than the program wrote there. A number
// that reads back as the one written (to 15 significant digits) is unchanged,
// whatever program saved the workbook since, and so is a text that reads as it.
bool CellChanged(const TelmXlsx::BindingCell& binding, const TelmXlsx::BindingDetails& details,
                 const TelmXlsx::CellContent& content);

// The value a changed input cell gives its variable: a number converted from
// the unit it is shown in to the case's internal unit, an entry of the
// enumeration, an object the case offers for the attachment, a text as it
// stands; an emptied cell gives no value (the empty text for a text).
NewValue ReadNewValue(const TelmXlsx::BindingDetails& details, const TelmXlsx::CellContent& content,
                      const CaseVariable& variable, const SimulationCase& plant);

// The cell's content as the user sees it, for messages: 12.5, "abc", TRUE, #N/A, (empty),
// =B6/50 for a formula not calculated, 7.1 (from the formula =B6/50) for one calculated.
std::string CellWords(const TelmXlsx::CellContent& content);

// "the formula =B6/50" of a cell that holds one ("a formula" when its text is another cell's).
std::string FormulaWords(const TelmXlsx::CellContent& content);

}  // namespace TelmApply
