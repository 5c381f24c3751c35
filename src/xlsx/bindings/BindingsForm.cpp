/*
 * Writes and reads the line-based text that ties workbook cells to variables. The writer escapes
 * fields, joins them into lines and packs the lines into cell-sized texts. The reader takes the
 * text in pieces, collects whole lines, and places sheets and details by number before checking
 * what cells and layouts refer to. Sheets and details are numbered from 1 in the text and indexed
 * from 0 in the document. Reading takes any number of Add calls and then one Finish, which moves
 * the document out; a text that does not fit the form ends in a BindingsFormError.
 */
#include "xlsx/bindings/BindingsForm.h"

#include <algorithm>
#include <charconv>
#include <deque>
#include <memory>
#include <optional>

#include "xlsx/bindings/LayoutDigest.h"

namespace TelmXlsx {

namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

template <typename Enum, std::size_t N>
std::optional<Enum> FromWord(std::string_view word, const char* const (&words)[N]) {
  for (std::size_t i = 0; i < N; ++i) {
    if (word == words[i]) {
      return static_cast<Enum>(i);
    }
  }
  return std::nullopt;
}

// A word's position is its enum value, both for FromWord when reading and for ValueKindWord,
// BoundStateWord and AccessWord when writing. These tables must therefore follow the order of
// their enums, and a new value goes in at the same place in both.
const char* const kKindWords[] = {"number", "text", "enumeration", "attachment", "unknown"};
const char* const kStateWords[] = {"calculated", "specified", "adjustable"};
const char* const kAccessWords[] = {"input",        "calculated", "cut",
                                    "out-of-range", "moniker",    "unknown"};

// The longest start of `text` of at most `units` UTF-16 units, ending between characters.
std::size_t PrefixWithin(std::string_view text, std::size_t units) {
  std::size_t taken = 0;
  std::size_t end = 0;
  while (end < text.size()) {
    const auto byte = static_cast<unsigned char>(text[end]);
    // A malformed sequence cut short by the text's end is taken as it stands,
    // so that every call takes something.
    const std::size_t length = std::min<std::size_t>(byte < 0x80    ? 1
                                                     : byte >= 0xF0 ? 4
                                                     : byte >= 0xE0 ? 3
                                                                    : 2,
                                                     text.size() - end);
    // A four-byte character takes two UTF-16 units and is not split: with 2 units, an "a" followed
    // by such a character ends after the "a". The caller must allow at least 2 units, or one at
    // the start would give 0.
    const std::size_t width = byte >= 0xF0 ? 2 : 1;
    if (taken + width > units) {
      break;
    }
    taken += width;
    end += length;
  }
  return end;
}

// Empty fields are kept, so "a||b" has three, and an empty line has one empty field, which lets
// callers use fields[0]. Splitting comes before unescaping because an escaped separator inside a
// field contains no separator character.
std::vector<std::string_view> SplitFields(std::string_view line, char separator) {
  std::vector<std::string_view> fields;
  std::size_t start = 0;
  for (std::size_t at = line.find(separator); at != std::string_view::npos;
       at = line.find(separator, start)) {
    fields.push_back(line.substr(start, at - start));
    start = at + 1;
  }
  fields.push_back(line.substr(start));
  return fields;
}

// Takes digits alone: a sign, a space or a unit fails, as does 4294967296, one more than 32 bits
// hold. Leading zeros pass, so "007" is 7.
std::optional<std::uint32_t> ParseCount(std::string_view text) {
  std::uint32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || text.empty()) {
    return std::nullopt;
  }
  return value;
}

}  // namespace

// Reads the lines in order, as the pieces of the text come; sheets and details may be given
// before or after the cells that use them, so references are checked once every line is read.
class BindingsParser {
 public:
  // A line is read once it is whole; the start of one is held until then, up to
  // kBindingsLineBytes, so that memory follows the lines and not the pieces.
  void Add(std::string_view piece) {
    while (!piece.empty()) {
      const std::size_t end = piece.find('\n');
      const std::size_t length = end == std::string_view::npos ? piece.size() : end;
      if (pending_.size() + length > kBindingsLineBytes) {
        // Counted here since the line has not been read yet, so that the message names it and not
        // the line before.
        ++lineNumber_;
        Fail("the line is longer than the " + std::to_string(kBindingsLineBytes) +
             " bytes a line of the bindings may be; the bindings were changed by hand or damaged");
      }
      if (end == std::string_view::npos) {
        Keep(piece);
        return;
      }
      ++lineNumber_;
      // A line that lies whole in one piece is read in place, without a copy; one begun in an
      // earlier piece is completed in pending_ first.
      if (pending_.empty()) {
        ReadLine(piece.substr(0, end));
      } else {
        Keep(piece.substr(0, end));
        ReadLine(std::string_view(pending_.data(), pending_.size()));
        pending_.clear();
        pending_.shrink_to_fit();  // a long line's room is not kept for the short ones after it
      }
      piece.remove_prefix(end + 1);
    }
  }

  BindingsDocument Finish() {
    if (!pending_.empty()) {
      Fail("the last line does not end with a line feed; the bindings may have been cut");
    }
    if (document_.version == 0) {
      throw BindingsFormError("the bindings are empty: no line \"telm-bindings\" was found");
    }
    // Sheets and details must be placed before the check, which looks them up in the flags that
    // Place sets.
    Place(sheetLines_, document_.sheets, sheetsGiven_, "sheet", "sheets");
    Place(detailsLines_, document_.details, detailsGiven_, "details", "details");
    CheckReferences();
    return std::move(document_);
  }

 private:
  // Adds to the start of a line, its room grown at most to what a line may take.
  // (A vector, as a string's room may grow past what is asked of it.)
  void Keep(std::string_view more) {
    const std::size_t size = pending_.size() + more.size();
    if (size > pending_.capacity()) {
      // Room doubles, up to the line limit. Add has already checked that size is within that
      // limit, so the cap does not cut below what is needed.
      pending_.reserve(std::min(kBindingsLineBytes, std::max(size, 2 * pending_.capacity())));
    }
    pending_.insert(pending_.end(), more.begin(), more.end());
  }

  // Reports the line in lineNumber_, so the checks made after the last line set it back to the
  // line they are about before they fail.
  [[noreturn]] void Fail(const std::string& why) const {
    throw BindingsFormError("line " + std::to_string(lineNumber_) + " of the bindings: " + why);
  }

  void Expect(const std::vector<std::string_view>& fields, std::size_t count) const {
    if (fields.size() != count) {
      Fail("a \"" + std::string(fields[0]) + "\" line has " + std::to_string(fields.size()) +
           " fields, not " + std::to_string(count));
    }
  }

  std::uint32_t Number(std::string_view field, const char* what) const {
    const std::optional<std::uint32_t> number = ParseCount(field);
    // Refusing 0 here is what lets the callers subtract 1 without wrapping round.
    if (!number || *number == 0) {
      Fail(std::string("the ") + what + " number \"" + Unescaped(field) +
           "\" is not a whole number from 1");
    }
    return *number;
  }

  template <typename Enum, std::size_t N>
  Enum Word(std::string_view field, const char* const (&words)[N], const char* what) const {
    const std::optional<Enum> value = FromWord<Enum>(field, words);
    if (!value) {
      Fail(std::string("\"") + Unescaped(field) + "\" is not a known " + what);
    }
    return *value;
  }

  // The first line gives the form's version, and with it the separator.
  void ReadFirstLine(std::string_view line) {
    constexpr std::string_view kStart = "telm-bindings";
    if (!line.starts_with(kStart)) {
      Fail("the bindings do not start with \"telm-bindings\"");
    }
    const std::string_view rest = line.substr(kStart.size());
    if (!rest.empty() && rest[0] == kFirstFormSeparator) {
      separator_ = kFirstFormSeparator;
    } else if (!rest.empty() && rest[0] == kFieldSeparator) {
      separator_ = kFieldSeparator;
    } else if (ParseCount(rest)) {
      // Reached for a line such as "telm-bindings2": the version follows the word directly, so the
      // separator between them was lost.
      Fail(
          "the bindings' fields run together: the workbook was saved in a format that lost "
          "the bindings' separators (tabs; an .ods file keeps none), so its edits cannot be "
          "read back; apply the .xlsx or .xlsm it was saved from, or make a new workbook with "
          "'telm-workbook generate', whose bindings survive that format");
    } else {
      Fail("the bindings do not start with \"telm-bindings\"");
    }
    const std::vector<std::string_view> fields = SplitFields(line, separator_);
    Expect(fields, 2);
    const std::optional<std::uint32_t> version = ParseCount(fields[1]);
    if (!version || *version == 0) {
      Fail("the form's version \"" + Unescaped(fields[1]) + "\" is not a whole number");
    }
    if (*version > static_cast<std::uint32_t>(kBindingsFormVersion)) {
      Fail("the bindings are of form " + std::to_string(*version) +
           ", newer than this program reads (" + std::to_string(kBindingsFormVersion) + ")");
    }
    // Form 1 goes with tabs and later forms with "|", so both sides must be true or both false. A
    // version 2 line separated by tabs fails here.
    if ((*version == 1) != (separator_ == kFirstFormSeparator)) {
      Fail("the bindings of form " + std::to_string(*version) + " are separated by " +
           (separator_ == kFirstFormSeparator ? "tabs" : "\"|\"") + ", not as that form is");
    }
    document_.version = static_cast<int>(*version);
  }

  void ReadLine(std::string_view line) {
    // This line has to be handled first because splitting the others needs the separator it sets.
    if (lineNumber_ == 1) {
      ReadFirstLine(line);
      return;
    }
    const std::vector<std::string_view> fields = SplitFields(line, separator_);
    const std::string_view type = fields[0];
    if (type == "case") {
      Expect(fields, 2);
      document_.caseName = Unescaped(fields[1]);
    } else if (type == "unit-set") {
      Expect(fields, 2);
      document_.unitSet = Unescaped(fields[1]);
    } else if (type == "sheet") {
      Expect(fields, 3);
      sheetLines_.push_back({Number(fields[1], "sheet"), lineNumber_, Unescaped(fields[2])});
    } else if (type == "details") {
      Expect(fields, 7);
      BindingDetails details;
      details.kind = Word<ValueKind>(fields[2], kKindWords, "kind of value");
      details.state = Word<BoundState>(fields[3], kStateWords, "state");
      details.quantity = Unescaped(fields[4]);
      details.unit = Unescaped(fields[5]);
      details.access = Word<Access>(fields[6], kAccessWords, "access");
      detailsLines_.push_back({Number(fields[1], "details"), lineNumber_, std::move(details)});
    } else if (type == "cell") {
      ReadCell(fields);
    } else if (type == "layout" && document_.version >= 2) {
      // In form 1 a "layout" line is passed over like one of an unknown kind.
      ReadLayout(fields);
    }
    // Lines of other kinds come from a later revision of this version; they add
    // to what a reader learns and may be passed over.
  }

  void ReadCell(const std::vector<std::string_view>& fields) {
    // Form 1 has exactly 7 fields; later forms have at least 7, and those beyond are path objects.
    // With 9 fields, form 2 gives two of them and form 1 fails.
    if (document_.version == 1 || fields.size() < 7) {
      Expect(fields, 7);
    }
    BindingCell cell;
    cell.sheet = Number(fields[1], "sheet") - 1;
    cell.cell = KeptText(fields[2]);
    cell.details = Number(fields[3], "details") - 1;
    cell.moniker = KeptText(fields[4]);
    cell.internal = KeptText(fields[5]);
    cell.shown = KeptText(fields[6]);
    for (std::size_t i = 7; i < fields.size(); ++i) {
      cell.pathObjects.push_back(Unescaped(fields[i]));
    }
    // Kept in step with document_.cells, so CheckReferences can name the line of the cell at the
    // same index.
    cellLines_.push_back(lineNumber_);
    document_.cells.push_back(std::move(cell));
  }

  // A field's text; a longer one borrows its bytes from the document's blocks.
  CompactText KeptText(std::string_view field) {
    // Without a backslash there is nothing to undo, so the field is taken as it stands and no
    // string is built.
    if (field.find('\\') != std::string_view::npos) {
      return Kept(Unescaped(field));
    }
    return Kept(field);
  }

  // The text passed in may be a temporary from Unescaped, so a longer one is stored in the
  // document's blocks before it is borrowed.
  CompactText Kept(std::string_view text) {
    return text.size() <= CompactText::kWithin
               ? CompactText(text)
               : CompactText::Borrowing(document_.cellTexts.Keep(text));
  }

  void ReadLayout(const std::vector<std::string_view>& fields) {
    Expect(fields, 5);
    LayoutCells row;
    row.sheet = Number(fields[1], "sheet") - 1;
    row.row = Number(fields[2], "row");
    row.column = Number(fields[3], "column");
    row.digests = std::string(fields[4]);
    if (!AreLayoutDigests(row.digests)) {
      Fail("the digests \"" + Unescaped(fields[4]) + "\" of a \"layout\" line are not two " +
           "letters, digits, \"-\" or \"_\" for each column, \"..\" for none (\".2\" to \".9\" " +
           "for several), rows separated by \"/\"");
    }
    layoutLines_.push_back(lineNumber_);
    document_.layout.push_back(std::move(row));
  }

  // What a "sheet" or "details" line gives, placed by its number once every
  // line is read.
  template <typename Item>
  struct NumberedLine {
    std::uint32_t number = 0;  // from 1
    // The line it stood on, for messages once reading has moved on.
    std::size_t line = 0;
    Item item;
  };

  // A number is at most the count of lines that give such items, so that
  // what the items take follows the lines present and not a number written.
  template <typename Item>
  void Place(std::vector<NumberedLine<Item>>& lines, std::vector<Item>& items,
             std::vector<bool>& given, const char* what, const char* many) {
    std::uint32_t highest = 0;
    for (const NumberedLine<Item>& line : lines) {
      // Two lines numbered 1 and 3 fail at the 3. With n lines, no number above n and no number
      // twice, the numbers must be 1 to n, so a Place that succeeds leaves no gap in items.
      if (line.number > lines.size()) {
        lineNumber_ = line.line;
        Fail(std::string(what) + " number " + std::to_string(line.number) +
             ", but the bindings name " + std::to_string(lines.size()) + " " +
             (lines.size() == 1 ? what : many));
      }
      highest = std::max(highest, line.number);
    }
    items.resize(highest);
    given.resize(highest, false);
    for (NumberedLine<Item>& line : lines) {
      if (given[line.number - 1]) {
        lineNumber_ = line.line;
        Fail(std::string(what) + " " + std::to_string(line.number) + " is given twice");
      }
      given[line.number - 1] = true;
      items[line.number - 1] = std::move(line.item);
    }
    lines.clear();
  }

  void CheckReferences() {
    for (std::size_t i = 0; i < document_.cells.size(); ++i) {
      const BindingCell& cell = document_.cells[i];
      lineNumber_ = cellLines_[i];
      if (!SheetGiven(cell.sheet)) {
        CheckSheet(cell.sheet, "the cell " + cell.cell);  // its words made only when it fails
      }
      // A cell may name a number past the last one given, so the size is tested before the flag is
      // read.
      if (cell.details >= detailsGiven_.size() || !detailsGiven_[cell.details]) {
        Fail("the cell " + cell.cell + " refers to details " + std::to_string(cell.details + 1) +
             ", which no \"details\" line gives");
      }
    }
    for (std::size_t i = 0; i < document_.layout.size(); ++i) {
      lineNumber_ = layoutLines_[i];
      CheckSheet(document_.layout[i].sheet, "the layout of a row");
    }
  }

  bool SheetGiven(std::uint32_t sheet) const {
    return sheet < sheetsGiven_.size() && sheetsGiven_[sheet];
  }

  void CheckSheet(std::uint32_t sheet, const std::string& what) const {
    if (!SheetGiven(sheet)) {
      Fail(what + " refers to sheet " + std::to_string(sheet + 1) +
           ", which no \"sheet\" line gives");
    }
  }

  BindingsDocument document_;
  std::vector<char> pending_;  // the start of a line whose end has not come yet
  std::size_t lineNumber_ = 0;
  char separator_ = kFieldSeparator;
  std::deque<std::size_t> cellLines_;
  std::vector<std::size_t> layoutLines_;
  std::vector<NumberedLine<std::string>> sheetLines_;
  std::vector<NumberedLine<BindingDetails>> detailsLines_;
  // Indexed by number less one; filled by Place and read by CheckReferences.
  std::vector<bool> sheetsGiven_;
  std::vector<bool> detailsGiven_;
};

const char* ValueKindWord(ValueKind kind) {
  return kKindWords[static_cast<std::size_t>(kind)];
}

const char* BoundStateWord(BoundState state) {
  return kStateWords[static_cast<std::size_t>(state)];
}

const char* AccessWord(Access access) {
  return kAccessWords[static_cast<std::size_t>(access)];
}

namespace {

bool NeedsEscape(char c) {
  const auto byte = static_cast<unsigned char>(c);
  // Bytes from 0x80 up pass unescaped, so UTF-8 text keeps its characters.
  return byte < 0x20 || byte == 0x7F || c == '\\' || c == kFieldSeparator;
}

void AppendEscape(std::string& out, char c) {
  const auto byte = static_cast<unsigned char>(c);
  switch (c) {
    case '\\':
      out += "\\\\";
      break;
    case '\t':
      out += "\\t";
      break;
    case '\n':
      out += "\\n";
      break;
    case '\r':
      out += "\\r";
      break;
    default:
      // Two hexadecimal digits follow, the high half first: "|" is byte 0x7C and becomes \x7C,
      // which keeps it from being taken for a separator.
      out += "\\x";
      out += kHexDigits[byte >> 4];
      out += kHexDigits[byte & 0xF];
  }
}

}  // namespace

void AppendEscaped(std::string& out, std::string_view field) {
  // The characters between two escapes go in at once.
  std::size_t start = 0;
  for (std::size_t i = 0; i < field.size(); ++i) {
    if (NeedsEscape(field[i])) {
      // For "a|b" the run "a" goes in here, then \x7C, and the "b" after the loop.
      out.append(field.substr(start, i - start));
      AppendEscape(out, field[i]);
      start = i + 1;
    }
  }
  out.append(field.substr(start));
}

void AppendLine(std::string& out, std::initializer_list<std::string_view> fields,
                std::span<const std::string_view> more) {
  bool first = true;
  const auto append = [&](std::string_view field) {
    if (!first) {
      out += kFieldSeparator;
    }
    first = false;
    AppendEscaped(out, field);
  };
  for (const std::string_view field : fields) {
    append(field);
  }
  for (const std::string_view field : more) {
    append(field);
  }
  out += '\n';
}

std::string Unescaped(std::string_view field) {
  std::string out;
  out.reserve(field.size());
  for (std::size_t i = 0; i < field.size(); ++i) {
    // A backslash at the very end has nothing to escape and is kept as it is.
    if (field[i] != '\\' || i + 1 == field.size()) {
      out += field[i];
      continue;
    }
    const char next = field[++i];
    if (next == 't') {
      out += '\t';
    } else if (next == 'n') {
      out += '\n';
    } else if (next == 'r') {
      out += '\r';
    } else if (next == 'x' && i + 2 < field.size()) {
      unsigned value = 0;
      const auto [end, error] =
          std::from_chars(field.data() + i + 1, field.data() + i + 3, value, 16);
      // Both digits must be used. For \x4G the conversion stops after the 4, so \x is kept as text
      // and "4G" follows as ordinary characters.
      if (error == std::errc() && end == field.data() + i + 3) {
        out += static_cast<char>(value);
        i += 2;
      } else {
        out += "\\x";
      }
    } else {
      out += next;  // "\\" and any other escaped character stand for themselves
    }
  }
  return out;
}

BindingsWriter::BindingsWriter(std::string_view caseName, std::string_view unitSet) {
  // The version line goes first, as the reader takes the separator from it. The string made by
  // to_string lasts until the call returns, long enough for the view in the list.
  AddLine({"telm-bindings", std::to_string(kBindingsFormVersion)});
  AddLine({"case", caseName});
  AddLine({"unit-set", unitSet});
}

std::uint32_t BindingsWriter::AddSheet(std::string_view name) {
  ++sheetCount_;
  AddLine({"sheet", std::to_string(sheetCount_), name});
  return sheetCount_;
}

std::uint32_t BindingsWriter::DetailsNumber(const BindingDetails& details) {
  // The size is read before anything is added, so the first details get 1 and the next new ones 2;
  // equal details get the number they already have and no second line.
  const auto [at, added] =
      detailsNumbers_.try_emplace(details, static_cast<std::uint32_t>(detailsNumbers_.size() + 1));
  if (added) {
    AddLine({"details", std::to_string(at->second), ValueKindWord(details.kind),
             BoundStateWord(details.state), details.quantity, details.unit,
             AccessWord(details.access)});
  }
  return at->second;
}

void BindingsWriter::AddCell(std::uint32_t sheet, std::string_view cell, std::uint32_t details,
                             std::string_view moniker, std::string_view internal,
                             std::string_view shown,
                             std::span<const std::string_view> pathObjects) {
  // Room enough for a 32-bit number, at most 10 digits. The text has no end mark, so the views
  // take their length from the returned pointer.
  char sheetNumber[16];
  char detailsNumber[16];
  const auto sheetEnd = std::to_chars(sheetNumber, sheetNumber + sizeof sheetNumber, sheet).ptr;
  const auto detailsEnd =
      std::to_chars(detailsNumber, detailsNumber + sizeof detailsNumber, details).ptr;
  AddLine({"cell", std::string_view(sheetNumber, sheetEnd - sheetNumber), cell,
           std::string_view(detailsNumber, detailsEnd - detailsNumber), moniker, internal, shown},
          pathObjects);
  ++cellCount_;
}

void BindingsWriter::AddLayout(std::uint32_t sheet, std::uint32_t row, std::uint32_t column,
                               std::string_view digests) {
  AddLine({"layout", std::to_string(sheet), std::to_string(row), std::to_string(column), digests});
}

void BindingsWriter::AddLine(std::initializer_list<std::string_view> fields) {
  AddLine(fields, {});
}

void BindingsWriter::AddLine(std::initializer_list<std::string_view> fields,
                             std::span<const std::string_view> more) {
  // The same string serves one line after another, so its room can be reused.
  line_.clear();
  AppendLine(line_, fields, more);
  Append(line_);
}

void BindingsWriter::Append(std::string_view line) {
  // A line goes whole into the current cell when it fits, else into a new one;
  // only a line longer than a cell is split, between two characters.
  const std::size_t units = Utf16Units(line);
  // With room for 10 units a cell and 7 taken, a line of 3 joins it and one of 4 starts a new
  // cell. A line of 25 is split into 10, 10 and 5, and later lines go on after the 5.
  if (!texts_.empty() && lastUnits_ + units <= kBindingsCellUnits) {
    texts_.back() += line;
    lastUnits_ += units;
    return;
  }
  while (!line.empty()) {
    const std::size_t take = PrefixWithin(line, kBindingsCellUnits);
    // Taken whole at once: the lines fill it to about that much (one byte a
    // unit, nearly always), so it does not grow by copies line after line.
    texts_.emplace_back().reserve(kBindingsCellUnits);
    texts_.back().assign(line.substr(0, take));
    lastUnits_ = Utf16Units(texts_.back());
    line.remove_prefix(take);
  }
  // Called after a new text was begun, as the ones before it can no longer grow.
  HandOver();
}

void BindingsWriter::HandOver() {
  // Without a receiver the texts stay gathered in texts_; with fewer than two, the one there is
  // may still grow.
  if (!whole_ || texts_.size() < 2) {
    return;
  }
  const auto whole = texts_.end() - 1;  // all but the one still growing
  for (auto text = texts_.begin(); text != whole; ++text) {
    whole_(*text);
  }
  // Removed once handed over, so no text is passed on twice, and the last one becomes the first of
  // texts_.
  texts_.erase(texts_.begin(), whole);
}

// Reads a text that is already in memory as a single piece, under the same line limit as one that
// comes in parts.
BindingsDocument ParseBindings(std::string_view text) {
  BindingsTextReader reader;
  reader.Add(text);
  return reader.Finish();
}

BindingsTextReader::BindingsTextReader() : parser_(std::make_unique<BindingsParser>()) {}

// Defined here, where BindingsParser is complete, which unique_ptr needs to delete it.
BindingsTextReader::~BindingsTextReader() = default;

void BindingsTextReader::Add(std::string_view piece) {
  parser_->Add(piece);
}

// Moves the document out of the parser, so it is called once, after the last piece.
BindingsDocument BindingsTextReader::Finish() {
  return parser_->Finish();
}

}  // namespace TelmXlsx
