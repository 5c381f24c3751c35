/*
 * Turns an XML workbook description into plain sheets, tables, messages and cells, one worksheet
 * at a time. DescriptionSheets finds the worksheets in a whole document or takes them as pages
 * from a stream, and Read passes each to ReadSheet, which works down through tables and columns to
 * the cells. Monikers remain views of the XML or of copies kept beside it, so a streamed sheet
 * must be used up before the next is read. Unknown elements and unusable tables or messages are
 * counted in the report and left out, while a stream that breaks off leaves a stop reason and no
 * sheet.
 */
#include "sheets/DescriptionModel.h"

#include <cstring>
#include <limits>
#include <stdexcept>
#include <string>

#include "writer/DescriptionVocabulary.h"
#include "xlsx/sheet/CellReference.h"

namespace TelmFrontEnd {

namespace {

namespace Description = OrvexToExcelTransform::Description;

// The library keeps a node's name without its namespace prefix, so a prefixed element matches too.
bool Is(const xmlNode* node, const char* name) {
  return node->type == XML_ELEMENT_NODE &&
         std::strcmp(reinterpret_cast<const char*>(node->name), name) == 0;
}

// The attribute `name` (in any namespace, as xmlGetProp finds it): a view of
// its one text, as the description's attributes are, without a copy; any
// other (entities, a document type's default) as the library reads it, into
// `spare`. Nothing when the element has none.
std::optional<std::string_view> AttributeView(const xmlNode* node, const char* name,
                                              std::string& spare) {
  for (const xmlAttr* attribute = node->properties; attribute != nullptr;
       attribute = attribute->next) {
    if (std::strcmp(reinterpret_cast<const char*>(attribute->name), name) != 0) {
      continue;
    }
    const xmlNode* only = attribute->children;
    // An attribute that is there but empty gives an empty view, which callers can tell from a
    // missing one.
    if (only == nullptr) {
      return std::string_view();
    }
    if (only->next == nullptr && only->type == XML_TEXT_NODE && only->content != nullptr) {
      return std::string_view(reinterpret_cast<const char*>(only->content));
    }
    break;
  }
  // A document type can give an attribute to an element that carries none itself, so only an
  // element with no attributes in a document without one can skip the library's lookup.
  const bool typed =
      node->doc != nullptr && (node->doc->intSubset != nullptr || node->doc->extSubset != nullptr);
  if (node->properties == nullptr && !typed) {
    return std::nullopt;
  }
  xmlChar* value = xmlGetProp(node, reinterpret_cast<const xmlChar*>(name));
  if (value == nullptr) {
    return std::nullopt;
  }
  // The library's string is the caller's to free, so it is copied first. The view returned then
  // lasts only as long as the caller's `spare` stays unchanged.
  spare.assign(reinterpret_cast<const char*>(value));
  xmlFree(value);
  return std::string_view(spare);
}

std::optional<std::string> Attribute(const xmlNode* node, const char* name) {
  std::string spare;
  const std::optional<std::string_view> value = AttributeView(node, name, spare);
  // Made into a string of its own, as the view may point into `spare`, which ends here.
  return value.has_value() ? std::optional<std::string>(*value) : std::nullopt;
}

// The element's text: its one text node's, as a label's almost always is,
// copied once; otherwise joined by the library.
std::string Content(const xmlNode* node) {
  const xmlNode* only = node->children;
  if (only == nullptr) {
    return std::string();
  }
  if (only->next == nullptr && only->type == XML_TEXT_NODE && only->content != nullptr) {
    return std::string(reinterpret_cast<const char*>(only->content));
  }
  // Reached for several nodes or one that is not plain text, such as text split by a comment or a
  // CDATA section.
  xmlChar* value = xmlNodeGetContent(node);
  if (value == nullptr) {
    return std::string();
  }
  std::string text(reinterpret_cast<const char*>(value));
  xmlFree(value);
  return text;
}

// The element's text without a copy when it is one text node, as a moniker
// almost always is; otherwise joined into a copy that `copies` keeps.
std::string_view ContentView(const xmlNode* node, CopiedTexts& copies) {
  const xmlNode* only = node->children;
  if (only == nullptr) {
    return std::string_view();
  }
  if (only->next == nullptr && only->type == XML_TEXT_NODE && only->content != nullptr) {
    // Ended by a NUL, as the copy from Keep is; the host's lookup relies on that when it takes the
    // moniker as a C string.
    const std::string_view text = reinterpret_cast<const char*>(only->content);
    return text;
  }
  return copies.Keep(Content(node));
}

std::optional<std::int64_t> Number(const xmlNode* node, const char* name) {
  std::string spare;
  const std::optional<std::string_view> text = AttributeView(node, name, spare);
  // A missing attribute and one that is no whole number both give nothing, so callers report them
  // alike.
  return text.has_value() ? ParseWholeNumber(*text) : std::nullopt;
}

// Element children only; other elements are counted, text and comments are not.
template <typename Visit>
void ForEachElement(const xmlNode* parent, StatusReporter& report, Visit visit) {
  for (const xmlNode* child = parent->children; child != nullptr; child = child->next) {
    // A visitor returns true for an element it recognises, even one it then drops, and false only
    // to have it counted as unknown.
    if (child->type == XML_ELEMENT_NODE && !visit(child)) {
      report.Count("unknown elements");
    }
  }
}

// The element children of `parent`, for room made at once.
std::size_t ElementCount(const xmlNode* parent) {
  std::size_t count = 0;
  for (const xmlNode* child = parent->children; child != nullptr; child = child->next) {
    count += child->type == XML_ELEMENT_NODE ? 1 : 0;
  }
  return count;
}

BoundCell ReadCell(const xmlNode* cell, StatusReporter& report, CopiedTexts& copies) {
  BoundCell bound;
  bool haveMoniker = false;
  ForEachElement(cell, report, [&](const xmlNode* child) {
    if (Is(child, Description::kMoniker)) {
      if (haveMoniker) {
        report.Count("extra monikers in a cell");
        return true;
      }
      // Set even when this moniker is empty, so the first one always decides and a later one
      // cannot fill in for it.
      haveMoniker = true;
      bound.moniker = ContentView(child, copies);
      std::string spare;
      const std::optional<std::string_view> state =
          AttributeView(child, Description::kModifyState, spare);
      // A missing attribute equals none of the three words, so it ends in the last branch with the
      // unknown ones and the state keeps its default.
      if (state == Description::kSpecified) {
        bound.state = ModifyState::kSpecified;
      } else if (state == Description::kAdjustable) {
        bound.state = ModifyState::kAdjustable;
      } else if (state != Description::kCalculated) {
        report.Count("cells with a missing or unknown ModifyState (taken as Calculated)");
      }
      return true;
    }
    if (Is(child, Description::kPossibleValue)) {
      bound.possibleValues.push_back(Content(child));
      return true;
    }
    return false;
  });
  if (bound.moniker.empty()) {
    report.Count("cells without a moniker (left empty)");
  }
  // Checked after all children are read, since possible values may stand before the moniker that
  // carries the state.
  if (bound.state == ModifyState::kCalculated && !bound.possibleValues.empty()) {
    report.Count("possible values of calculated cells");
    bound.possibleValues.clear();
  }
  return bound;
}

std::optional<TableDescription> ReadTable(const xmlNode* node, StatusReporter& report,
                                          CopiedTexts& copies) {
  const std::optional<std::int64_t> top = Number(node, Description::kTop);
  const std::optional<std::int64_t> left = Number(node, Description::kLeft);
  // Only a position that can be read is asked for; unlike a message, a table at kNotPlaced or
  // outside the sheet is kept here.
  if (!top.has_value() || !left.has_value()) {
    report.Count("tables without a valid Top or Left");
    return std::nullopt;
  }
  TableDescription table;
  table.top = *top;
  table.left = *left;
  table.title = Attribute(node, Description::kTitle).value_or(std::string());
  const std::optional<std::string> vertical = Attribute(node, Description::kVertical);
  if (vertical == Description::kFalse) {
    table.vertical = false;
  } else if (vertical != Description::kTrue) {
    report.Count("tables with a missing or unknown Vertical (taken as True)");
  }
  ForEachElement(node, report, [&](const xmlNode* child) {
    if (Is(child, Description::kLabelColumn)) {
      if (table.hasLabelColumn) {
        report.Count("extra label columns in a table");
        return true;
      }
      table.hasLabelColumn = true;
      ForEachElement(child, report, [&](const xmlNode* label) {
        if (!Is(label, Description::kLabel)) {
          return false;
        }
        table.labels.push_back(Content(label));
        return true;
      });
      return true;
    }
    if (Is(child, Description::kColumn)) {
      TableColumn column;
      // Stays optional, so a column without a label differs from one whose label is empty.
      column.label = Attribute(child, Description::kLabel);
      // Unknown elements are in this count too, so it may reserve a little more than the cells
      // need.
      column.cells.reserve(ElementCount(child));
      ForEachElement(child, report, [&](const xmlNode* cell) {
        if (!Is(cell, Description::kCell)) {
          return false;
        }
        column.cells.push_back(ReadCell(cell, report, copies));
        return true;
      });
      table.columns.push_back(std::move(column));
      return true;
    }
    return false;
  });
  // A column without cells still makes a table; a label column without labels does not.
  if (table.columns.empty() && table.labels.empty()) {
    report.Count("empty tables");
    return std::nullopt;
  }
  return table;
}

std::optional<MessageDescription> ReadMessage(const xmlNode* node, StatusReporter& report) {
  const std::optional<std::int64_t> top = Number(node, Description::kTop);
  const std::optional<std::int64_t> left = Number(node, Description::kLeft);
  // kNotPlaced is tested before OnSheet, so such a message is counted as having no position rather
  // than as outside the sheet.
  if (!top.has_value() || !left.has_value() || *top == kNotPlaced || *left == kNotPlaced) {
    report.Count("messages without a position");
    return std::nullopt;
  }
  if (!TelmXlsx::OnSheet(*top, *left)) {
    report.Count("messages outside the sheet");
    return std::nullopt;
  }
  return MessageDescription{Content(node), *top, *left};
}

SheetDescription ReadSheet(const xmlNode* node, StatusReporter& report, CopiedTexts& copies) {
  SheetDescription sheet;
  sheet.name = Attribute(node, Description::kName).value_or(std::string());
  ForEachElement(node, report, [&](const xmlNode* child) {
    if (Is(child, Description::kMessage)) {
      // Taken before the message itself is read, so a message dropped for its position can still
      // name the sheet's object. The first name that is not empty stays.
      if (sheet.object.empty()) {
        sheet.object =
            ObjectOfMoniker(Attribute(child, Description::kObject).value_or(std::string()));
      }
      if (std::optional<MessageDescription> message = ReadMessage(child, report)) {
        sheet.messages.push_back(std::move(*message));
      }
      return true;
    }
    if (Is(child, Description::kTable)) {
      if (std::optional<TableDescription> table = ReadTable(child, report, copies)) {
        sheet.tables.push_back(std::move(*table));
      }
      return true;
    }
    return false;
  });
  // Only a fallback, run after all children so that messages come first wherever they stand. The
  // first moniker that yields a name decides; one of slashes alone yields none and the search goes
  // on.
  for (const TableDescription& table : sheet.tables) {
    for (const TableColumn& column : table.columns) {
      for (const BoundCell& cell : column.cells) {
        if (sheet.object.empty() && !cell.moniker.empty()) {
          sheet.object = ObjectOfMoniker(std::string(cell.moniker));
        }
      }
    }
  }
  return sheet;
}

}  // namespace

// Gives the name between any leading slashes and the next slash or colon: for //Pump/Flow, start
// is 2 and end is 6, giving Pump. Without a delimiter the rest is taken whole, and an empty
// moniker or one of slashes alone gives an empty name.
std::string ObjectOfMoniker(const std::string& moniker) {
  std::size_t start = 0;
  while (start < moniker.size() && moniker[start] == '/') {
    ++start;
  }
  const std::size_t end = moniker.find_first_of("/:", start);
  return moniker.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

// The reverse of what ReadCell does with the attribute, using the same words.
const char* ModifyStateName(ModifyState state) {
  switch (state) {
    case ModifyState::kSpecified:
      return Description::kSpecified;
    case ModifyState::kAdjustable:
      return Description::kAdjustable;
    case ModifyState::kCalculated:
      break;
  }
  return Description::kCalculated;
}

std::optional<std::int64_t> ParseWholeNumber(std::string_view text) {
  std::size_t i = 0;
  const bool negative = !text.empty() && text[0] == '-';
  if (!text.empty() && (text[0] == '-' || text[0] == '+')) {
    i = 1;
  }
  // Refuses an empty text and a sign on its own.
  if (i == text.size()) {
    return std::nullopt;
  }
  std::int64_t value = 0;
  // Tested before each digit is added, so value * 10 + 9 cannot overflow. This refuses numbers a
  // little early: the largest accepted is 9223372036854775719, 88 below the type's maximum.
  constexpr std::int64_t kLimit = std::numeric_limits<std::int64_t>::max() / 10 - 9;
  for (; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9' || value > kLimit) {
      return std::nullopt;
    }
    value = value * 10 + (text[i] - '0');
  }
  // Collected as a positive number, which the limit keeps small enough to negate: -42 goes through
  // 4 and 42.
  return negative ? -value : value;
}

DescriptionSheets::DescriptionSheets(xmlDocPtr document, StatusReporter& report) : report_(report) {
  const xmlNode* root = document == nullptr ? nullptr : xmlDocGetRootElement(document);
  if (root == nullptr) {
    report.Count("descriptions without a root element");
    return;
  }
  ForEachElement(root, report, [&](const xmlNode* child) {
    if (!Is(child, Description::kWorkSheet)) {
      return false;
    }
    // Only a pointer into the document, which must stay alive until its sheets have been read and
    // used.
    sheets_.push_back(child);
    return true;
  });
  count_ = sheets_.size();
}

DescriptionSheets::DescriptionSheets(const TelmDescriptionStream& stream, StatusReporter& report)
    : count_(stream.pageCount > 0 ? static_cast<std::size_t>(stream.pageCount) : 0),
      stream_(&stream),
      report_(report) {}

DescriptionSheets::~DescriptionSheets() {
  ReleasePages();
}

void DescriptionSheets::ReleasePages() {
  // For a whole document no pages are held, so the null stream_ is never used here.
  for (const xmlNode* page : heldPages_) {
    stream_->release(stream_->context, page);
  }
  heldPages_.clear();
}

const xmlNode* DescriptionSheets::NextPage(std::size_t index) {
  // The index expected is the number of pages given so far: after page 0 none is released and one
  // is held, so 1 comes next. A call that gets no page leaves the expected index unchanged.
  if (index != released_ + heldPages_.size()) {
    throw std::logic_error("the pages of a streamed description are read in order");
  }
  // The sheet read before is written: its page is no longer viewed, nor its copies.
  released_ += heldPages_.size();
  ReleasePages();
  copiedTexts_.Clear();
  const xmlNode* page = nullptr;
  const TelmNextPage next =
      stopReason_.empty() ? stream_->next(stream_->context, &page) : kTelmStreamStopped;
  if (next == kTelmPageGiven && page != nullptr) {
    heldPages_.push_back(page);
    return page;
  }
  // A page announced but null is treated as an early end. The index equals the pages already
  // given, so a failure at index 3 of 5 reads "after 3 of 5".
  if (next == kTelmPageGiven || next == kTelmNoMorePages) {
    stopReason_ = "the workbook description ended after " + std::to_string(index) + " of " +
                  std::to_string(count_) + " worksheets";
  } else if (stopReason_.empty()) {
    const char* because = stream_->stoppedBecause(stream_->context);
    stopReason_ = because != nullptr && *because != '\0' ? because : "its assembly stopped";
  }
  return nullptr;
}

bool DescriptionSheets::Ended() {
  // A whole document has no stream that could break off, so it counts as ended; a stream that
  // stopped before does not.
  if (stream_ == nullptr || !stopReason_.empty()) {
    return stopReason_.empty();
  }
  const xmlNode* page = nullptr;
  // Takes a further page from the stream to see that none is left, so this belongs after the last
  // Read; any earlier, a worksheet still due would be released unread and reported as one too
  // many.
  const TelmNextPage next = stream_->next(stream_->context, &page);
  if (next == kTelmNoMorePages) {
    return true;
  }
  if (next == kTelmPageGiven) {
    if (page != nullptr) {
      stream_->release(stream_->context, page);
    }
    stopReason_ = "the workbook description held more than the " + std::to_string(count_) +
                  " worksheets it announced";
  } else {
    const char* because = stream_->stoppedBecause(stream_->context);
    stopReason_ = because != nullptr && *because != '\0' ? because : "its assembly stopped";
  }
  return false;
}

std::optional<SheetDescription> DescriptionSheets::Read(std::size_t index) {
  if (stream_ == nullptr) {
    // Here sheets may be read in any order, and an index out of range throws. The copies are not
    // cleared between sheets, so earlier monikers stay valid.
    return ReadSheet(sheets_.at(index), report_, copiedTexts_);
  }
  const xmlNode* page = NextPage(index);
  if (page == nullptr) {
    return std::nullopt;
  }
  if (!Is(page, Description::kWorkSheet)) {
    report_.Count("unknown elements");
    // The page has used up its index, so an empty sheet takes its place and later sheets keep
    // theirs; nothing is returned only when the stream gives no page.
    return SheetDescription{};
  }
  return ReadSheet(page, report_, copiedTexts_);
}

}  // namespace TelmFrontEnd
