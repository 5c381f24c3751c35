#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "xlsx/bindings/ChunkedSequence.h"
#include "xlsx/bindings/CompactText.h"
#include "xlsx/bindings/PathObjects.h"
#include "xlsx/bindings/TextBlocks.h"
#include "xlsx/sheet/Utf8Text.h"

// The form of the hidden bindings sheet, which maps every bound cell of a
// workbook back to its variable: written by the front end, read by `apply`
// and by anyone's script (docs/front-end.md describes it for them).
//
// The sheet's cells from row 2 down, column A first, then column B and so on,
// joined without separators, are one UTF-8 text of lines. Each line ends with
// a line feed and holds fields separated by "|" (by tabs in version 1, which
// some formats a workbook is saved in drop); the first field says what the
// line is. In a field, a backslash, tab, line feed or carriage return is
// written as \\, \t, \n or \r, and "|" and any other control character as
// \xHH. Row 1 holds a note for a person who unhides the sheet.
//
//   telm-bindings  2                      form and its version (the first line)
//   case           NAME                   the case the workbook shows
//   unit-set       NAME                   the unit set numbers are shown in
//   sheet          N  NAME                worksheet N (from 1), by its name in the workbook
//   details        N  KIND  STATE  QUANTITY  UNIT  ACCESS
//                                         what cells of details N share (from 1)
//   cell           SHEET  CELL  DETAILS  MONIKER  INTERNAL  SHOWN  OBJECT...
//                                         one bound cell (A1 form, "B7")
//   layout         SHEET  ROW  COLUMN  DIGESTS
//                                         fixed cells, from ROW and COLUMN on
//
// INTERNAL is the case's value when the workbook was written: for a number the
// shortest text that reads back to it, in the case's internal unit; for an
// enumeration the entry's text; for an attachment the object's name; for a
// text the text; empty for no value. SHOWN is, for a number, the number the
// cell holds (INTERNAL * scale + offset of the unit set, rounded to 15
// significant digits), and empty otherwise. The OBJECTs (none or more) are the
// names of the objects the moniker's attachment steps led to, one a step.
// DIGESTS holds two characters for each column (LayoutDigest.h), ".." for one
// without a fixed cell (".2" to ".9" for that many), and "/" where the next
// row starts, again at COLUMN;
// ROW and COLUMN count from 1.
namespace TelmXlsx {

inline constexpr const char* kBindingsSheet = "TelmBindings";
inline constexpr int kBindingsFormVersion = 2;
// The field separators: of version 2 on, and of version 1.
inline constexpr char kFieldSeparator = '|';
inline constexpr char kFirstFormSeparator = '\t';
// The most UTF-16 units a bindings cell holds: a little below the 32,767 a cell
// can, so that no program that re-saves the workbook cuts one.
inline constexpr std::size_t kBindingsCellUnits = 32000;

// What a cell can show, as the access of a bound cell is worked out: a text
// of more UTF-16 units is cut ("cut"); a number of a larger magnitude is no
// number a spreadsheet program holds (the largest double is written as
// 1.797693134862316E+308 and read back as infinity), and the cell is left
// empty ("out-of-range").
inline constexpr std::size_t kCellTextUnits = 32767;
inline constexpr double kLargestSheetNumber = 9.99999999999999E+307;

enum class ValueKind : std::uint8_t { kNumber, kText, kEnumeration, kAttachment, kUnknown };
enum class BoundState : std::uint8_t { kCalculated, kSpecified, kAdjustable };
// Whether a value typed into the cell may be written back into the case, and if not, why.
enum class Access : std::uint8_t {
  kInput,       // "input": it may
  kCalculated,  // "calculated": the case computes it
  kCut,         // "cut": the text was longer than a cell holds; the cell shows its start
  kOutOfRange,  // "out-of-range": a number no sheet can hold; the cell is empty
  kMoniker,     // "moniker": no host could be asked; the cell shows the moniker
  kUnknown,     // "unknown": the moniker names no variable of the case
};

const char* ValueKindWord(ValueKind kind);
const char* BoundStateWord(BoundState state);
const char* AccessWord(Access access);

struct BindingDetails {
  ValueKind kind = ValueKind::kUnknown;
  BoundState state = BoundState::kCalculated;
  std::string quantity;  // a number's quantity; empty for a plain number or any other kind
  std::string unit;      // the unit shown, in the workbook's unit set
  Access access = Access::kCalculated;

  auto operator<=>(const BindingDetails&) const = default;
};

// Its texts are CompactTexts: a workbook's bindings hold millions of cells.
struct BindingCell {
  std::uint32_t sheet = 0;    // into BindingsDocument::sheets, from 0
  CompactText cell;           // "B7"
  std::uint32_t details = 0;  // into BindingsDocument::details, from 0
  CompactText moniker;
  CompactText internal;
  CompactText shown;
  // The objects the moniker's attachment steps led to, one a step (version 2 on).
  PathObjects pathObjects;
};

// The fixed cells (labels, titles, units, messages) of rows of a sheet, as
// they were written: `digests` has two characters a column from `column`
// on, ".." for a column without one (".2" to ".9" for that many), and "/"
// where the next row starts.
struct LayoutCells {
  std::uint32_t sheet = 0;   // into BindingsDocument::sheets, from 0
  std::uint32_t row = 0;     // from 1
  std::uint32_t column = 0;  // from 1
  std::string digests;
};

struct BindingsDocument {
  int version = 0;
  std::string caseName;
  std::string unitSet;
  std::vector<std::string> sheets;
  std::vector<BindingDetails> details;
  // Grown a line at a time to millions.
  ChunkedSequence<BindingCell> cells;
  std::vector<LayoutCells> layout;
  // The bytes of the cells' longer texts, as read (they borrow them).
  TextBlocks cellTexts;
};

// A bindings text that does not follow the form; says which line and why.
class BindingsFormError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Builds the text line by line and cuts it into the cells' texts as it goes,
// so that a million bindings never exist in more than one copy.
class BindingsWriter {
 public:
  BindingsWriter(std::string_view caseName, std::string_view unitSet);

  // The sheet's number for the cell lines; each sheet is added once.
  std::uint32_t AddSheet(std::string_view name);
  // The number of these details, added the first time they are seen.
  std::uint32_t DetailsNumber(const BindingDetails& details);
  void AddCell(std::uint32_t sheet, std::string_view cell, std::uint32_t details,
               std::string_view moniker, std::string_view internal, std::string_view shown,
               std::span<const std::string_view> pathObjects = {});
  // The fixed cells of a row; `row` and `column` from 1.
  void AddLayout(std::uint32_t sheet, std::uint32_t row, std::uint32_t column,
                 std::string_view digests);

  std::size_t CellCount() const { return cellCount_; }
  // The texts of the sheet's cells, in order (A2, A3, ...); the last may still grow.
  const std::vector<std::string>& CellTexts() const { return texts_; }
  // From now on each text, once whole (a later line starts the next), goes to
  // `whole` and leaves CellTexts(), which then holds only the texts after it:
  // a writer need not keep them all in memory.
  void HandOverWholeTexts(std::function<void(std::string_view)> whole) {
    whole_ = std::move(whole);
  }

 private:
  void AddLine(std::initializer_list<std::string_view> fields);
  void AddLine(std::initializer_list<std::string_view> fields,
               std::span<const std::string_view> more);
  void Append(std::string_view line);
  void HandOver();

  std::map<BindingDetails, std::uint32_t> detailsNumbers_;
  std::vector<std::string> texts_;
  std::size_t lastUnits_ = 0;  // UTF-16 units in texts_.back()
  std::uint32_t sheetCount_ = 0;
  std::size_t cellCount_ = 0;
  std::string line_;  // reused
  std::function<void(std::string_view)> whole_;
};

// The most bytes one line of the bindings may take: far more than any binding
// needs (a text the case holds whole, up to several megabytes), and a bound on
// what a line cut into many cells can make the reader hold.
inline constexpr std::size_t kBindingsLineBytes = std::size_t{16} << 20;

class BindingsParser;  // BindingsForm.cpp

// Reads the bindings' text as it comes, a piece at a time (the cells' texts in
// their order), each line as soon as it is whole, so that the text is never
// held whole. Add and Finish throw BindingsFormError naming the line for a
// text that does not follow the form (or a later version of it), or a line
// longer than kBindingsLineBytes.
class BindingsTextReader {
 public:
  BindingsTextReader();
  ~BindingsTextReader();
  BindingsTextReader(const BindingsTextReader&) = delete;
  BindingsTextReader& operator=(const BindingsTextReader&) = delete;

  void Add(std::string_view piece);
  // The bindings, once every piece was added.
  BindingsDocument Finish();

 private:
  std::unique_ptr<BindingsParser> parser_;
};

// Reads the joined text of the bindings cells, as BindingsTextReader does.
BindingsDocument ParseBindings(std::string_view text);

// A field as the form writes it, and back.
void AppendEscaped(std::string& out, std::string_view field);
// One line of the form: `fields` (then `more`) escaped, joined by the
// separator, ended by a line feed.
void AppendLine(std::string& out, std::initializer_list<std::string_view> fields,
                std::span<const std::string_view> more = {});
std::string Unescaped(std::string_view field);

}  // namespace TelmXlsx
