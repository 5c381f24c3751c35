#include "host/model/CaseJson.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <utility>
#include <vector>

#include "host/model/CaseFileError.h"

namespace {

// Line and column (both from 1) of the byte at `offset`.
std::string PositionOf(const std::string& text, std::size_t offset) {
  offset = std::min(offset, text.size());
  std::size_t line = 1;
  std::size_t lineStart = 0;
  for (std::size_t i = 0; i < offset; ++i) {
    if (text[i] == '\n') {
      ++line;
      lineStart = i + 1;
    }
  }
  return std::to_string(line) + ":" + std::to_string(offset - lineStart + 1);
}

// The byte offset of the key number `index` (from 0, in the order of the
// text) of `text`, to point at a duplicate; the text is valid JSON up to it.
// A key is a string followed by a colon; strings are read with their escapes,
// so a key written as "n\u0061me" is found as well as "name".
std::size_t OffsetOfKeyNumber(const std::string& text, std::size_t index) {
  std::size_t keys = 0;
  for (std::size_t position = text.find('"'); position != std::string::npos;) {
    std::size_t end = position + 1;
    while (end < text.size() && text[end] != '"') {
      end += text[end] == '\\' ? 2 : 1;
    }
    std::size_t next = end + 1;
    while (next < text.size() && std::isspace(static_cast<unsigned char>(text[next]))) {
      ++next;
    }
    if (next < text.size() && text[next] == ':' && keys++ == index) {
      return position;
    }
    position = next < text.size() ? text.find('"', next) : std::string::npos;
  }
  return text.size();
}

// Builds the document from the parser's events, as the library's own parser
// does, and stops at the first key that the object being read already has.
// (The library's parser with a callback would do the check too, but it
// searches the parent anew at the end of every object: the square of the
// number of objects in a list.)
class CheckedDocument {
 public:
  using json = nlohmann::json;

  bool null() { return Add(nullptr); }
  bool boolean(bool value) { return Add(value); }
  bool number_integer(json::number_integer_t value) { return Add(value); }
  bool number_unsigned(json::number_unsigned_t value) { return Add(value); }
  bool number_float(json::number_float_t value, const json::string_t&) { return Add(value); }
  bool string(json::string_t& value) { return Add(std::move(value)); }
  bool binary(json::binary_t& value) { return Add(json::binary_t(std::move(value))); }
  bool start_object(std::size_t) { return Open(json::value_t::object); }
  bool start_array(std::size_t) { return Open(json::value_t::array); }
  bool end_object() { return Close(); }
  bool end_array() { return Close(); }

  bool key(json::string_t& name) {
    ++keysRead_;
    json& object = *open_.back();
    if (object.contains(name)) {
      duplicate_ = std::move(name);
      return false;
    }
    slot_ = &object[name];
    return true;
  }

  // Rethrows the parser's own exception, of its own type.
  template <typename Exception>
  bool parse_error(std::size_t, const std::string&, const Exception& error) {
    throw error;
  }

  json& Document() { return document_; }
  // The key read twice, when reading stopped at one.
  const std::string& Duplicate() const { return duplicate_; }
  // Which key of the text, counting from 0, the duplicate is.
  std::size_t DuplicateNumber() const { return keysRead_ - 1; }

 private:
  // Puts a value where the next one goes: the document, the end of the open
  // list, or the member whose key came last.
  template <typename Value>
  json* Place(Value&& value) {
    if (open_.empty()) {
      document_ = json(std::forward<Value>(value));
      return &document_;
    }
    json& parent = *open_.back();
    if (parent.is_array()) {
      parent.emplace_back(std::forward<Value>(value));
      return &parent.back();
    }
    *slot_ = json(std::forward<Value>(value));
    return slot_;
  }

  template <typename Value>
  bool Add(Value&& value) {
    Place(std::forward<Value>(value));
    return true;
  }

  bool Open(json::value_t kind) {
    open_.push_back(Place(kind));
    return true;
  }

  bool Close() {
    open_.pop_back();
    return true;
  }

  json document_;
  std::vector<json*> open_;  // the objects and lists being read, innermost last
  json* slot_ = nullptr;     // the member of the innermost object that the next value fills
  std::string duplicate_;
  std::size_t keysRead_ = 0;
};

}  // namespace

nlohmann::json ParseCaseJson(const std::string& text, const std::string& sourceName) {
  CheckedDocument document;
  try {
    if (!nlohmann::json::sax_parse(text, &document)) {
      const std::size_t offset = OffsetOfKeyNumber(text, document.DuplicateNumber());
      throw CaseFileError(sourceName + ":" + PositionOf(text, offset) + ": the key \"" +
                          document.Duplicate() + "\" appears twice in the same object");
    }
    return std::move(document.Document());
  } catch (const nlohmann::json::parse_error& error) {
    // The library's message starts with its own prefix; keep only the explanation.
    std::string reason = error.what();
    if (const std::size_t colon = reason.find(": "); colon != std::string::npos) {
      reason = reason.substr(colon + 2);
    }
    throw CaseFileError(sourceName + ":" + PositionOf(text, error.byte == 0 ? 0 : error.byte - 1) +
                        ": not valid JSON: " + reason);
  } catch (const nlohmann::json::exception& error) {
    // Such as a number too large for a double.
    std::string reason = error.what();
    if (const std::size_t bracket = reason.find("] "); bracket != std::string::npos) {
      reason = reason.substr(bracket + 2);
    }
    throw CaseFileError(sourceName + ": not valid JSON: " + reason);
  }
}
