/*
 * Builds a table's data sources from its template element and decides whether the table is shown.
 * The constructor reads the attributes, then walks the children, where each SUBTABLE recurses with
 * its own object path and filter chain, and last searches for the table's own unique tag. Sources
 * made from child elements are kept only if they have monikers; each tagged variable found adds
 * one without that test. The table owns its sources and deletes them.
 */
#include "layout/TableNode.h"

#include "xml/TemplateProblems.h"

#include <algorithm>
#include <memory>

#include "binding/FittedToCount.h"
#include "binding/TableData.h"
#include "binding/TableDataGroup.h"
#include "host/MessageInfo.h"
#include "xml/TemplateKeywords.h"

namespace OrvexToExcelTransform {

namespace {

// One of the four words, compared with the whole upper-cased value; anything else keeps `mode`.
const char* HeaderModeWord(HeaderMode mode) {
  switch (mode) {
    case HeaderMode::NONE:
      return "NONE";
    case HeaderMode::ROW:
      return "ROW";
    case HeaderMode::COLUMN:
      return "COLUMN";
    case HeaderMode::BOTH:
      return "BOTH";
  }
  return "";
}

// The whole upper-cased word must match: "both" gives BOTH, while "ROWS" or an empty value leaves
// the mode the caller passed in.
void ReadHeaderMode(const char* attribute, const std::string& value, HeaderMode& mode) {
  const std::string word = UpperCase(value);
  if (word == "NONE") {
    mode = HeaderMode::NONE;
  } else if (word == "ROW") {
    mode = HeaderMode::ROW;
  } else if (word == "COLUMN") {
    mode = HeaderMode::COLUMN;
  } else if (word == "BOTH") {
    mode = HeaderMode::BOTH;
  }
  // Comes after the choice, so that the report names the mode in force, also when the word was not
  // recognised.
  ReportKeyword(attribute, value, {"NONE", "ROW", "COLUMN", "BOTH"}, HeaderModeWord(mode),
                "any other word keeps the default");
}

}  // namespace

// The attributes of a TABLE and of a SUBTABLE: the sub-object and the filters of a level.
#define TELM_LEVEL_ATTRIBUTES \
  "SubObject", "PathFilter", "PathFilterValue", "FilterText", "FilterType"

TableNode::TableNode(const MSXMLWrapper::XMLElement& element, PageObject* owner)
    : ExcelElementBase(element, owner) {
  const ElementReading reading(
      element, {"Header", "Units", "Orientation", "OneColumn", "Title", "LabelMoniker", "UniqueTag",
                "Location", "Spacing", "VerticalSpacing", "HorizontalSpacing", "DisplayVariable",
                "DisplayValue", TELM_LEVEL_ATTRIBUTES});
  try {
    ParseAttributes(element.GetAttributes());
    ParseChildren(element, owner, ObjectPath(), PathFilter());
    // Needs the tag and label moniker that ParseAttributes stored. The empty path makes the search
    // start at the page's object even if the table has a SubObject, and its results follow the
    // children's sources.
    AddUniqueTagSources(uniqueTag, labelMoniker, owner, ObjectPath());
    dataSources = FittedToCount(std::move(dataSources));  // kept as long as the page
    if (dataSources.IsEmpty()) {
      TemplateProblem problem;
      problem.kind = TemplateProblemKind::kLeftOut;
      problem.value = title.Str();
      ReportTemplateProblem(std::move(problem));
    }
  } catch (...) {
    // The destructor does not run for an object whose constructor throws, so the sources gathered
    // so far are deleted here.
    for (TableDataBase* source : dataSources) {
      delete source;
    }
    throw;
  }
}

TableNode::~TableNode() {
  for (TableDataBase*& source : dataSources) {
    delete source;
    source = nullptr;
  }
  dataSources.RemoveAll();
}

void TableNode::ParseAttributes(const MSXMLWrapper::AttributeMap& attributes) {
  ReadHeaderMode("Header", MSXMLWrapper::GetAttribute(attributes, "Header"), header);
  ReadHeaderMode("Units", MSXMLWrapper::GetAttribute(attributes, "Units"), units);
  const std::string orientation = UpperCaseAttribute(attributes, "Orientation");
  if (orientation.starts_with("HOR")) {
    verticalOrientation = false;
  } else if (orientation.starts_with("VER")) {
    verticalOrientation = true;
  }
  ReportKeyword("Orientation", MSXMLWrapper::GetAttribute(attributes, "Orientation"),
                {"Horizontal", "Vertical"}, verticalOrientation ? "Vertical" : "Horizontal",
                "only its first three letters count: HOR or VER, any other keeps the default");
  const std::string oneColumnText = UpperCaseAttribute(attributes, "OneColumn");
  if (oneColumnText.starts_with('T')) {
    oneColumn = true;
  } else if (oneColumnText.starts_with('F')) {
    oneColumn = false;
  }
  ReportKeyword("OneColumn", MSXMLWrapper::GetAttribute(attributes, "OneColumn"), {"True", "False"},
                oneColumn ? "True" : "False",
                "only its first letter counts: T or F, any other keeps the default, False");
  title = Text(MSXMLWrapper::GetAttribute(attributes, "Title"));
  labelMoniker = Text(MSXMLWrapper::GetAttribute(attributes, "LabelMoniker"));
  // The variable is looked up only while problems are watched; the moniker is kept whether or not
  // it names one.
  if (TemplateProblemsWatched() && !labelMoniker.IsEmpty() &&
      !NamesAVariable(Owner()->object, VarDescription(labelMoniker, 0))) {
    ReportUnboundMoniker("LabelMoniker", labelMoniker.Str());
  }
  uniqueTag = Text(MSXMLWrapper::GetAttribute(attributes, "UniqueTag"));
  ExcelElementBase::ParseAttributes(attributes);
}

// Path and chain are taken by value, so what a level appends reaches its own children and deeper
// levels, not its siblings. With SubObject A on the table and B on a SUBTABLE, a DATA inside the
// SUBTABLE gets the steps of A and B, and a DATA after it only those of A.
void TableNode::ParseChildren(const MSXMLWrapper::XMLElement& element, PageObject* pageObject,
                              ObjectPath path, PathFilter chain) {
  const MSXMLWrapper::AttributeMap attributes = element.GetAttributes();
  const Text subObject(MSXMLWrapper::GetAttribute(attributes, "SubObject"));
  const ObjectPath steps = ExtendPath(subObject, pageObject, path);
  AppendPath(path, steps);
  // The filter is built from the path that already includes this level's SubObject, so it must
  // come after AppendPath.
  Append(chain, PathFilter(element, pageObject, path));

  const MSXMLWrapper::NodeList nodes = element.GetChildNodes();
  const long count = nodes.Length();
  for (long i = 0; i < count; ++i) {
    const MSXMLWrapper::XMLElement child(nodes.Item(i));
    const std::string name = child.GetUpperName();
    if (name == "DATA" || name == "RAWMONIKER") {
      KeepIfBound(std::make_unique<TableData>(child, pageObject, path, chain));
    } else if (name == "SUBTABLE") {
      const ElementReading level(child, {TELM_LEVEL_ATTRIBUTES});
      ParseChildren(child, pageObject, path, chain);
    } else if (name == "UNIQUETAG") {
      const ElementReading tag(child, {"RowLabelMoniker"});
      const Text rowLabelMoniker(
          MSXMLWrapper::GetAttribute(child.GetAttributes(), "RowLabelMoniker"));
      AddUniqueTagSources(Text(child.GetText()), rowLabelMoniker, pageObject, path);
    } else if (name == "DATAGROUP") {
      KeepIfBound(std::make_unique<TableDataGroup>(child, pageObject, path, chain));
    } else if (child.GetName() != "Message") {
      // Message children are passed over silently, since the page reads messages at any depth.
      // That name is compared as written, the others in upper case.
      ReportUnknownElement(child);
    }
  }
}

void TableNode::KeepIfBound(std::unique_ptr<TableDataBase> source) {
  // Kept as built: a copy would cost each source its arrays twice over.
  if (source->HasMonikers()) {
    // Released only after Append succeeds: if it throws, the unique_ptr still deletes the source.
    dataSources.Append(source.get());
    source.release();
  }
}

// Adds one source per variable tagged with `tag`, searching from the page's object or, with a
// path, from the object attached there. An empty tag or a path that leads to no object adds
// nothing and reports nothing.
void TableNode::AddUniqueTagSources(const Text& tag, const Text& lineLabelMoniker,
                                    PageObject* pageObject, ObjectPath path) {
  if (tag.IsEmpty()) {
    return;
  }
  Viewable* object = pageObject->object;
  if (!path.IsEmpty()) {
    object = object->AttachedObject(VarDescription(AttachedForm(PathMoniker(path)), 0));
    if (object == nullptr) {
      return;
    }
  }
  MatrixInfoMessage search(tag, 0);
  while (object->GenMessage(search) && search.result != nullptr) {
    const std::unique_ptr<TagSearchResult> found(search.result);
    // Cleared because `found` now owns the result, and so that the loop ends when the next request
    // leaves no new one.
    search.result = nullptr;
    dataSources.Append(new TableData(*found, lineLabelMoniker, pageObject, path));
    ++search.index;
  }
  // The index rises once per source added, so zero here means that the first request already found
  // nothing.
  if (search.index == 0) {
    TemplateProblem problem;
    problem.kind = TemplateProblemKind::kTagNotFound;
    problem.value = tag.Str();
    ReportTemplateProblem(std::move(problem));
  }
}

// One source that is not unknown is enough to pass the table's own tests; the display condition in
// the base class then decides.
bool TableNode::IsDisplayed() const {
  if (dataSources.IsEmpty()) {
    return false;
  }
  if (std::all_of(dataSources.begin(), dataSources.end(),
                  [](const TableDataBase* source) { return source->IsUnknown(); })) {
    return false;
  }
  return ExcelElementBase::IsDisplayed();
}

}  // namespace OrvexToExcelTransform
