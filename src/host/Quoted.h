#pragma once

#include <string>
#include <string_view>

// A name or value as a message quotes it: in double quotes, as it is.
inline std::string Quoted(std::string_view text) {
  std::string quoted;
  quoted.reserve(text.size() + 2);
  return quoted.append(1, '"').append(text).append(1, '"');
}
