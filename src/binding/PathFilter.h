#pragma once

#include <cstdint>
#include <memory>

#include "binding/ObjectPath.h"
#include "binding/PageObject.h"
#include "host/Text.h"
#include "host/VarDescription.h"
#include "xml/XMLElement.h"

namespace OrvexToExcelTransform {

enum FilterType : std::int32_t { Equal = 0, NotEqual = 1, Greater = 2, Less = 3 };

// A test that a data source's variables must pass: the value (or text) of a
// variable reached from the page's object, compared with a number (or a
// text). A path-filter chain is its first filter, held by value, with the
// others linked through `next`. A filter without a variable is inactive:
// every test skips it.
struct PathFilter {
  // An inactive filter.
  PathFilter();
  // The filter of a TABLE, SUBTABLE, DATA or RAWMONIKER element, its variable
  // relative to the end of `path`. An active filter needs a PathFilterValue:
  // raises std::invalid_argument ("invalid stod argument") when it is absent
  // or not a number, std::out_of_range ("stod argument out of range") when it
  // is beyond a double.
  PathFilter(const MSXMLWrapper::XMLElement& element, const PageObject* pageObject,
             ObjectPath path);
  // Deep copies of the filter and of the rest of its chain.
  PathFilter(const PathFilter& other);
  PathFilter& operator=(const PathFilter& other);
  ~PathFilter();

  bool IsActive() const { return !variable.IsEmpty(); }

  std::unique_ptr<PageObject> owner;  // null in a default filter
  VarDescription variable;
  double value;
  Text text;
  FilterType type = Equal;
  std::unique_ptr<PathFilter> next;
};

// Reads `text` as the standard string-to-double conversion does: leading
// white space, then the longest number; the rest is ignored. Raises the two
// errors of the PathFilter constructor.
double FilterValue(const std::string& text);

// Adds a copy of `filter` (and of what follows it) to `chain`, in place of
// the chain's first inactive filter, or behind its last one when all are active.
void Append(PathFilter& chain, const PathFilter& filter);

// The test of one filter on `variable` (its own variable, possibly with its
// running indexes filled): false when the object or value cannot be reached.
bool Passes(const PathFilter& filter, const VarDescription& variable);

// True when every active filter of the chain passes: with flexible dimensions
// unfilled; with the running index `i`; with the running indexes `i`, `j`.
bool ChainPasses(const PathFilter& chain);
bool ChainPassesAt(const PathFilter& chain, std::int32_t i);
bool ChainPassesAt(const PathFilter& chain, std::int32_t i, std::int32_t j);

// True when some filter of the chain tests a variable with a flexible dimension.
bool HasFlexibleDimension(const PathFilter& chain);

}  // namespace OrvexToExcelTransform
