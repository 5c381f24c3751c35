/*
 * Holds what a table's data sources have in common: their own copy of the page object, the label
 * settings and the line labels. The constructors here leave the line labels empty; BuildLineLabels
 * has to run once the derived object's own state is ready, and GetLineLabel then reads the result.
 * A fixed Label text wins over the moniker, whose text is read by TextThrough on the object it
 * leads to.
 */
#include "binding/TableDataBase.h"

#include "xml/TemplateProblems.h"

#include "host/Viewable.h"

namespace OrvexToExcelTransform {

// "Name" is accepted without asking GetVarInfo, but in both cases the path must lead to an object.
// The object itself must not be null.
bool NamesAVariable(const Viewable* object, const VarDescription& moniker) {
  const Viewable* target = object->AttachedObject(moniker);
  return target != nullptr &&
         (moniker.VariableIs("Name") || object->GetVarInfo(moniker) != nullptr);
}

TableDataBase::TableDataBase(const MSXMLWrapper::XMLElement& element, const PageObject* pageObject)
    : owner(std::make_unique<PageObject>(*pageObject)) {
  const MSXMLWrapper::AttributeMap attributes = element.GetAttributes();
  label = Text(MSXMLWrapper::GetAttribute(attributes, "Label"));
  labelMoniker = SharedVarDescription(Text(MSXMLWrapper::GetAttribute(attributes, "LabelMoniker")));
  if (TemplateProblemsWatched() && !labelMoniker.IsEmpty() &&
      !NamesAVariable(owner->object, labelMoniker.Get())) {
    const ElementReading reading(element);
    ReportUnboundMoniker("LabelMoniker", MSXMLWrapper::GetAttribute(attributes, "LabelMoniker"));
  }
}

TableDataBase::TableDataBase(Text labelText, VarDescription labelVariable,
                             const PageObject* pageObject)
    : owner(std::make_unique<PageObject>(*pageObject)),
      label(std::move(labelText)),
      labelMoniker(std::move(labelVariable)) {}

// The page object is copied too, so that each source owns its own and either one can go first.
TableDataBase::TableDataBase(const TableDataBase& other)
    : lineLabels(other.lineLabels),
      owner(std::make_unique<PageObject>(*other.owner)),
      label(other.label),
      labelMoniker(other.labelMoniker) {}

TableDataBase::~TableDataBase() = default;

Text TableDataBase::GetLineLabel(int i) const {
  return i >= 0 && i < lineLabels.Count() ? lineLabels[i] : Text();
}

Text TableDataBase::TextThrough(const VarDescription& description) const {
  const Viewable* object = owner->object->AttachedObject(description);
  return object == nullptr ? Text() : object->TextValue(description.GetVariablePart());
}

void TableDataBase::BuildLineLabels() {
  BuildLineLabelsAt(VarDescription::kRunning);
}

void TableDataBase::BuildLineLabelsAt(std::int32_t only) {
  const auto kept = [only](std::int32_t index) {
    return only == VarDescription::kRunning || index == only;
  };
  lineLabels.RemoveAll();
  if (!label.IsEmpty()) {
    lineLabels.Append(label);
    return;
  }
  const VarDescription& moniker = labelMoniker.Get();
  if (moniker.IsEmpty()) {
    return;
  }
  // Only a moniker with flexible dimensions needs their ranges.
  const HVector<IndexRange> ranges =
      moniker.NFlexDimensions(0) == 0 ? HVector<IndexRange>()
                                      : GetPathDimensions(moniker, owner->object, kAllDimensions);
  switch (moniker.NFlexDimensions(0)) {
    case 0:
      // Without flexible dimensions an empty text adds no label at all. The loops below do append
      // empty texts, which keeps the labels in step with the indices: a range 2..4 gives three
      // labels, with label 0 for index 2.
      if (Text text = TextThrough(moniker); !text.IsEmpty()) {
        lineLabels.Append(text);
      }
      break;
    case 1:
      for (std::int32_t i = ranges.IsEmpty() ? 0 : ranges[0].first;
           !ranges.IsEmpty() && i <= ranges[0].last; ++i) {
        if (kept(i)) {
          VarDescription filled = moniker;
          filled.FillRunning({i});
          lineLabels.Append(TextThrough(filled));
        }
      }
      break;
    case 2:
      // One label per index of the second dimension, at the first index of the first.
      for (std::int32_t j = ranges.Count() < 2 ? 0 : ranges[1].first;
           ranges.Count() >= 2 && j <= ranges[1].last; ++j) {
        if (kept(j)) {
          VarDescription filled = moniker;
          // With ranges 1..3 and 5..6 this reads {1,5} and {1,6}; with `only` at 6, just {1,6}.
          filled.FillRunning({ranges[0].first, j});
          lineLabels.Append(TextThrough(filled));
        }
      }
      break;
    default:
      break;
  }
}

}  // namespace OrvexToExcelTransform
