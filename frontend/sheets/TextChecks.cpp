#include "sheets/TextChecks.h"

#include <cstdint>

#include "xlsx/sheet/Utf8Text.h"

namespace TelmFrontEnd {

namespace {

bool IsUnwantedControl(unsigned char c) {
  return (c < 0x20 && c != '\t' && c != '\n' && c != '\r') || c == 0x7F;
}

// Printable ASCII, tab, line feed and carriage return stand for themselves.
bool IsPlainByte(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return (byte >= 0x20 && byte < 0x7F) || byte == '\t' || byte == '\n' || byte == '\r';
}

// Where the run of plain bytes from `from` ends.
std::size_t PlainRunEnd(std::string_view text, std::size_t from) {
  while (from < text.size() && IsPlainByte(text[from])) {
    ++from;
  }
  return from;
}

}  // namespace

std::string CleanText(std::string_view text) {
  std::string clean;
  clean.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    // Nearly every text is plain: taken a run at a time, not a character at a time.
    const std::size_t plainEnd = PlainRunEnd(text, i);
    if (plainEnd > i) {
      clean.append(text.substr(i, plainEnd - i));
      i = plainEnd;
      continue;
    }
    const std::size_t length = TelmXlsx::Utf8SequenceLength(text, i);
    if (length == 0) {
      clean += TelmXlsx::kReplacementCharacter;
      ++i;
    } else if (length == 1 && IsUnwantedControl(static_cast<unsigned char>(text[i]))) {
      clean += ' ';
      ++i;
    } else {
      clean.append(text.substr(i, length));
      i += length;
    }
  }
  return clean;
}

std::size_t Utf16Length(std::string_view text) {
  return TelmXlsx::Utf16Units(text);
}

std::string CellText(std::string_view text, bool* cut) {
  std::string clean = CleanText(text);
  const std::size_t kept = WrittenPrefix(clean, kMaxCellText);
  if (cut != nullptr) {
    *cut = kept < clean.size();
  }
  clean.resize(kept);
  return clean;
}

std::string Quoted(std::string_view text) {
  std::string clean = CleanText(text);
  const std::size_t length = Utf16Length(clean);
  if (length <= kLongestQuote) {
    return clean;
  }
  return CutToUtf16Length(clean, kLongestQuote) + "... (" + std::to_string(length) + " characters)";
}

}  // namespace TelmFrontEnd
