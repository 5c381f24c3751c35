#include "ApplyProblemWords.h"

namespace {

using TelmApply::Mismatch;
using TelmApply::MismatchKind;
using TelmApply::Unforceable;
using TelmApply::UnforceableKind;
using TelmApply::VariableProblemKind;
using TelmRoundTrip::BoundStateWord;
using TelmRoundTrip::ValueKind;

std::string Quoted(const std::string& text) {
  return "\"" + text + "\"";
}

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

std::string QuantityWords(const std::string& quantity) {
  return quantity.empty() ? std::string("a plain number") : "a " + quantity;
}

std::string NumberWords(const std::string& number, const std::string& unit) {
  return unit.empty() ? number : number + " " + unit;
}

// "Temperature" of the Stream "S1", from the first three values.
std::string VariableWords(const std::vector<std::string>& values) {
  return Quoted(values.at(0)) + " of the " + values.at(1) + " " + Quoted(values.at(2));
}

// the Stream "S1", from the object's type and name.
std::string ObjectWords(const std::string& type, const std::string& name) {
  return "the " + type + " " + Quoted(name);
}

}  // namespace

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
      return "the attachment " + Quoted(values.at(0)) + " leads to the object " +
             Quoted(values.at(1)) + ", which the case does not have";
    case VariableProblemKind::kNameIsNoValue:
      return "\"Name\" is the name of " + ObjectWords(values.at(0), values.at(1)) +
             ", which is not a value the case file holds";
    case VariableProblemKind::kNoVariable:
      return ObjectWords(values.at(0), values.at(1)) + " has no variable " + Quoted(values.at(2));
    case VariableProblemKind::kNoSingleValue:
      return Quoted(values.at(0)) + " names no single value: " + Quoted(values.at(1)) + " has " +
             values.at(2) + " flexible dimension(s), and a cell holds one value, with an index " +
             "for each";
    case VariableProblemKind::kNoElement:
      return Quoted(values.at(2)) + " of " + ObjectWords(values.at(0), values.at(1)) +
             " has no element " + values.at(3);
  }
  return std::string();
}

std::string MismatchWords(const Mismatch& mismatch) {
  const std::vector<std::string>& values = mismatch.values;
  switch (mismatch.kind) {
    case MismatchKind::kUnitSetMissing:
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
      return VariableProblemWords(mismatch.variableProblem, values);
    case MismatchKind::kOtherKind:
      return VariableWords(values) + " is " + KindWords(mismatch.caseKind) +
             " in the case; the workbook shows " + KindWords(mismatch.workbookKind);
    case MismatchKind::kOtherQuantity:
      return VariableWords(values) + " is " + QuantityWords(values.at(3)) +
             " in the case; the workbook shows " + QuantityWords(values.at(4));
    case MismatchKind::kOtherUnit:
      return "the case shows " + values.at(0) + " in " + Quoted(values.at(1)) +
             " in the unit set " + Quoted(values.at(2)) + "; the workbook shows it in " +
             Quoted(values.at(3));
    case MismatchKind::kOtherConversion:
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
      return "the " + values.at(0) + " of " + values.at(1) + " was " + values.at(2) +
             " when the workbook was made and is " + values.at(3) + " now";
    case UnforceableKind::kCalculatedNow:
      return "the case calculates " + VariableWords(values) + " now (the workbook shows it as " +
             BoundStateWord(cell.madeState) + "): it is no input, and its edit is not applied";
    case UnforceableKind::kStateChanged:
      return VariableWords(values) + " was " + BoundStateWord(cell.madeState) +
             " when the workbook was made and is " + BoundStateWord(cell.nowState) + " now";
  }
  return std::string();
}
