/*
 * Turns the typed problems of an apply plan into English phrases. The kind of a problem picks a
 * fixed sentence, and the problem's list of strings fills its gaps, so the order and length of
 * that list depend on the kind. MismatchWords hands its list on to VariableProblemWords when a
 * moniker names no variable. The strings are read with at(), so a list shorter than its kind needs
 * throws std::out_of_range instead of reading past the end. No state is kept, and the phrases come
 * without a closing full stop, which a caller adds where it wants one.
 */
#include "ApplyProblemWords.h"

#include "host/Quoted.h"

namespace {

using TelmApply::CellProblemKind;
using TelmApply::CellProblemReason;
using TelmApply::Mismatch;
using TelmApply::MismatchKind;
using TelmApply::Unforceable;
using TelmApply::UnforceableKind;
using TelmApply::VariableProblemKind;
using TelmXlsx::Access;
using TelmXlsx::BoundStateWord;
using TelmXlsx::ValueKind;

// The article is part of the phrase because it lands after "is" and "shows": "is a number in the
// case; the workbook shows a text". There is no default label, so a compiler that checks enum
// switches can point out a kind added later; kUnknown leaves the switch for the last return.
const char* KindWords(ValueKind kind) {
  switch (kind) {
    case ValueKind::kNumber:
      return "a number";
    case ValueKind::kText:
      return "a text";
    case ValueKind::kEnumeration:
      return "an entry of a list";
    case ValueKind::kAttachment:
      return "an attached object";
    case ValueKind::kUnknown:
      break;
  }
  return "no value the program knows";
}

// An empty quantity stands for a number without one: "" gives "a plain number", "Pressure" gives
// "a Pressure".
std::string QuantityWords(const std::string& quantity) {
  return quantity.empty() ? std::string("a plain number") : "a " + quantity;
}

std::string NumberWords(const std::string& number, const std::string& unit) {
  return unit.empty() ? number : number + " " + unit;
}

// "Temperature" of the Stream "S1", from the first three values.
std::string VariableWords(const std::vector<std::string>& values) {
  // The list must begin with the variable, the object's type and the object's name, in that order.
  // kOtherQuantity keeps its own two strings behind these, at 3 and 4.
  return Quoted(values.at(0)) + " of the " + values.at(1) + " " + Quoted(values.at(2));
}

// the Stream "S1", from the object's type and name.
std::string ObjectWords(const std::string& type, const std::string& name) {
  return "the " + type + " " + Quoted(name);
}

// What a cell of this access showed, and so why its edit is not applied.
std::string NotAnInputWords(Access access) {
  // Apart from kCalculated, these reasons are told in the past tense: they concern what the cell
  // showed when the workbook was made. The kinds ending in Now in CellProblemWords speak of the
  // case as it is at present.
  switch (access) {
    case Access::kCalculated:
      return "the case calculates this value; edits to it are not applied";
    case Access::kCut:
      return "the text was longer than a cell holds and the cell showed only its start";
    case Access::kOutOfRange:
      return "the case's number was too large for a sheet and the cell was left empty";
    case Access::kMoniker:
      return "the workbook was made without the case's values (the cell showed its moniker)";
    case Access::kUnknown:
      return "the moniker named no variable of the case when the workbook was made";
    case Access::kInput:
      break;
  }
  // An input needs no such reason, so kInput comes out as an empty string.
  return std::string();
}

// The value a cell should hold, as "not ..." says it.
const char* ExpectedWords(ValueKind expected) {
  // Close to KindWords but not interchangeable with it: this tells the user what to type, so an
  // enumeration asks for an entry of the list and an attachment for the name of an object.
  switch (expected) {
    case ValueKind::kNumber:
      return "a number";
    case ValueKind::kText:
      return "a text";
    case ValueKind::kEnumeration:
      return "an entry of the list";
    case ValueKind::kAttachment:
      return "the name of an object";
    case ValueKind::kUnknown:
      break;
  }
  return "a value";
}

}  // namespace

// The cell's content arrives in two forms. Where it is looked up as a name (kNotAnEntry and the
// attachment kinds) it must be bare, since it is quoted here. Elsewhere it goes in as given and
// must already read as the user sees it: a text that comes with its quotes, "abc", gives "abc" is
// not a number, quotes included.
std::string CellProblemWords(const CellProblemReason& why) {
  const std::vector<std::string>& values = why.values;
  switch (why.kind) {
    case CellProblemKind::kNone:
      break;
    case CellProblemKind::kNotAnInput:
      return NotAnInputWords(why.access);
    case CellProblemKind::kNumberTooLargeNow:
      return "the case's number is too large for a sheet, so the cell cannot have shown it; "
             "edits to it are not applied";
    case CellProblemKind::kTextTooLongNow:
      return "the case's text is longer than a cell holds, so the cell can show only its start; "
             "edits to it are not applied";
    case CellProblemKind::kNotFinite:
      // The limits are those of a double: the smallest subnormal is about 4.94E-324 and the
      // largest finite value about 1.798E+308.
      return "the cell holds " + values.at(0) +
             ", which is no number the case can hold (a number is 0, or between about "
             "4.9E-324 and 1.8E+308 in size)";
    case CellProblemKind::kNotANumber:
      return values.at(0) + " is not a number";
    case CellProblemKind::kTrueFalse:
      return values.at(0) + " is a true/false value, not " + ExpectedWords(why.expected);
    case CellProblemKind::kCellError:
      return "the cell holds the error " + values.at(0) + ", not " + ExpectedWords(why.expected);
    case CellProblemKind::kTooLarge:
      return values.at(0) + " is too large for the case to hold";
    // The case reads a stored -32767 as an absent value, so writing such a number would lose it
    // without notice. The message names the value as the cell gives it, and points to the empty
    // cell as the way to say "no value".
    case CellProblemKind::kStoredAsNoValue:
      return values.at(0) + " would be stored as -32767, which the case reads as " +
             "\"no value\"; leave the cell empty for no value";
    case CellProblemKind::kNotUtf8:
      return "the text is not valid UTF-8";
    case CellProblemKind::kNotAnEntry:
      // The third string is the whole list of entries, already joined into one text.
      return Quoted(values.at(0)) + " is not one of the entries of " + values.at(1) + ": " +
             values.at(2);
    case CellProblemKind::kNoSuchObject:
      return Quoted(values.at(0)) + " cannot be attached as " + values.at(1) +
             ": the case has no object of that name; the case offers " + values.at(2);
    case CellProblemKind::kWrongObjectType:
      // Five strings: the typed name, the attachment, the type the object has, the type that is
      // wanted, and what the case offers. The other attachment kinds have no types, so their offer
      // stands at 2, not at 4.
      return Quoted(values.at(0)) + " cannot be attached as " + values.at(1) + ": it is a " +
             values.at(2) + ", not a " + values.at(3) + "; the case offers " + values.at(4);
    case CellProblemKind::kNotAttachable:
      return Quoted(values.at(0)) + " cannot be attached as " + values.at(1) +
             ": the case marks it as not attachable; the case offers " + values.at(2);
    case CellProblemKind::kUncalculatedFormula:
      return "the cell holds " + values.at(0) +
             " and no calculated value; open and save the workbook in a spreadsheet program "
             "first";
    case CellProblemKind::kUnknownKind:
      return "the workbook does not say what kind of value this cell holds";
    case CellProblemKind::kDisagreesWithAnother:
      // The strings are this cell's value, the other cell's place and the other cell's value. The
      // problem is told from the side of one cell, so the other has to be named in the text.
      return "it gives " + values.at(0) + ", but " + values.at(1) +
             ", bound to the same variable, gives " + values.at(2) +
             "; give both cells the same value";
  }
  return std::string();
}

// Where an object is described by type and name, the type stands first in the list, as ObjectWords
// takes it.
std::string VariableProblemWords(VariableProblemKind kind, const std::vector<std::string>& values) {
  switch (kind) {
    case VariableProblemKind::kNone:
      break;
    case VariableProblemKind::kControlCharacter:
      return "the moniker " + Quoted(values.at(0)) + " holds a control character; it names no " +
             "variable";
    case VariableProblemKind::kNotAVariableMoniker:
      return Quoted(values.at(0)) + " is not the moniker of a variable of an object";
    case VariableProblemKind::kNoObject:
      return "the case has no object " + Quoted(values.at(0));
    case VariableProblemKind::kNoAttachment:
      return ObjectWords(values.at(0), values.at(1)) + " has no attachment " + Quoted(values.at(2));
    case VariableProblemKind::kAttachmentLeadsNowhere:
      return "the attachment " + Quoted(values.at(2)) + " of " +
             ObjectWords(values.at(0), values.at(1)) + " leads to no object";
    case VariableProblemKind::kAttachedObjectMissing:
      // The order differs from the two kinds above: the attachment is at 0 and the object it leads
      // to at 1, with no type, as there is no such object in the case to take one from.
      return "the attachment " + Quoted(values.at(0)) + " leads to the object " +
             Quoted(values.at(1)) + ", which the case does not have";
    case VariableProblemKind::kNameIsNoValue:
      return "\"Name\" is the name of " + ObjectWords(values.at(0), values.at(1)) +
             ", which is not a value the case file holds";
    case VariableProblemKind::kNoVariable:
      return ObjectWords(values.at(0), values.at(1)) + " has no variable " + Quoted(values.at(2));
    case VariableProblemKind::kNoSingleValue:
      // The strings are the name as asked for, the name that has the dimensions, and their number
      // as text.
      return Quoted(values.at(0)) + " names no single value: " + Quoted(values.at(1)) + " has " +
             values.at(2) + " flexible dimension(s), and a cell holds one value, with an index " +
             "for each";
    case VariableProblemKind::kNoElement:
      // With the list Column, T-1, Temperatures, 40 this reads: "Temperatures" of the Column "T-1"
      // has no element 40.
      return Quoted(values.at(2)) + " of " + ObjectWords(values.at(0), values.at(1)) +
             " has no element " + values.at(3);
  }
  return std::string();
}

// The kind also decides which other fields count: variableProblem for kNoVariable, caseKind and
// workbookKind for kOtherKind. The remaining kinds use the strings alone.
std::string MismatchWords(const Mismatch& mismatch) {
  const std::vector<std::string>& values = mismatch.values;
  switch (mismatch.kind) {
    case MismatchKind::kUnitSetMissing:
      // The second string lists the unit sets of the case, ready to print; when it is empty the
      // sentence says that there are none.
      return "the workbook shows numbers in the unit set " + Quoted(values.at(0)) +
             ", which the case does not have" +
             (values.at(1).empty() ? std::string(" (it has none)")
                                   : " (it has " + values.at(1) + ")");
    case MismatchKind::kCellsMoved:
      return "the cells of the sheet '" + values.at(0) +
             "' have moved since the workbook was made (first at " + values.at(1) +
             "): rows or columns were inserted, deleted or sorted, or cells cut and pasted; its "
             "inputs were not applied";
    case MismatchKind::kSheetMissing:
      return "the workbook no longer has the sheet " + Quoted(values.at(0));
    case MismatchKind::kNoVariable:
      // The list is laid out as variableProblem needs it here, not as VariableWords does.
      return VariableProblemWords(mismatch.variableProblem, values);
    case MismatchKind::kOtherKind:
      return VariableWords(values) + " is " + KindWords(mismatch.caseKind) +
             " in the case; the workbook shows " + KindWords(mismatch.workbookKind);
    case MismatchKind::kOtherQuantity:
      // The case's quantity comes before the workbook's, at 3 and 4; swapping them would blame the
      // wrong side. An empty one is allowed and reads as a plain number.
      return VariableWords(values) + " is " + QuantityWords(values.at(3)) +
             " in the case; the workbook shows " + QuantityWords(values.at(4));
    case MismatchKind::kOtherUnit:
      return "the case shows " + values.at(0) + " in " + Quoted(values.at(1)) +
             " in the unit set " + Quoted(values.at(2)) + "; the workbook shows it in " +
             Quoted(values.at(3));
    case MismatchKind::kOtherConversion:
      // Both numbers are shown in the one unit at 1, the workbook's from 2 and the case's from 3.
      // Equal units are the point: the label agrees and only the conversion differs.
      return "the case converts " + values.at(0) + " to " + Quoted(values.at(1)) +
             " otherwise than when the workbook was made: the workbook shows " +
             NumberWords(values.at(2), values.at(1)) + " for the value the case shows as " +
             NumberWords(values.at(3), values.at(1));
  }
  return std::string();
}

std::string UnforceableWords(const Unforceable& cell) {
  const std::vector<std::string>& values = cell.values;
  switch (cell.kind) {
    case UnforceableKind::kPathUnrecorded:
      return "the workbook does not say which objects the path of " + values.at(0) +
             " led to when it was made";
    case UnforceableKind::kPathLeadsElsewhere:
      // The strings are the attachment, the object that has it, the old target and the new one,
      // all put in without quotes.
      return "the " + values.at(0) + " of " + values.at(1) + " was " + values.at(2) +
             " when the workbook was made and is " + values.at(3) + " now";
    case UnforceableKind::kCalculatedNow:
      // Only the earlier state is worded here, as the sentence itself says what the variable is
      // now; kStateChanged below needs both states.
      return "the case calculates " + VariableWords(values) + " now (the workbook shows it as " +
             BoundStateWord(cell.madeState) + "): it is no input, and its edit is not applied";
    case UnforceableKind::kStateChanged:
      return VariableWords(values) + " was " + BoundStateWord(cell.madeState) +
             " when the workbook was made and is " + BoundStateWord(cell.nowState) + " now";
  }
  return std::string();
}

// The text has a full stop inside but none at its end, because PrintWarnings adds the last one.
std::string WarningWords(TelmApply::ApplyWarning warning) {
  switch (warning) {
    case TelmApply::ApplyWarning::kEarlierBindingsForm:
      return "the workbook was made by an earlier telm-workbook, whose bindings do not record "
             "where its labels and titles stand: rows or columns inserted, deleted or sorted, or "
             "cells cut and pasted in it, cannot be seen, and an edit may go to the wrong "
             "variable. Check the changes below, or make a new workbook with 'telm-workbook "
             "generate'";
  }
  return std::string();
}
