#pragma once

#include <string>

#include "CaseVariables.h"
#include "xlsx/bindings/BindingsForm.h"
#include "xlsx/read/BoundWorkbook.h"

// How one bound cell of an edited workbook is read against what was written
// into it and against the variable it is bound to.

// A value as the case file holds it.
struct CaseValue {
  bool present = false;  // false: no value (null), or the empty text
  double number = 0.0;   // a number in the internal unit; an enumeration's value
  std::string text;      // a text, an enumeration's entry, an attached object's name
  std::string json;      // as the case file writes it: 310.5, "Ideal gas", null
};

// A new value for a variable, or why the cell's content cannot be one.
struct NewValue {
  CaseValue value;
  double shown = 0.0;  // a number as the cell shows it (15 significant digits)
  std::string problem;
};

// Whether the cell holds something else than the program wrote there. A number
// that reads back as the one written (to 15 significant digits) is unchanged,
// whatever program saved the workbook since, and so is a text that reads as it.
bool CellChanged(const TelmXlsx::BindingCell& binding,
                 const TelmXlsx::BindingDetails& details,
                 const TelmXlsx::CellContent& content);

// The value a changed input cell gives its variable: a number converted from
// the unit it is shown in to the case's internal unit, an entry of the
// enumeration, an object the case offers for the attachment, a text as it
// stands; an emptied cell gives no value (the empty text for a text).
NewValue ReadNewValue(const TelmXlsx::BindingDetails& details,
                      const TelmXlsx::CellContent& content, const CaseVariable& variable,
                      const SimulationCase& plant);

// The cell's content as the user sees it, for messages: 12.5, "abc", TRUE, #N/A, (empty),
// =B6/50 for a formula not calculated, 7.1 (from the formula =B6/50) for one calculated.
std::string CellWords(const TelmXlsx::CellContent& content);

// "the formula =B6/50" of a cell that holds one ("a formula" when its text is another cell's).
std::string FormulaWords(const TelmXlsx::CellContent& content);
