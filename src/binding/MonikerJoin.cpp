/*
 * Keeps colons_ in step with text_ at each join, so the last colon is found without a search.
 */
#include "binding/MonikerJoin.h"

namespace OrvexToExcelTransform {

MonikerJoin::MonikerJoin(const Text& prefix) {
  Append(prefix.View());
}

void MonikerJoin::Append(std::string_view moniker) {
  if (moniker.empty()) {
    return;
  }
  if (text_.size() < 2) {
    text_.clear();
    colons_.clear();
  } else if (!colons_.empty()) {
    const std::size_t last = colons_.back();
    colons_.pop_back();
    if (last == 0) {
      text_.erase(0, 1);  // a leading ":" goes; it was the only colon
    } else {
      text_[last] = '/';
    }
  }
  if (!text_.empty() && !moniker.starts_with(':')) {
    text_ += '/';
  }
  // Places are taken before text_ grows: "C:D" joined to "A:B" finds "A/B/", 4 long, so its colon
  // lands at 4 + 1 in "A/B/C:D".
  for (std::size_t i = moniker.find(':'); i != std::string_view::npos;
       i = moniker.find(':', i + 1)) {
    colons_.push_back(text_.size() + i);
  }
  text_ += moniker;
}

}  // namespace OrvexToExcelTransform
