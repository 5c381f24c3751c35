/*
 * Finds the byte offsets of a case's values by scanning its JSON text, without building a tree of
 * it. The constructor records where each entry of the top-level "objects" list begins. A lookup
 * starts from such an offset and goes down through "values" and the variable to an inner "value"
 * or a list element, reading one level of members at a time. Offsets count from the first byte of
 * the whole text, byte-order mark included. The text is held only as a view, so it must outlive
 * the locations and stay unchanged while they are used.
 */
#include "host/model/CaseValueLocations.h"

#include <charconv>
#include <cstdint>
#include <optional>
#include <utility>

#include "host/Utf8.h"

namespace {

bool IsJsonSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

using Span = std::pair<std::size_t, std::size_t>;

// Reads the structure of JSON text that a parser has accepted: where values,
// members and elements begin and end. Text that is not JSON after all raises
// CaseValueLocationError rather than being read past its end.
class JsonScanner {
 public:
  explicit JsonScanner(std::string_view text) : text_(text) {}

  std::size_t SkipSpace(std::size_t at) const {
    while (at < text_.size() && IsJsonSpace(text_[at])) {
      ++at;
    }
    return at;
  }

  // Past the end this gives NUL, which equals no bracket, quote, colon or comma, so callers can
  // test for the character they need and fail without a bounds check of their own.
  char At(std::size_t at) const { return at < text_.size() ? text_[at] : '\0'; }

  // The end of the value that begins at `at`. Nested lists and objects are
  // counted, not followed, so that no depth of nesting takes stack.
  std::size_t ValueEnd(std::size_t at) const {
    std::size_t depth = 0;
    std::size_t i = at;
    // The body runs at least once, so a plain number or string ends the loop with depth still 0.
    // For `[1,{"a":2}]` at 0 the depth goes 1, 2, 1, 0 and the result is 11, one past the last
    // bracket.
    do {
      const char c = At(i);
      // Strings are passed over whole, so a bracket inside one does not change the depth.
      if (c == '"') {
        i = StringEnd(i, nullptr);
      } else if (c == '{' || c == '[') {
        ++depth;
        ++i;
      } else if (c == '}' || c == ']') {
        if (depth == 0) {
          Fail(i, "a value was expected");
        }
        --depth;
        ++i;
      } else if (depth > 0 && i < text_.size()) {
        ++i;  // commas, colons, white space, numbers and words inside
      } else {
        // Reached for a plain word or number, and also when the text ends inside a list or object.
        // In the second case ScalarEnd finds nothing to read and raises, which is what ends the
        // loop.
        i = ScalarEnd(i);
      }
    } while (depth > 0);
    return i;
  }

  // The end of the string whose opening quote is at `at`; its text as JSON
  // reads it into `decoded`, when given.
  std::size_t StringEnd(std::size_t at, std::string* decoded) const {
    std::size_t i = at + 1;
    while (i < text_.size() && text_[i] != '"') {
      if (text_[i] != '\\') {
        if (decoded != nullptr) {
          *decoded += text_[i];
        }
        ++i;
        continue;
      }
      if (i + 1 >= text_.size()) {
        break;
      }
      // The character after a backslash is consumed together with it, so an escaped quote does not
      // end the string.
      const char escaped = text_[i + 1];
      if (escaped == 'u') {
        std::uint32_t code = HexQuad(i + 2);
        i += 6;
        if (code >= 0xD800 && code < 0xDC00 && At(i) == '\\' && At(i + 1) == 'u') {
          const std::uint32_t low = HexQuad(i + 2);
          if (low >= 0xDC00 && low < 0xE000) {
            code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
            i += 6;
          }
        }
        if (decoded != nullptr) {
          AppendUtf8(*decoded, code);
        }
        continue;
      }
      if (decoded != nullptr) {
        *decoded += Unescaped(escaped);
      }
      i += 2;
    }
    if (i >= text_.size()) {
      Fail(at, "a text does not end");
    }
    return i + 1;
  }

  // Reads one level only: a member's value is measured by ValueEnd, not taken apart, and a caller
  // that needs its inside calls Object or Elements at valueBegin. Members stay in text order, and
  // an empty object has `close` set and no members.
  JsonObjectSpan Object(std::size_t at) const {
    if (At(at) != '{') {
      Fail(at, "an object was expected");
    }
    JsonObjectSpan object;
    object.open = at;
    std::size_t i = SkipSpace(at + 1);
    if (At(i) == '}') {
      object.close = i;
      return object;
    }
    while (true) {
      if (At(i) != '"') {
        Fail(i, "a key was expected");
      }
      JsonObjectSpan::Member member;
      member.keyBegin = i;
      member.keyEnd = StringEnd(i, &member.key);
      i = SkipSpace(member.keyEnd);
      if (At(i) != ':') {
        Fail(i, "a colon was expected");
      }
      member.valueBegin = SkipSpace(i + 1);
      member.valueEnd = ValueEnd(member.valueBegin);
      object.members.push_back(std::move(member));
      // `member` has been moved from, so its end is taken from the stored one.
      i = SkipSpace(object.members.back().valueEnd);
      if (At(i) == '}') {
        object.close = i;
        return object;
      }
      if (At(i) != ',') {
        Fail(i, "a comma or \"}\" was expected");
      }
      // Another key must follow a comma: `{"a":1,}` fails at the "}" on the next pass.
      i = SkipSpace(i + 1);
    }
  }

  // The caller must have seen a "[" at `at`, as it is not checked here. `[10, 20]` at 0 gives the
  // spans {1, 3} and {5, 7}, without the white space around the elements.
  std::vector<Span> Elements(std::size_t at) const {
    std::vector<Span> elements;
    std::size_t i = SkipSpace(at + 1);
    if (At(i) == ']') {
      return elements;
    }
    while (true) {
      const std::size_t end = ValueEnd(i);
      elements.emplace_back(i, end);
      i = SkipSpace(end);
      if (At(i) == ']') {
        return elements;
      }
      if (At(i) != ',') {
        Fail(i, "a comma or \"]\" was expected");
      }
      i = SkipSpace(i + 1);
    }
  }

 private:
  [[noreturn]] void Fail(std::size_t at, const std::string& what) const {
    throw CaseValueLocationError("the case text is not JSON at byte " + std::to_string(at) + ": " +
                                 what);
  }

  // A number, true, false or null.
  std::size_t ScalarEnd(std::size_t at) const {
    std::size_t i = at;
    // Only the extent is found; the spelling of the number or word is not checked.
    while (i < text_.size() && !IsJsonSpace(text_[i]) && text_[i] != ',' && text_[i] != '}' &&
           text_[i] != ']' && text_[i] != ':' && text_[i] != '"') {
      ++i;
    }
    if (i == at) {
      Fail(at, "a value was expected");
    }
    return i;
  }

  std::uint32_t HexQuad(std::size_t at) const {
    std::uint32_t code = 0;
    // The length is tested first, so that from_chars is never given a range past the text. It
    // stops at the first character that is no hexadecimal digit, so "12G4" ends after two and is
    // refused.
    if (at + 4 > text_.size() ||
        std::from_chars(text_.data() + at, text_.data() + at + 4, code, 16).ptr !=
            text_.data() + at + 4) {
      Fail(at, "a \\u escape needs four hexadecimal digits");
    }
    return code;
  }

  static char Unescaped(char escaped) {
    switch (escaped) {
      case 'b':
        return '\b';
      case 'f':
        return '\f';
      case 'n':
        return '\n';
      case 'r':
        return '\r';
      case 't':
        return '\t';
      default:
        return escaped;  // \" \\ \/
    }
  }

  std::string_view text_;
};

// The pointer leads into `object`, which must live as long as it is used.
const JsonObjectSpan::Member* FindMember(const JsonObjectSpan& object, std::string_view key) {
  for (const JsonObjectSpan::Member& member : object.members) {
    if (member.key == key) {
      return &member;
    }
  }
  return nullptr;
}

// Writes the first `count` indexes only, so a message can name the part of an address that was
// reached: {2, 0} with a count of 1 gives "[2]".
std::string ElementText(const std::vector<std::size_t>& element, std::size_t count) {
  std::string text;
  for (std::size_t d = 0; d < count && d < element.size(); ++d) {
    text += "[" + std::to_string(element[d]) + "]";
  }
  return text;
}

}  // namespace

CaseValueLocations::CaseValueLocations(std::string_view text) : text_(text) {
  const JsonScanner scan(text_);
  std::size_t root = 0;
  if (text_.starts_with("\xEF\xBB\xBF")) {
    root = 3;  // a byte-order mark, which the parser passes over as well
  }
  root = scan.SkipSpace(root);
  const JsonObjectSpan top = scan.Object(root);
  const JsonObjectSpan::Member* objects = FindMember(top, "objects");
  // A case without "objects" is accepted with a count of 0, and Locate then raises for every
  // index.
  if (objects == nullptr) {
    return;
  }
  if (scan.At(objects->valueBegin) != '[') {
    throw CaseValueLocationError("the case's \"objects\" is not a list");
  }
  // Only the beginnings are kept. An entry that is not an object is noticed when a lookup reads
  // it.
  for (const Span& element : scan.Elements(objects->valueBegin)) {
    objects_.push_back(element.first);
  }
}

CaseStateSpot CaseValueLocations::LocateState(std::size_t object,
                                              const std::string& variable) const {
  // With no element in the address, Locate checks the whole path and raises for a bad object
  // index. Once it reports kPresent, "values" and the variable are known to be there, so the
  // pointers below are used without a null test.
  const CaseValueSpot whole = Locate({object, variable, {}});
  if (whole.form != CaseValueSpot::Form::kPresent) {
    throw CaseValueLocationError("objects[" + std::to_string(object) + "].values." + variable +
                                 " holds no value, so it has no state to write");
  }
  const JsonScanner scan(text_);
  const JsonObjectSpan values =
      scan.Object(FindMember(scan.Object(objects_[object]), "values")->valueBegin);
  const JsonObjectSpan::Member& value = *FindMember(values, variable);
  CaseStateSpot spot;
  if (scan.At(value.valueBegin) != '{') {
    spot.form = CaseStateSpot::Form::kPlainValue;
    spot.begin = value.valueBegin;
    spot.end = value.valueEnd;
    // The bytes between the key's closing quote and the value: `"T" : 5` gives " : ".
    spot.colon = std::string(text_.substr(value.keyEnd, value.valueBegin - value.keyEnd));
    return spot;
  }
  spot.container = scan.Object(value.valueBegin);
  const JsonObjectSpan::Member* state = FindMember(spot.container, "state");
  if (state == nullptr) {
    spot.form = CaseStateSpot::Form::kNoState;
    return spot;
  }
  spot.begin = state->valueBegin;
  spot.end = state->valueEnd;
  return spot;
}

CaseValueSpot CaseValueLocations::Locate(const CaseValueAddress& address) const {
  const JsonScanner scan(text_);
  const std::string where = "objects[" + std::to_string(address.object) + "]";
  if (address.object >= objects_.size()) {
    throw CaseValueLocationError("the case has no " + where + ": it has " +
                                 std::to_string(objects_.size()) + " objects");
  }
  const std::string valueWhere = where + ".values." + address.variable;
  // Only a whole value can be missing and still have a spot, since an insertion adds a member to
  // an object. An address that names an element of a missing value raises instead.
  const auto absent = [&](CaseValueSpot spot) {
    if (!address.element.empty()) {
      throw CaseValueLocationError(valueWhere + " holds no list, so it has no element " +
                                   ElementText(address.element, address.element.size()));
    }
    return spot;
  };

  const JsonObjectSpan object = scan.Object(objects_[address.object]);
  const JsonObjectSpan::Member* values = FindMember(object, "values");
  if (values == nullptr) {
    // The container is the object itself, but the key is the variable, which belongs inside the
    // "values" still to be written.
    return absent({CaseValueSpot::Form::kMissingValues, 0, 0, object, address.variable});
  }
  const JsonObjectSpan valuesObject = scan.Object(values->valueBegin);
  const JsonObjectSpan::Member* value = FindMember(valuesObject, address.variable);
  if (value == nullptr) {
    return absent({CaseValueSpot::Form::kMissingKey, 0, 0, valuesObject, address.variable});
  }
  Span span{value->valueBegin, value->valueEnd};
  if (scan.At(span.first) == '{') {
    const JsonObjectSpan valueObject = scan.Object(span.first);
    const JsonObjectSpan::Member* inner = FindMember(valueObject, "value");
    if (inner == nullptr) {
      // Here the missing key is "value" itself, not the variable's name.
      return absent({CaseValueSpot::Form::kMissingKey, 0, 0, valueObject, "value"});
    }
    span = {inner->valueBegin, inner->valueEnd};
  }
  // Each pass narrows the span by one index: {1, 0} in `[[1,2],[3,4]]` goes to `[3,4]` and then to
  // `3`.
  for (std::size_t d = 0; d < address.element.size(); ++d) {
    const std::string reached = valueWhere + ElementText(address.element, d);
    if (scan.At(span.first) != '[') {
      throw CaseValueLocationError(reached + " is no list, so it has no element [" +
                                   std::to_string(address.element[d]) + "]");
    }
    const std::vector<Span> elements = scan.Elements(span.first);
    if (address.element[d] >= elements.size()) {
      throw CaseValueLocationError(reached + " has " + std::to_string(elements.size()) +
                                   " elements, so it has no element [" +
                                   std::to_string(address.element[d]) + "]");
    }
    span = elements[address.element[d]];
  }
  CaseValueSpot spot;
  spot.begin = span.first;
  spot.end = span.second;
  return spot;
}
