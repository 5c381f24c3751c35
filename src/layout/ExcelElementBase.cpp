/*
 * Reads the attributes that place and show a template element, then answers from them where the
 * element starts and whether it appears. The constructor does the reading; Place works from the
 * rectangle of the element before, and IsDisplayed compares a variable of the owner's object with
 * the wanted value. While template problems are watched, reading also reports a display variable
 * that the object's type lacks.
 */
#include "layout/ExcelElementBase.h"

#include "xml/TemplateProblems.h"

#include <cctype>
#include <limits>

#include "host/ObjectTypeInfo.h"
#include "layout/TemplateNumbers.h"

namespace OrvexToExcelTransform {

namespace {

// An attribute that is present changes the field; an absent one leaves it.
void ReadSpacing(const MSXMLWrapper::AttributeMap& attributes, const char* name,
                 std::int32_t& field) {
  const std::string text = MSXMLWrapper::GetAttribute(attributes, name);
  if (!text.empty()) {
    field = ReadTemplateNumber(name, text);
  }
}

}  // namespace

ExcelElementBase::ExcelElementBase(const MSXMLWrapper::XMLElement& element, PageObject* owner)
    : owner_(owner),
      line_(element.Line()),
      displayValue_(std::numeric_limits<double>::quiet_NaN()) {
  // The base's own reading; a derived element reads its attributes again in its constructor.
  const ElementReading reading(element);
  // An override in a derived class cannot run yet at this point, so the base's version is named
  // outright.
  ExcelElementBase::ParseAttributes(element.GetAttributes());
}

void ExcelElementBase::ParseAttributes(const MSXMLWrapper::AttributeMap& attributes) {
  ReadSpacing(attributes, "Spacing", spacing_);
  ReadSpacing(attributes, "VerticalSpacing", verticalSpacing_);
  ReadSpacing(attributes, "HorizontalSpacing", horizontalSpacing_);
  const std::string location = MSXMLWrapper::GetAttribute(attributes, "Location");
  if (!location.empty()) {
    // The cast to unsigned char matters: toupper is undefined for negative values, which a
    // non-ASCII letter can have as a plain char.
    const char first = static_cast<char>(std::toupper(static_cast<unsigned char>(location[0])));
    if (first == 'S') {
      placeBeside_ = true;
    } else if (first == 'B') {
      placeBeside_ = false;
    }
    ReportKeyword("Location", location, {"Below", "Side"}, placeBeside_ ? "Side" : "Below",
                  "only its first letter counts: S for Side, B for Below, any other keeps the "
                  "default, Below");
  }
  // Unlike the spacings, these two are reset at each reading: an absent DisplayVariable becomes
  // empty and an absent DisplayValue becomes NaN.
  displayVariable_ = Text(MSXMLWrapper::GetAttribute(attributes, "DisplayVariable"));
  const std::string value = MSXMLWrapper::GetAttribute(attributes, "DisplayValue");
  displayValue_ = value.empty() ? std::numeric_limits<double>::quiet_NaN()
                                : double(ReadTemplateNumber("DisplayValue", value));
  if (TemplateProblemsWatched() && !displayVariable_.IsEmpty()) {
    ReportUnknownDisplayVariable();
  }
}

// Called during construction, so the owner's object must already be set. Names passed on the way
// are gathered to suggest the nearest ones if none matches.
void ExcelElementBase::ReportUnknownDisplayVariable() const {
  const ObjectTypeInfo* type = owner_->object->TypeInfo();
  std::vector<std::string> names;
  VariableNameIterator variables(type->GetVariables());
  for (const VariableNameInfo* variable = variables.Next(); variable != nullptr;
       variable = variables.Next()) {
    if (variable->Name() == displayVariable_) {
      return;
    }
    names.push_back(variable->Name().Str());
  }
  TemplateProblem problem;
  // IsDisplayed returns false for a name it cannot find, hence this kind.
  problem.kind = TemplateProblemKind::kNeverShown;
  problem.attribute = "DisplayVariable";
  problem.value = displayVariable_.Str();
  problem.typeName = type->Name().Str();
  problem.nearest = NearestNames(problem.value, names);
  ReportTemplateProblem(std::move(problem));
}

PlacementRect ExcelElementBase::Place(const PlacementRect& previous) const {
  // The first element takes the given position as it is, ignoring its own spacings. The flag is
  // cleared in the result, so that an element placed after it is spaced normally.
  if (previous.startHere) {
    return {previous.top, previous.left, previous.bottom, previous.right, false};
  }
  PlacementRect start;
  // spacing_ acts only in the direction of placement, rightwards from the previous right edge or
  // downwards from the previous bottom, while the vertical and horizontal spacings apply in both
  // cases. Only top and left are set here.
  if (placeBeside_) {
    start.top = SheetAdd(previous.top, verticalSpacing_);
    start.left = SheetAdd(SheetAdd(previous.right, spacing_), horizontalSpacing_);
  } else {
    start.top = SheetAdd(SheetAdd(previous.bottom, spacing_), verticalSpacing_);
    start.left = SheetAdd(previous.left, horizontalSpacing_);
  }
  return start;
}

// An element without a display variable is shown unconditionally. Otherwise the value must equal
// displayValue_ exactly, with no tolerance, and it is read anew at each call.
bool ExcelElementBase::IsDisplayed() const {
  if (displayVariable_.IsEmpty()) {
    return true;
  }
  const Viewable* object = owner_->object;
  VariableNameIterator variables(object->TypeInfo()->GetVariables());
  for (const VariableNameInfo* variable = variables.Next(); variable != nullptr;
       variable = variables.Next()) {
    if (variable->Name() == displayVariable_) {
      // NaN equals nothing: without a usable DisplayValue the element is never shown.
      return object->Value(variable->Description()) == displayValue_;
    }
  }
  return false;
}

}  // namespace OrvexToExcelTransform
