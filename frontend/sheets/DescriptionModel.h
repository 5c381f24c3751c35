#pragma once

#include <libxml/tree.h>

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sheets/StatusReporter.h"

// The workbook description (docs/workbook-description.md) as read by the
// front end: only what it can write; the rest is counted and left out.
namespace TelmFrontEnd {

enum class ModifyState { kCalculated, kSpecified, kAdjustable };

const char* ModifyStateName(ModifyState state);

struct BoundCell {
  // A view of the document's own text, or of a copy the description keeps;
  // either way a NUL follows it, as the host's value lookup needs. Empty: the
  // cell had none and is left empty.
  std::string_view moniker;
  ModifyState state = ModifyState::kCalculated;
  std::vector<std::string> possibleValues;
};

struct TableColumn {
  std::optional<std::string> label;
  std::vector<BoundCell> cells;
};

struct TableDescription {
  std::string title;
  bool vertical = true;
  std::int64_t top = 0;
  std::int64_t left = 0;
  bool hasLabelColumn = false;
  std::vector<std::string> labels;
  std::vector<TableColumn> columns;
};

struct MessageDescription {
  std::string text;
  std::int64_t top = 0;
  std::int64_t left = 0;
};

struct SheetDescription {
  std::string name;
  // The object the sheet shows, as the user names it (S-456): from its first message's
  // Object, else its first cell's moniker; empty when neither tells.
  std::string object;
  std::vector<MessageDescription> messages;
  std::vector<TableDescription> tables;
};

// The worksheets of a description, read one at a time, so that only the
// sheet being written need be held: its cells view the document's texts.
class DescriptionSheets {
 public:
  // `document` must outlive this and the sheets read; elements of the root
  // other than worksheets are counted and left out.
  DescriptionSheets(xmlDocPtr document, StatusReporter& report);
  DescriptionSheets(const DescriptionSheets&) = delete;
  DescriptionSheets& operator=(const DescriptionSheets&) = delete;

  std::size_t Count() const { return sheets_.size(); }
  // The description of worksheet `index` (from 0); its cells' texts are
  // valid as long as this is.
  SheetDescription Read(std::size_t index);

 private:
  std::vector<const xmlNode*> sheets_;
  StatusReporter& report_;
  // Texts the document holds in pieces (entities, several text nodes), joined;
  // a deque, so that views of them stay valid as more are added.
  std::deque<std::string> copiedTexts_;
};

// A decimal whole number, all of the text (an optional sign, then digits);
// nothing when it is not one or does not fit.
std::optional<std::int64_t> ParseWholeNumber(std::string_view text);

// The worksheet's object of a moniker, as the user names it: "/S-456/" and "/S-456/Feed:T"
// give "S-456".
std::string ObjectOfMoniker(const std::string& moniker);

// The position a Message leaves unset.
inline constexpr std::int64_t kNotPlaced = -2147483648LL;

}  // namespace TelmFrontEnd
