/*
 * Tells whether a bound cell still holds what its binding recorded, and turns an edited cell into
 * a value for the case or a reason why it cannot be one. CellChanged does the first, comparing
 * numbers at the sheet's precision and texts without regard to the kind of line break.
 * ReadNewValue does the second by the binding's kind, and its result includes the JSON text that
 * UpdatedCaseText splices into the case file. CellWords and FormulaWords put a cell's content into
 * words for messages.
 */
#include "apply/CellEdits.h"

#include <cmath>
#include <optional>

#include <nlohmann/json.hpp>

#include "apply/LineBreaks.h"
#include "apply/ShownNumbers.h"
#include "host/Quoted.h"
#include "host/UnitConversion.h"
#include "host/VariableTypes.h"
#include "xlsx/sheet/SheetNumbers.h"

namespace TelmApply {

namespace {

using TelmXlsx::Access;
using TelmXlsx::BindingCell;
using TelmXlsx::BindingDetails;
using TelmXlsx::CellContent;
using TelmXlsx::ValueKind;
using Kind = CellContent::Kind;

// The most names of attachable objects a message lists.
constexpr std::size_t kNamesListed = 8;
// The most characters of a cell's text a message quotes.
constexpr std::size_t kQuotedBytes = 60;

std::string_view Trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) {
    return {};
  }
  // A character other than white space exists here, so the second search succeeds too. In " 12.5 "
  // first is 1 and the last is 4, which gives 4 characters. The result points into `text` and must
  // not outlive it.
  return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// A missing sheet is not empty, nor does it read as a number or text, so CellChanged reports its
// cells as changed whatever their access.
bool IsEmpty(const CellContent& content) {
  return content.kind == Kind::kEmpty || (content.kind == Kind::kText && content.text.empty());
}

// Empty, for a number: white space alone reads as no number too.
bool IsBlank(const CellContent& content) {
  return IsEmpty(content) || (content.kind == Kind::kText && Trimmed(content.text).empty());
}

// A number in the cell: a number, or a text that reads as one (a program may
// keep "12.5" as text).
std::optional<double> NumberIn(const CellContent& content) {
  if (content.kind == Kind::kNumber) {
    return content.number;
  }
  if (content.kind == Kind::kText) {
    return TelmXlsx::ParseNumberText(Trimmed(content.text));
  }
  return std::nullopt;
}

// A number as the sheet shows it.
std::string SheetNumberText(double number) {
  return TelmXlsx::ShortestText(TelmXlsx::RoundToSheetDigits(number));
}

// The text in the cell: a text, or a number as the sheet shows it.
std::optional<std::string> TextIn(const CellContent& content) {
  if (content.kind == Kind::kText) {
    return content.text;
  }
  if (content.kind == Kind::kNumber) {
    return SheetNumberText(content.number);
  }
  if (content.kind == Kind::kEmpty) {
    return std::string();
  }
  return std::nullopt;
}

bool SameNumber(const CellContent& content, const std::string& written) {
  // An empty record means the variable had no value, so the cell is unchanged while it is blank.
  if (written.empty()) {
    return IsBlank(content);
  }
  const std::optional<double> cell = NumberIn(content);
  const std::optional<double> number = TelmXlsx::ParseNumberText(written);
  // If either side does not read as a number the answer is no: a word typed over a number is a
  // change.
  return cell && number && TelmXlsx::SameSheetNumber(*cell, *number);
}

// A text as a cell shows it: a workbook holds no control characters but tab,
// line feed and carriage return, and the front end writes a space for each other.
std::string AsACellShowsIt(std::string_view text) {
  std::string shown(text);
  for (char& c : shown) {
    // Where char is signed, the bytes of a non-ASCII character are negative and would pass for
    // control characters below 0x20.
    const auto byte = static_cast<unsigned char>(c);
    if ((byte < 0x20 && c != '\t' && c != '\n' && c != '\r') || byte == 0x7F) {
      c = ' ';
    }
  }
  return shown;
}

// Line breaks count alike: a program that saves the workbook may write LF for CR LF.
bool SameText(const CellContent& content, const std::string& written) {
  const std::optional<std::string> text = TextIn(content);
  return text && (SameLines(*text, written) || SameLines(*text, AsACellShowsIt(written)));
}

// A text of which the cell shows the start (a moniker too long for a cell, too).
bool StartOfText(const CellContent& content, const std::string& written) {
  // Every text starts with the empty one, so that is ruled out: a cleared cell counts as changed.
  return content.kind == Kind::kText && !content.text.empty() &&
         WithLineBreaks(AsACellShowsIt(written), "\n")
             .starts_with(WithLineBreaks(content.text, "\n"));
}

CellProblemReason Reason(CellProblemKind kind, std::vector<std::string> values) {
  CellProblemReason reason;
  reason.kind = kind;
  reason.values = std::move(values);
  return reason;
}

// Why a cell's content is no value of the kind `expected`: a true/false value or an error.
CellProblemReason NotAValue(const CellContent& content, ValueKind expected) {
  CellProblemReason reason = content.kind == Kind::kBoolean
                                 ? Reason(CellProblemKind::kTrueFalse, {CellWords(content)})
                                 : Reason(CellProblemKind::kCellError, {content.text});
  reason.expected = expected;
  return reason;
}

std::string JsonText(const std::string& text) {
  return nlohmann::json(text).dump();
}

NewValue NoValue() {
  NewValue read;
  // UpdatedCaseText writes `json` as it stands, so a cleared cell puts null in the value's place.
  read.value.json = "null";
  return read;
}

NewValue Problem(CellProblemReason why) {
  NewValue read;
  read.problem = std::move(why);
  return read;
}

NewValue Problem(CellProblemKind kind, std::vector<std::string> values = {}) {
  return Problem(Reason(kind, std::move(values)));
}

NewValue NewNumber(const CellContent& content, const CaseVariable& variable) {
  if (IsBlank(content)) {
    return NoValue();
  }
  // Tested before NumberIn, which returns a cell's number unchecked; an infinite one would
  // otherwise be reported as too large.
  if (content.kind == Kind::kNumber && !std::isfinite(content.number)) {
    return Problem(CellProblemKind::kNotFinite, {CellWords(content)});
  }
  const std::optional<double> number = NumberIn(content);
  if (!number) {
    return Problem(content.kind == Kind::kText
                       ? Reason(CellProblemKind::kNotANumber, {CellWords(content)})
                       : NotAValue(content, ValueKind::kNumber));
  }
  NewValue read;
  // Rounded first, so that the case gets the number the sheet shows. InternalShownAs then undoes
  // shown = internal * scale + offset: with scale 1.8 and offset 32, a shown 212 stands for an
  // internal 100.
  read.shown = TelmXlsx::RoundToSheetDigits(*number);
  const double internal = InternalShownAs(read.shown, variable.scale, variable.offset);
  if (!std::isfinite(read.shown) || !std::isfinite(internal)) {
    return Problem(CellProblemKind::kTooLarge, {CellWords(content)});
  }
  // This number is the host's mark for no value: written to the case, it would read back as empty
  // and the entry would be lost.
  if (internal == kHostEmptyValue) {
    return Problem(CellProblemKind::kStoredAsNoValue, {CellWords(content)});
  }
  // The fields are present, number, text and JSON. Holds compares the reloaded number with this
  // one exactly, so the JSON text must read back as the same double.
  read.value = {true, internal, std::string(), TelmXlsx::ShortestText(internal)};
  return read;
}

// The text keeps the line breaks the case's text had (CR LF, say), whatever the
// program that saved the workbook wrote.
NewValue NewText(const CellContent& content, const CaseVariable& variable) {
  std::optional<std::string> text = TextIn(content);
  if (!text) {
    return Problem(NotAValue(content, ValueKind::kText));
  }
  if (const std::string_view lineBreak = LineBreakOf(variable.text); !lineBreak.empty()) {
    text = WithLineBreaks(*text, lineBreak);
  }
  NewValue read;
  try {
    // An empty text is written as "" and not as null, unlike the other kinds, although it counts
    // as not present.
    read.value = {!text->empty(), 0.0, *text, JsonText(*text)};
  } catch (const nlohmann::json::exception&) {
    return Problem(CellProblemKind::kNotUtf8);
  }
  return read;
}

std::string EntryList(const VariableDefinition& definition) {
  std::string list;
  for (const VarEnumEntry& entry : definition.enumeration) {
    list += (list.empty() ? "" : ", ") + entry.text.Str();
  }
  return list;
}

NewValue NewEntry(const CellContent& content, const CaseVariable& variable) {
  if (IsEmpty(content)) {
    return NoValue();
  }
  const std::optional<std::string> text = TextIn(content);
  if (!text) {
    return Problem(NotAValue(content, ValueKind::kEnumeration));
  }
  for (const VarEnumEntry& entry : variable.definition->enumeration) {
    // The match is exact, including case and spaces. A cell holding the number 2 is compared as
    // "2".
    if (entry.text.Str() == *text) {
      NewValue read;
      // The file gets the entry's text, while Holds checks the reloaded case by the entry's
      // number, so both are kept.
      read.value = {true, entry.value, *text, JsonText(*text)};
      return read;
    }
  }
  return Problem(CellProblemKind::kNotAnEntry,
                 {*text, variable.definition->name.Str(), EntryList(*variable.definition)});
}

// "S1, S2, S4", then how many more there are.
std::string SomeNames(const AttachableObjects& objects) {
  std::string names;
  LinkedListIterator<Viewable> next(objects);
  std::size_t listed = 0;
  // Ends at the list's end or after eight names. With 11 objects, `listed` is 8 and " and 3 more"
  // follows.
  for (const Viewable* object = next.Next(); object != nullptr && listed < kNamesListed;
       object = next.Next(), ++listed) {
    names += (names.empty() ? "" : ", ") + object->GetName().Str();
  }
  const auto count = static_cast<std::size_t>(objects.Count());
  if (count > listed) {
    names += " and " + std::to_string(count - listed) + " more";
  }
  return names.empty() ? "none" : names;
}

NewValue NewAttachment(const CellContent& content, const CaseVariable& variable,
                       const SimulationCase& plant) {
  if (IsEmpty(content)) {
    return NoValue();
  }
  const std::optional<std::string> name = TextIn(content);
  if (!name) {
    return Problem(NotAValue(content, ValueKind::kAttachment));
  }
  const std::string attachment = variable.definition->name.Str();
  const AttachableObjects offered =
      variable.object->GetAttachableObjects(VarDescription((":" + attachment).c_str()));
  LinkedListIterator<Viewable> next(offered);
  for (const Viewable* object = next.Next(); object != nullptr; object = next.Next()) {
    if (object->GetName().Str() == *name) {
      NewValue read;
      read.value = {true, 0.0, *name, JsonText(*name)};
      return read;
    }
  }
  // The name is not on offer; the reasons are tried from the plainest on: no such object, an
  // object of the wrong type, then one of the right type that is still not offered.
  if (const ModelObject* named = plant.FindObject(*name); named == nullptr) {
    return Problem(CellProblemKind::kNoSuchObject, {*name, attachment, SomeNames(offered)});
  } else if (!named->TypeInfo()->IsA(variable.definition->attachmentType)) {
    return Problem(CellProblemKind::kWrongObjectType,
                   {*name, attachment, named->TypeInfo()->Name().Str(),
                    variable.definition->attachmentType->Name().Str(), SomeNames(offered)});
  }
  return Problem(CellProblemKind::kNotAttachable, {*name, attachment, SomeNames(offered)});
}

// The start of a long text, for messages.
std::string Shortened(std::string_view text) {
  if (text.size() <= kQuotedBytes) {
    return std::string(text);
  }
  std::size_t cut = kQuotedBytes;
  // A byte of the form 10xxxxxx continues a UTF-8 character. If byte 60 is the second of a
  // two-byte character, the cut moves to 59 and leaves that character out whole.
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) {
    --cut;  // not inside a character
  }
  return std::string(text.substr(0, cut)) + "...";
}

std::string ValueWords(const CellContent& content) {
  switch (content.kind) {
    case Kind::kEmpty:
      return "(empty)";
    case Kind::kNumber:
      return std::isfinite(content.number) ? SheetNumberText(content.number) : content.text.Str();
    case Kind::kBoolean:
      return content.number != 0.0 ? "TRUE" : "FALSE";
    case Kind::kError:
      return content.text;
    case Kind::kUncalculated:
      return content.formula.empty() ? "(a formula)" : "=" + Shortened(content.formula);
    case Kind::kMissingSheet:
      return "(no sheet)";
    case Kind::kText:
      // Text is quoted below, which keeps the text "12.5" apart from the number 12.5 in a message.
      break;
  }
  return Quoted(Shortened(content.text));
}

}  // namespace

bool CellChanged(const BindingCell& binding, const BindingDetails& details,
                 const CellContent& content) {
  // The access decides what the cell is compared with. A moniker or a cut text need only match at
  // its start, an out-of-range cell must stay empty, and an unknown one may be empty or show its
  // moniker. Inputs and calculated cells are compared with the recorded value: numbers as shown,
  // in the workbook's unit, other kinds by `internal`.
  switch (details.access) {
    case Access::kMoniker:
      return !StartOfText(content, binding.moniker);
    case Access::kOutOfRange:
      return !IsEmpty(content);
    case Access::kCut:
      return !StartOfText(content, binding.internal);
    case Access::kUnknown:
      return !IsEmpty(content) && !SameText(content, binding.moniker);
    case Access::kInput:
    case Access::kCalculated:
      break;
  }
  if (details.kind == ValueKind::kNumber) {
    return !SameNumber(content, binding.shown);
  }
  return !SameText(content, binding.internal);
}

NewValue ReadNewValue(const BindingDetails& details, const CellContent& content,
                      const CaseVariable& variable, const SimulationCase& plant) {
  if (content.kind == Kind::kUncalculated) {
    return Problem(CellProblemKind::kUncalculatedFormula, {FormulaWords(content)});
  }
  // The binding's kind picks the reader, not the variable's. NewEntry and NewAttachment use the
  // variable's definition and object unchecked, so `variable` must have been found without a
  // problem and be of the same kind.
  switch (details.kind) {
    case ValueKind::kNumber:
      return NewNumber(content, variable);
    case ValueKind::kText:
      return NewText(content, variable);
    case ValueKind::kEnumeration:
      return NewEntry(content, variable);
    case ValueKind::kAttachment:
      return NewAttachment(content, variable, plant);
    case ValueKind::kUnknown:
      break;
  }
  return Problem(CellProblemKind::kUnknownKind);
}

std::string FormulaWords(const CellContent& content) {
  return content.formula.empty() ? std::string("a formula")
                                 : "the formula =" + Shortened(content.formula);
}

std::string CellWords(const CellContent& content) {
  std::string words = ValueWords(content);
  // A formula without a result is already worded as the formula, so it is not repeated. A
  // calculated 12.5 reads "12.5 (from the formula =B6/50)".
  if (content.kind != Kind::kUncalculated && content.hasFormula) {
    words += " (from " + FormulaWords(content) + ")";
  }
  return words;
}

}  // namespace TelmApply
