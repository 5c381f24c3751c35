#pragma once

#include <cstddef>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>

// A cell's text, held once however many cells show it: a workbook's shared
// string can be referred to by any number of cells, and a copy for each would
// let a few bytes of a file take gigabytes.
namespace TelmXlsx {

class SharedText {
 public:
  SharedText() = default;
  SharedText(std::string text)  // NOLINT(google-explicit-constructor): a text reads as one
      : text_(text.empty() ? nullptr : std::make_shared<const std::string>(std::move(text))) {}
  SharedText(const char* text) : SharedText(std::string(text)) {}

  const std::string& Str() const { return text_ ? *text_ : Empty(); }
  operator const std::string&() const { return Str(); }
  operator std::string_view() const { return Str(); }
  bool empty() const { return Str().empty(); }
  std::size_t size() const { return Str().size(); }

  friend bool operator==(const SharedText& a, std::string_view b) { return a.Str() == b; }
  friend std::ostream& operator<<(std::ostream& out, const SharedText& text) {
    return out << text.Str();
  }

 private:
  static const std::string& Empty() {
    static const std::string empty;
    return empty;
  }

  std::shared_ptr<const std::string> text_;
};

}  // namespace TelmXlsx
