/*
 * Implements a byte string that answers null pointers, outside positions and missing tokens with
 * empty or unchanged text. It splits in two ways: Token by index rescans from the start and leaves
 * the text alone, while Token by delimiters consumes the text from the front, so repeated calls
 * walk through it.
 */
#include "host/Text.h"

#include <algorithm>

const Text TheEmptyText;

namespace {

// A fixed list does not depend on the locale and accepts UTF-8 bytes that are negative as char,
// which isspace does not.
bool IsWhiteSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

}  // namespace

Text::Text(const char* characters) {
  if (characters != nullptr) {
    bytes_ = characters;
  }
}

Text::Text(const char* characters, std::size_t length) {
  if (characters != nullptr) {
    bytes_.assign(characters, length);
  }
}

char Text::operator[](int position) const {
  if (position < 0 || position >= Length()) {
    return '\0';
  }
  return bytes_[static_cast<std::size_t>(position)];
}

Text Text::operator+(const char* characters) const {
  Text joined(*this);
  joined.Append(characters);
  return joined;
}

Text Text::operator+(const Text& other) const {
  Text joined(*this);
  joined.Append(other);
  return joined;
}

Text& Text::Append(const Text& other) {
  bytes_ += other.bytes_;
  return *this;
}

Text& Text::Append(const char* characters) {
  if (characters != nullptr) {
    bytes_ += characters;
  }
  return *this;
}

Text& Text::Append(char character) {
  bytes_ += character;
  return *this;
}

Text Text::Token(int index) const {
  std::size_t position = 0;
  const std::size_t size = bytes_.size();
  // For "a  bc" and index 1, "a" is passed as token 0 and "bc" is returned. A negative index
  // matches no token and ends in the empty text.
  for (int current = 0;; ++current) {
    while (position < size && IsWhiteSpace(bytes_[position])) {
      ++position;
    }
    if (position == size) {
      return Text();
    }
    const std::size_t begin = position;
    while (position < size && !IsWhiteSpace(bytes_[position])) {
      ++position;
    }
    if (current == index) {
      return Text(bytes_.substr(begin, position - begin));
    }
  }
}

Text Text::Token(const Text& delimiters, char* separator) {
  const std::string_view delimiterSet = delimiters.View();
  const std::size_t begin = bytes_.find_first_not_of(delimiterSet);
  // Nothing but delimiters is left: the text is emptied too, so a loop that runs until it is empty
  // ends.
  if (begin == std::string::npos) {
    bytes_.clear();
    if (separator != nullptr) {
      *separator = '\0';
    }
    return Text();
  }
  const std::size_t end = bytes_.find_first_of(delimiterSet, begin);
  Text token(bytes_.substr(begin, end == std::string::npos ? std::string::npos : end - begin));
  if (separator != nullptr) {
    *separator = end == std::string::npos ? '\0' : bytes_[end];
  }
  // Must follow the reads above, since `end` is a position in the uncut text. From "a,,b" split at
  // "," the first call returns "a" and leaves ",b"; the next skips that comma and returns "b", so
  // empty fields are not reported.
  bytes_.erase(0, end == std::string::npos ? bytes_.size() : end + 1);
  return token;
}

int Text::SearchBackwards(char character) const {
  const std::size_t position = bytes_.rfind(character);
  return position == std::string::npos ? -1 : static_cast<int>(position);
}

void Text::Remove(int position, int count) {
  // std::string::erase throws for a position past the end but clips the count itself: Remove(1, 9)
  // on "abc" leaves "a".
  if (position < 0 || count <= 0 || position >= Length()) {
    return;
  }
  bytes_.erase(static_cast<std::size_t>(position), static_cast<std::size_t>(count));
}

void Text::Truncate(int count) {
  if (count <= 0) {
    return;
  }
  // The limit keeps the subtraction below from wrapping around when `count` exceeds the length.
  const std::size_t removed = std::min(bytes_.size(), static_cast<std::size_t>(count));
  bytes_.erase(bytes_.size() - removed);
}

bool Text::BeginsWith(const char* prefix) const {
  return prefix == nullptr || View().starts_with(prefix);
}
