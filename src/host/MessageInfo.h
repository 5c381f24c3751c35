#pragma once

#include <cstdint>

#include "host/Text.h"
#include "host/VarDescription.h"
#include "host/ZanthExport.h"

class Viewable;

// Message codes an object answers through Viewable::GenMessage.
inline constexpr std::int32_t kUniqueTagSearchMessage = 3;

// A request to an object, answered through Viewable::GenMessage.
class ZANTH_API MessageInfo {
 public:
  MessageInfo(std::int32_t messageCode, Text messageText)
      : code(messageCode), text(std::move(messageText)) {}
  virtual ~MessageInfo() = default;

  std::int32_t code;
  Text text;
};

// One variable found by a unique-tag search. `variable` and `labelVariable`
// are monikers relative to the object the search was asked of.
class ZANTH_API TagSearchResult {
 public:
  Viewable* object = nullptr;  // the object that has the tagged variable (not owned)
  Text label;                  // a fixed label for the variable, may be empty
  VarDescription labelVariable;
  VarDescription variable;
  bool viewOnly = false;
};

// The unique-tag search (code 3): `text` is the tag, `index` asks for the
// index-th variable carrying it. A successful answer sets `result`, which the
// caller owns from then on.
class ZANTH_API MatrixInfoMessage : public MessageInfo {
 public:
  explicit MatrixInfoMessage(Text tag, std::int32_t firstIndex = 0)
      : MessageInfo(kUniqueTagSearchMessage, std::move(tag)), index(firstIndex) {}
  MatrixInfoMessage(const MatrixInfoMessage&) = delete;
  MatrixInfoMessage& operator=(const MatrixInfoMessage&) = delete;
  ~MatrixInfoMessage() override { delete result; }

  std::int32_t index;
  TagSearchResult* result = nullptr;
};
