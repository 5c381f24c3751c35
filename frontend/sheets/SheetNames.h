#pragma once

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

// Worksheet names as the spreadsheet accepts them: at most 31 characters,
// none of [ ] : * ? / \, no apostrophe at either end, no character code
// (_x0041_, which would show as the character), not blank, not
// "History", and unique without regard to case: by simple case mapping, one
// character to one, as the programs that read the workbook compare them.
namespace TelmFrontEnd {

inline constexpr std::size_t kMaxSheetName = 31;

struct SheetName {
  std::string name;
  std::string reason;  // why the wanted name was changed; empty when it was not
};

class SheetNamer {
 public:
  // `reserved`: names taken already, such as those of the hidden sheets.
  explicit SheetNamer(const std::vector<std::string>& reserved = {});

  // The name for the next worksheet (the `number`th, from 1), taken for good. When the name
  // is taken already, the sheet is named after the object it shows ("Stream S-456"); a
  // counter is added only when no object is known or that name is taken too.
  SheetName Take(std::string_view wanted, int number, std::string_view object = {});

 private:
  bool Taken(const std::string& name) const;

  std::set<std::string> taken_;            // folded to capitals
  std::map<std::string, int> nextSuffix_;  // by folded name: the next " (k)" to try
};

}  // namespace TelmFrontEnd
