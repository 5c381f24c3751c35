#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "host/Text.h"

namespace OrvexToExcelTransform {

// Joins monikers one after another as JoinMoniker joins two: before each
// moniker the last ":" so far becomes "/" (a text of fewer than two
// characters is dropped), and a "/" separates the two unless the moniker
// starts with ":". It keeps the places of the colons, so each join costs the
// length of the moniker it adds, never that of the text so far: the moniker
// of a path of n steps is made in time proportional to its length.
class MonikerJoin {
 public:
  MonikerJoin() = default;
  // Starts from `prefix`, as JoinMoniker(prefix, ...) does.
  explicit MonikerJoin(const Text& prefix);

  void Append(std::string_view moniker);
  Text Joined() const { return Text(text_); }

 private:
  std::string text_;
  std::vector<std::size_t> colons_;  // the places of the colons in text_, in order
};

}  // namespace OrvexToExcelTransform
