#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "host/ZanthExport.h"
#include "host/model/CaseValueLocations.h"

// One value to write into the text of a case file: where it goes, and the
// JSON it is written as ("310.5", "\"Ideal gas\"", "null").
struct CaseValueWrite {
  CaseValueSpot spot;
  std::string json;
};

// The text with every value written into it and nothing else changed, so that
// a comparison of the two shows only the values.
//
// A value that is there is replaced, byte for byte. One that is absent becomes
// a member after the last member of its object, separated from it as that
// object separates its members (a comma and the same line break and indent,
// or ", " on one line), with the spelling of the colon its last member has;
// in an empty object it is the only member. The values of an object without
// "values" go into one new "values". Two writes to one place raise
// std::invalid_argument.
ZANTH_API std::string SpliceCaseValues(std::string_view text,
                                       const std::vector<CaseValueWrite>& writes);
