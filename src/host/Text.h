#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "host/ZanthExport.h"

// The host's narrow text: UTF-8 bytes with value semantics. Comparisons are
// byte-wise; positions and lengths count bytes.
class ZANTH_API Text {
 public:
  Text() = default;
  Text(const char* characters);  // null reads as the empty text
  Text(const char* characters, std::size_t length);
  explicit Text(std::string bytes) : bytes_(std::move(bytes)) {}
  explicit Text(std::string_view bytes) : bytes_(bytes) {}
  Text(const Text&) = default;
  Text(Text&&) noexcept = default;
  Text& operator=(const Text&) = default;
  Text& operator=(Text&&) noexcept = default;
  ~Text() = default;

  void Swap(Text& other) noexcept { bytes_.swap(other.bytes_); }

  const char* c_str() const { return bytes_.c_str(); }
  std::string_view View() const { return bytes_; }
  const std::string& Str() const { return bytes_; }
  int Length() const { return static_cast<int>(bytes_.size()); }
  bool IsEmpty() const { return bytes_.empty(); }

  // The byte at position; '\0' outside the text, as at its terminator.
  char operator[](int position) const;

  Text operator+(const char* characters) const;
  Text operator+(const Text& other) const;
  Text& Append(const Text& other);
  Text& Append(const char* characters);
  Text& Append(char character);

  // The token number `index` (0 is the first) of the text split at runs of
  // white space; the empty text when there are fewer tokens.
  Text Token(int index) const;
  // Keeps Token(0) on a modifiable text from reading 0 as a null delimiter list.
  Text Token(int index) { return static_cast<const Text&>(*this).Token(index); }

  // Takes the next token off the front of the text: skips leading delimiter
  // characters, returns the characters up to the next delimiter and removes
  // them together with that one delimiter. `separator`, when given, receives
  // the delimiter that ended the token ('\0' at the end of the text).
  Text Token(const Text& delimiters, char* separator = nullptr);

  // Position of the last occurrence of `character`, or -1.
  int SearchBackwards(char character) const;
  // Removes up to `count` bytes starting at `position`; out-of-range parts are ignored.
  void Remove(int position, int count = 1);
  // Removes up to `count` bytes from the end.
  void Truncate(int count);
  bool BeginsWith(const char* prefix) const;
  bool BeginsWith(const Text& prefix) const { return BeginsWith(prefix.c_str()); }

  friend bool operator==(const Text& a, const Text& b) { return a.bytes_ == b.bytes_; }
  friend bool operator==(const Text& a, const char* b) { return a.View() == Text(b).View(); }
  friend bool operator!=(const Text& a, const Text& b) { return !(a == b); }
  friend bool operator!=(const Text& a, const char* b) { return !(a == b); }
  // Byte-wise lexicographic order (bytes compared as unsigned).
  friend bool operator<(const Text& a, const Text& b) { return a.bytes_ < b.bytes_; }

 private:
  std::string bytes_;
};

// The shared empty text.
extern ZANTH_API const Text TheEmptyText;
