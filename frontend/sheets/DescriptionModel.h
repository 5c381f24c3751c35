#pragma once

#include <libxml/tree.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "driver/DescriptionStream.h"
#include "sheets/CopiedTexts.h"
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
// sheet being written need be held: its cells view the description's texts.
// The description is a whole document, or a stream of pages handed over as
// they are assembled (driver/DescriptionStream.h), read in order.
class DescriptionSheets {
 public:
  // `document` must outlive this and the sheets read; elements of the root
  // other than worksheets are counted and left out.
  DescriptionSheets(xmlDocPtr document, StatusReporter& report);
  // `stream` (of a version known here) must outlive this. Each page is
  // released once the next is read.
  DescriptionSheets(const TelmDescriptionStream& stream, StatusReporter& report);
  DescriptionSheets(const DescriptionSheets&) = delete;
  DescriptionSheets& operator=(const DescriptionSheets&) = delete;
  // Releases every page still held.
  ~DescriptionSheets();

  std::size_t Count() const { return count_; }
  // The description of worksheet `index` (from 0; a stream's in order); its
  // cells' texts are valid until the next is read (a stream's), else as long
  // as this is. Nothing when the stream stopped
  // early: no workbook is to be written then, for StopReason().
  std::optional<SheetDescription> Read(std::size_t index);
  // After the last sheet: whether the description ended as it should. A
  // stream's end is waited for, so that whatever its assembly did besides
  // (reports the host keeps) is done; false, with StopReason(), when it
  // stopped instead.
  bool Ended();
  const std::string& StopReason() const { return stopReason_; }

 private:
  // The next page of the stream; null when it gave none (StopReason() says why).
  const xmlNode* NextPage(std::size_t index);
  void ReleasePages();

  std::vector<const xmlNode*> sheets_;  // the whole document's
  std::size_t count_ = 0;
  const TelmDescriptionStream* stream_ = nullptr;
  std::vector<const xmlNode*> heldPages_;  // given by the stream, not yet released
  std::size_t released_ = 0;
  std::string stopReason_;
  StatusReporter& report_;
  // Texts the document holds in pieces (entities, several text nodes), joined.
  CopiedTexts copiedTexts_;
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
