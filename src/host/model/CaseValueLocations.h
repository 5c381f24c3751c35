#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "host/ZanthExport.h"

// Where the values of a case file's objects stand in its text, byte by byte,
// so that an edited value can be put in place of the old one and the rest of
// the file stays as its author wrote it (order, spelling, white space). The
// text is one that ParseCaseJson accepted; keys are compared as JSON reads
// them, escapes and all.

// A value of an object: objects[object].values.variable, and for a variable
// with flexible dimensions the element [i] or [i][j] of its list.
struct CaseValueAddress {
  std::size_t object = 0;
  std::string variable;
  std::vector<std::size_t> element;
};

// A JSON object of the text: its braces and its members, for an insertion.
struct JsonObjectSpan {
  struct Member {
    std::string key;           // as JSON reads it
    std::size_t keyBegin = 0;  // the opening quote
    std::size_t keyEnd = 0;    // after the closing quote
    std::size_t valueBegin = 0;
    std::size_t valueEnd = 0;
  };
  std::size_t open = 0;   // the "{"
  std::size_t close = 0;  // the "}"
  std::vector<Member> members;
};

// What stands at an address.
struct CaseValueSpot {
  enum class Form {
    kPresent,        // [begin, end) is the value, or the element
    kMissingKey,     // the object `container` ("values", or a {"state": ...} without
                     // "value") has no member `key`
    kMissingValues,  // the object `container`, objects[k] itself, has no "values"
  };
  Form form = Form::kPresent;
  std::size_t begin = 0;
  std::size_t end = 0;
  JsonObjectSpan container;
  std::string key;
};

// Where the state of a value that the text holds is written, or would go.
struct CaseStateSpot {
  enum class Form {
    kState,       // [begin, end) is the value's "state"
    kNoState,     // the value is `container`, an object with "value" but no "state"
    kPlainValue,  // [begin, end) is the value itself, written plainly; `colon` is how its
                  // member spells the colon (": "), to write the object it becomes alike
  };
  Form form = Form::kState;
  std::size_t begin = 0;
  std::size_t end = 0;
  JsonObjectSpan container;
  std::string colon;
};

// An address the text does not hold: no such object, a list without that
// element, a value that is no list. The message says which.
class ZANTH_API CaseValueLocationError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Scans the text once for its objects; each lookup then reads only its object.
class ZANTH_API CaseValueLocations {
 public:
  explicit CaseValueLocations(std::string_view text);

  std::size_t ObjectCount() const { return objects_.size(); }
  CaseValueSpot Locate(const CaseValueAddress& address) const;
  // The state of objects[object].values.variable, a value the text holds (else an error).
  CaseStateSpot LocateState(std::size_t object, const std::string& variable) const;

 private:
  std::string_view text_;
  std::vector<std::size_t> objects_;  // where each entry of "objects" begins
};
