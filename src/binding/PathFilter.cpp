/*
 * Decides whether data may appear in the output by comparing host variables with a number or a
 * text from the template. A filter binds its variable when it is constructed from an element, and
 * further filters are linked behind it into a chain that works as a logical AND. The chain
 * functions walk the links, put the caller's indexes into a copy of each variable and leave the
 * comparison itself to Passes.
 */
#include "binding/PathFilter.h"

#include "xml/TemplateProblems.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <stdexcept>

#include "host/VariableTypes.h"

namespace OrvexToExcelTransform {

namespace {

// The first character decides and its case matters: "NotEqual" gives NotEqual, while "greater" and
// an empty text both fall to Equal.
FilterType FilterTypeOf(const std::string& text) {
  switch (text.empty() ? '\0' : text[0]) {
    case 'G':
      return Greater;
    case 'L':
      return Less;
    case 'N':
      return NotEqual;
    default:
      return Equal;
  }
}

bool PassesWithOneIndex(const PathFilter& filter, std::int32_t i) {
  const int dimensions = filter.variable.NFlexDimensions(0);
  // With no dimension to fill, the result is the same for every index. IsActive is asked first
  // because a default filter has no owner, and Passes would answer false for it.
  if (dimensions == 0) {
    return !filter.IsActive() || Passes(filter, filter.variable);
  }
  if (dimensions == 1) {
    VarDescription filled = filter.variable;
    filled.FillRunning({i});
    return Passes(filter, filled);
  }
  return true;  // two or more dimensions are tested with both indexes only
}

}  // namespace

double FilterValue(const std::string& text) {
  const char* start = text.c_str();
  while (*start != '\0' && std::isspace(static_cast<unsigned char>(*start))) {
    ++start;
  }
  char* end = nullptr;
  // strtod sets errno on a range error but does not clear it on success, so an earlier ERANGE
  // would be taken for one from this call.
  errno = 0;
  const double value = std::strtod(start, &end);
  // strtod leaves `end` at `start` when it finds no number, as with an empty text; "12abc" gives
  // 12.
  if (end == start) {
    throw std::invalid_argument("invalid stod argument");
  }
  if (errno == ERANGE) {
    throw std::out_of_range("stod argument out of range");
  }
  return value;
}

PathFilter::PathFilter() : value(kHostEmptyValue) {}

PathFilter::PathFilter(const MSXMLWrapper::XMLElement& element, const PageObject* pageObject,
                       ObjectPath path)
    : owner(std::make_unique<PageObject>(*pageObject)), value(kHostEmptyValue) {
  const MSXMLWrapper::AttributeMap attributes = element.GetAttributes();
  const Text moniker(MSXMLWrapper::GetAttribute(attributes, "PathFilter"));
  const ObjectPath steps = ExtendPath(moniker, owner.get(), path);
  if (steps.IsEmpty()) {
    return;  // no PathFilter, or one that names no variable: inactive
  }
  AppendPath(path, steps);
  variable = VarDescription(PathMoniker(path), 0);
  // Leaving before FilterValue is called means that a filter without a variable raises no error
  // about its PathFilterValue.
  if (variable.IsEmpty()) {
    return;
  }
  value = FilterValue(MSXMLWrapper::GetAttribute(attributes, "PathFilterValue"));
  text = Text(MSXMLWrapper::GetAttribute(attributes, "FilterText"));
  const std::string filterType = MSXMLWrapper::GetAttribute(attributes, "FilterType");
  type = FilterTypeOf(filterType);
  ReportKeyword("FilterType", filterType,
                {"G", "L", "N", "E", "Greater", "Less", "NotEqual", "Equal"},
                type == Greater    ? "Greater"
                : type == Less     ? "Less"
                : type == NotEqual ? "NotEqual"
                                   : "Equal",
                "only its first letter counts, and only in capitals: G, L, N; any other tests for "
                "equality",
                true);
}

PathFilter::PathFilter(const PathFilter& other)
    : owner(other.owner ? std::make_unique<PageObject>(*other.owner) : nullptr),
      variable(other.variable),
      value(other.value),
      text(other.text),
      type(other.type),
      next(other.next ? std::make_unique<PathFilter>(*other.next) : nullptr) {}

PathFilter& PathFilter::operator=(const PathFilter& other) {
  if (this != &other) {
    // The complete copy comes first: if copying throws, this filter is unchanged, and `other` may
    // even be a link of this filter's own chain, which the last move destroys.
    PathFilter copy(other);
    owner = std::move(copy.owner);
    variable = std::move(copy.variable);
    value = copy.value;
    text = std::move(copy.text);
    type = copy.type;
    next = std::move(copy.next);
  }
  return *this;
}

PathFilter::~PathFilter() {
  // Unlinks the rest of the chain one by one, so a long chain is not destroyed recursively.
  std::unique_ptr<PathFilter> rest = std::move(next);
  while (rest) {
    // The link's `next` is emptied before the link is deleted, so its destructor finds nothing
    // left to unlink.
    rest = std::move(rest->next);
  }
}

void Append(PathFilter& chain, const PathFilter& filter) {
  PathFilter* current = &chain;
  while (current->IsActive() && current->next) {
    current = current->next.get();
  }
  if (!current->IsActive()) {
    *current = filter;  // replaces the inactive filter and whatever followed it
  } else {
    current->next = std::make_unique<PathFilter>(filter);
  }
}

bool Passes(const PathFilter& filter, const VarDescription& variable) {
  if (!filter.owner) {
    return false;
  }
  const Viewable* object = filter.owner->object->AttachedObject(variable);
  if (object == nullptr) {
    return false;
  }
  const VarDescription own = variable.GetVariablePart();
  // The host's empty value switches the filter to comparing texts. Then an empty FilterText lets
  // nothing pass, and neither does Greater or Less.
  if (filter.value == kHostEmptyValue) {
    if (filter.text.IsEmpty()) {
      return false;
    }
    const Text actual = object->TextValue(own);
    switch (filter.type) {
      case Equal:
        return actual == filter.text;
      case NotEqual:
        return actual != filter.text;
      default:
        return false;
    }
  }
  const double actual = object->Value(own);
  switch (filter.type) {
    case Equal:
      return actual == filter.value;
    case NotEqual:
      // A NaN differs from every number: it passes NotEqual and fails the other three tests.
      return std::isnan(actual) || actual != filter.value;
    case Greater:
      return actual > filter.value;
    case Less:
      return actual < filter.value;
  }
  return false;
}

bool ChainPasses(const PathFilter& chain) {
  for (const PathFilter* filter = &chain; filter != nullptr; filter = filter->next.get()) {
    if (filter->IsActive() && !Passes(*filter, filter->variable)) {
      return false;
    }
  }
  return true;
}

bool ChainPassesAt(const PathFilter& chain, std::int32_t i) {
  for (const PathFilter* filter = &chain; filter != nullptr; filter = filter->next.get()) {
    if (!PassesWithOneIndex(*filter, i)) {
      return false;
    }
  }
  return true;
}

// A filter with one dimension looks at `i` alone, so its result is the same for every `j`; one
// with three or more passes untested.
bool ChainPassesAt(const PathFilter& chain, std::int32_t i, std::int32_t j) {
  for (const PathFilter* filter = &chain; filter != nullptr; filter = filter->next.get()) {
    const int dimensions = filter->variable.NFlexDimensions(0);
    if (dimensions < 2) {
      if (!PassesWithOneIndex(*filter, i)) {
        return false;
      }
    } else if (dimensions == 2) {
      VarDescription filled = filter->variable;
      filled.FillRunning({i, j});
      if (!Passes(*filter, filled)) {
        return false;
      }
    }
  }
  return true;
}

// Tells a caller that ChainPasses cannot settle the matter yet, because the result depends on an
// index still to be filled in.
bool HasFlexibleDimension(const PathFilter& chain) {
  for (const PathFilter* filter = &chain; filter != nullptr; filter = filter->next.get()) {
    if (filter->variable.NFlexDimensions(0) > 0) {
      return true;
    }
  }
  return false;
}

}  // namespace OrvexToExcelTransform
