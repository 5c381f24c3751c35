#include "xlsx/sheet/CellText.h"

#include <charconv>
#include <optional>

#include "host/Utf8.h"

namespace TelmXlsx {

namespace {

constexpr std::size_t kEscapeLength = 7;  // "_xHHHH_"
constexpr char32_t kReplacement = 0xFFFD;

// The unit of the escape at text[at], if one starts there.
std::optional<char16_t> EscapeAt(std::string_view text, std::size_t at) {
  if (text.size() - at < kEscapeLength || text[at] != '_' || text[at + 1] != 'x' ||
      text[at + 6] != '_') {
    return std::nullopt;
  }
  unsigned value = 0;
  const char* digits = text.data() + at + 2;
  if (std::from_chars(digits, digits + 4, value, 16).ptr != digits + 4) {
    return std::nullopt;
  }
  return static_cast<char16_t>(value);
}

bool IsHighSurrogate(char16_t unit) {
  return unit >= 0xD800 && unit <= 0xDBFF;
}

bool IsLowSurrogate(char16_t unit) {
  return unit >= 0xDC00 && unit <= 0xDFFF;
}

}  // namespace

std::string DecodedEscapes(std::string_view text) {
  if (text.find("_x") == std::string_view::npos) {
    return std::string(text);
  }
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    const std::optional<char16_t> unit = EscapeAt(text, i);
    if (!unit) {
      out += text[i++];
      continue;
    }
    i += kEscapeLength;
    if (IsHighSurrogate(*unit)) {
      const std::optional<char16_t> low = EscapeAt(text, i);
      if (low && IsLowSurrogate(*low)) {
        i += kEscapeLength;
        AppendUtf8(out, 0x10000 + ((char32_t(*unit) - 0xD800) << 10) + (char32_t(*low) - 0xDC00));
        continue;
      }
    }
    AppendUtf8(out, IsHighSurrogate(*unit) || IsLowSurrogate(*unit) ? kReplacement : *unit);
  }
  return out;
}

void StringItemText::StartElement(std::string_view name) {
  if (name == "rPh") {
    ++phoneticDepth_;
  } else if (name == "t") {
    inText_ = phoneticDepth_ == 0;
  }
}

void StringItemText::EndElement(std::string_view name) {
  if (name == "rPh") {
    --phoneticDepth_;
  } else if (name == "t" && inText_) {
    // Each <t> is read on its own: an escape never spans two runs.
    text_ += DecodedEscapes(piece_);
    piece_.clear();
    inText_ = false;
  }
}

bool StringItemText::Characters(std::string_view text) {
  if (!inText_) {
    return true;
  }
  if (text_.size() + piece_.size() + text.size() > kMaxCellTextBytes) {
    return false;
  }
  piece_ += text;
  return true;
}

std::string StringItemText::Take() {
  std::string text = std::move(text_);
  text_.clear();
  piece_.clear();
  phoneticDepth_ = 0;
  inText_ = false;
  return text;
}

}  // namespace TelmXlsx
