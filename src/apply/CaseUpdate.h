#pragma once

#include <string>
#include <vector>

#include "apply/ApplyPlan.h"

namespace TelmApply {

// The text of a case file with the changes written in at their places and
// nothing else changed, checked before anyone sees it: the text must load as
// a case and hold every new value. Raises std::runtime_error saying what
// failed (which would be a fault of this program, not of the user's files).
// The text is checked as a case that is never made active: the active case,
// its catalogue and the unit system (with the unit set selected in it) are
// left as they were.
std::string UpdatedCaseText(const std::string& text, const std::string& sourceName,
                            const std::vector<ValueChange>& changes);

}  // namespace TelmApply
