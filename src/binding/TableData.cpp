/*
 * Turns a template element, a tag search result or a label moniker into the cells and labels a
 * table shows. The constructors that read such input settle the path, the variable and the label
 * sources, then end with Rebuild, which reads the label texts and records the indexes that pass
 * the filters. What is kept is indexes, not cells: MonikerAt turns a line and a position back into
 * a moniker, and MakeCell asks the host about it each time cells are wanted. Rebuild must
 * therefore run after a change to variable, filters or label sources, or the stored indexes and
 * labels no longer fit them.
 */
#include "binding/TableData.h"

#include "xml/TemplateProblems.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>

#include "binding/FittedToCount.h"
#include "host/Viewable.h"
#include "xml/TemplateKeywords.h"

namespace OrvexToExcelTransform {

namespace {

// Rebuild stores this in a source whose variable is empty, and IsUnknown recognises it by
// comparison, so both must use the same text.
const char* const kUnknownVariable = ":Unknown.0";

// A lone ":" is a separator with no variable behind it, so it counts as no moniker, just as the
// empty text does.
bool IsMoniker(const Text& moniker) {
  return !moniker.IsEmpty() && moniker != ":";
}

// The part of `range` that cells are made for along dimension `dimension` of
// `variable`: all of it while the dimension runs; a fixed index alone, or
// nothing when the index is beyond what the object holds.
IndexRange CellRange(const VarDescription& variable, int dimension, const IndexRange& range) {
  // With a range of 0 to 4, a fixed index 2 gives 2 to 2, and a fixed index 7 gives the default
  // IndexRange, for which no cell is made.
  const std::int32_t fixed = variable.DimensionIndex(dimension);
  if (fixed == VarDescription::kRunning) {
    return range;
  }
  return fixed >= range.first && fixed <= range.last ? IndexRange{fixed, fixed} : IndexRange{};
}

// The cell of `variable` at index i of its first dimension and j of its
// second: each running dimension takes its own index, a fixed one keeps its.
VarDescription CellAt(const VarDescription& variable, std::int32_t i, std::int32_t j = 0) {
  VarDescription filled = variable;
  if (variable.DimensionIndex(0) == VarDescription::kRunning) {
    filled.FillRunning({i, j});
  } else {
    filled.FillRunning({j});
  }
  return filled;
}

// The index a fixed dimension of `variable` keeps along its lines (the
// second dimension of two, the only one of one), kRunning when they run.
std::int32_t FixedLineIndex(const VarDescription& variable) {
  // For a variable that runs first and is fixed at 3 second, this gives 3. BuildLineLabelsAt then
  // keeps the label of index 3, which matches the single line ExpandMonikers makes.
  const int dimensions = variable.NFlexDimensions(0);
  return dimensions == 0 ? VarDescription::kRunning : variable.DimensionIndex(dimensions - 1);
}

// The type a path ends at, as ExtendPath chooses its starting type.
const ObjectTypeInfo* EndType(const ObjectPath& path, const PageObject& pageObject) {
  // Both an empty path and a last step that tells no attachment type leave UnknownObject here, and
  // both fall back to the type of the page's object.
  const ObjectTypeInfo* type = UnknownObject;
  if (!path.IsEmpty()) {
    type = path.Last()->Description().GetVariablePart().GetLastAttachmentType();
  }
  return type == UnknownObject ? pageObject.object->TypeInfo() : type;
}

// A chain whose every filter passes whatever it is asked, as the inactive filter does.
bool TestsNothing(const PathFilter& chain) {
  // An inactive filter over a flexible dimension still counts as testing, because the element
  // constructor asks the kept chain HasFlexibleDimension. Dropping such a filter would change that
  // answer.
  for (const PathFilter* filter = &chain; filter != nullptr; filter = filter->next.get()) {
    if (filter->IsActive() || filter->variable.NFlexDimensions(0) > 0) {
      return false;
    }
  }
  return true;
}

// Gives Filters a lasting object to refer to when no chain is kept, one for all sources instead of
// one in each.
const PathFilter& InactiveFilter() {
  static const PathFilter inactive;
  return inactive;
}

}  // namespace

// The order matters: the filters are kept first because the DATA branch asks them, the path is
// complete before label sources are derived from it, and Rebuild comes last because it reads all
// of these.
TableData::TableData(const MSXMLWrapper::XMLElement& element, const PageObject* pageObject,
                     ObjectPath parentPath, const PathFilter& chain)
    : TableDataBase(element, pageObject), path(parentPath) {
  const ElementReading reading(
      element,
      {"UseParentObjectName", "ViewOnly", "RowMonikerLabel", "IsVarNameDescriptive", "VarLabel",
       "Label", "LabelMoniker", "PathFilter", "PathFilterValue", "FilterText", "FilterType"});
  // The levels above come first in the chain and the element's own filter is appended to a copy,
  // so the caller's chain stays as it was for sibling elements.
  PathFilter levels(chain);
  Append(levels, PathFilter(element, owner.get(), ObjectPath()));
  KeepFilters(levels);
  const MSXMLWrapper::AttributeMap attributes = element.GetAttributes();
  ReadYesNo(attributes, "UseParentObjectName", useParentObjectName);
  ReadYesNo(attributes, "ViewOnly", viewOnly);
  const Text rowLabel(MSXMLWrapper::GetAttribute(attributes, "RowMonikerLabel"));
  if (!rowLabel.IsEmpty()) {
    // The path still holds just the parent's steps here, so RowMonikerLabel is read relative to
    // the level above and not to the element's own variable. Setting it now also keeps derived
    // sources out of that slot.
    rowLabelMoniker = SharedVarDescription(JoinMoniker(PathMoniker(path), rowLabel));
    if (TemplateProblemsWatched() && !NamesAVariable(owner->object, rowLabelMoniker.Get())) {
      ReportUnboundMoniker("RowMonikerLabel", rowLabel.Str());
    }
  }
  if (element.GetUpperName() == "DATA") {
    dataText = Text(element.GetText());
    varLabel = dataText;
    // A chain over a flexible dimension can pass at one index and fail at another, so the variable
    // is bound and ExpandMonikers decides index by index. When a chain without one fails, the
    // variable stays empty and Rebuild makes no cells.
    if (HasFlexibleDimension(Filters()) || ChainPasses(Filters())) {
      // Extending our own copy: a path that leads nowhere starts again at the page's object.
      const ObjectPath steps = ExtendPath(dataText, owner.get(), path);
      AppendPath(path, steps);
      variable = VarDescription(PathMoniker(path), 0);
    }
  } else {
    // The text is taken as a full moniker from the page's object and is not joined to the parent
    // path. dataText stays empty on this branch, and so does varLabel unless a VarLabel attribute
    // gives one.
    variable = VarDescription(Text(element.GetText()), 0);
    if (const VariableNameInfo* step = owner->object->GetVarInfo(variable)) {
      path.Append(step);
    } else if (TemplateProblemsWatched()) {
      ReportUnboundMoniker(nullptr, element.GetText());
    }
  }
  // Sources named by the steps' label variables go before the plain data text, and that goes
  // before the names of parent objects. Once label holds the data text, DeriveParentNameLabels can
  // fill just the position label slot.
  if (!path.IsEmpty() && !DeriveLabelMonikers()) {
    if (HasNoLabel() && path.Last()->Description().NFlexDimensions(0) == 0) {
      label = dataText;
    }
    DeriveParentNameLabels();
  }
  ReadViewAttributes(attributes);
  if (TemplateProblemsWatched()) {
    ReportIndexesBeyondTheData();
  }
  path = FittedToCount(std::move(path));
  Rebuild();
}

// The chain is copied once into a shared constant object, so clones of this source add a pointer
// and not another chain.
void TableData::KeepFilters(const PathFilter& chain) {
  filters = TestsNothing(chain) ? nullptr : std::make_shared<const PathFilter>(chain);
}

const PathFilter& TableData::Filters() const {
  return filters ? *filters : InactiveFilter();
}

void TableData::ReportIndexesBeyondTheData() const {
  const int dimensions = variable.NFlexDimensions(0);
  if (dimensions == 0) {
    return;
  }
  // The host may report fewer ranges than the variable has dimensions, so the loop below stops at
  // the smaller count.
  const HVector<IndexRange> ranges = GetPathDimensions(variable, owner->object, kAllDimensions);
  for (int d = 0; d < dimensions && d < ranges.Count(); ++d) {
    const std::int32_t fixed = variable.DimensionIndex(d);
    if (fixed == VarDescription::kRunning ||
        (fixed >= ranges[d].first && fixed <= ranges[d].last)) {
      continue;
    }
    TemplateProblem problem;
    problem.kind = TemplateProblemKind::kIndexBeyond;
    problem.value = std::to_string(fixed);
    problem.text = variable.GetMoniker().Str();
    // A fixed index 7 on a dimension of 0 to 4 is reported with value "7" and readAs "0 to 4"; a
    // dimension that holds nothing is reported as "none".
    problem.readAs = ranges[d].Count() > 0
                         ? std::to_string(ranges[d].first) + " to " + std::to_string(ranges[d].last)
                         : std::string("none");
    ReportTemplateProblem(std::move(problem));
  }
}

// An explicit VarLabel is read last and so wins over IsVarNameDescriptive. With neither attribute,
// varLabel keeps what the constructor put there.
void TableData::ReadViewAttributes(const MSXMLWrapper::AttributeMap& attributes) {
  const std::string descriptive = UpperCaseAttribute(attributes, "IsVarNameDescriptive");
  if (descriptive == "YES") {
    varLabel = dataText;
  } else if (descriptive == "NO") {
    varLabel = Text();
  }
  const Text explicitLabel(MSXMLWrapper::GetAttribute(attributes, "VarLabel"));
  if (!explicitLabel.IsEmpty()) {
    varLabel = explicitLabel;
  }
}

// No filter is set here, so Filters gives the inactive one and each index within the data gets a
// cell.
TableData::TableData(const TagSearchResult& result, const Text& lineLabelMoniker,
                     const PageObject* pageObject, ObjectPath parentPath)
    : TableDataBase(result.label, result.labelVariable, pageObject),
      variable(result.variable),
      rowLabelMoniker(lineLabelMoniker),
      viewOnly(result.viewOnly) {
  if (!variable.IsEmpty()) {
    // The search result is relative to the end of the parent path, so it is compared with that
    // type's variables before the prefix is joined below. After the join it would be relative to
    // the page's object and no longer fit these descriptions.
    VariableNameIterator candidates(EndType(parentPath, *owner)->GetVariables());
    for (const VariableNameInfo* candidate = candidates.Next(); candidate != nullptr;
         candidate = candidates.Next()) {
      if (candidate->Description().IsEqual(variable)) {
        dataText = candidate->Name();
        break;
      }
    }
    varLabel = dataText;
    const Text prefix = PathMoniker(parentPath);
    variable = VarDescription(JoinMoniker(prefix, variable.GetMoniker()), 0);
    if (!labelMoniker.IsEmpty()) {
      labelMoniker =
          SharedVarDescription(JoinMoniker(prefix, labelMoniker.Get().GetFilledMoniker(false)));
    }
  } else {
    variable = VarDescription("Unknown.0", 0);
  }
  // The path is taken over only when the host knows the variable. Otherwise it stays empty,
  // MakeCell treats the kind as VK_Number, and no possible values are listed.
  if (const VariableNameInfo* step = owner->object->GetVarInfo(variable)) {
    path = parentPath;
    path.Append(step);
  }
  path = FittedToCount(std::move(path));
  Rebuild();
}

// Serves sources that exist for their labels: while the variable is empty, Rebuild reads the line
// labels but does not call ExpandMonikers, so there are no cells.
TableData::TableData(const Text& labelText, const Text& labelMonikerText,
                     const PageObject* pageObject)
    : TableDataBase(labelText, VarDescription(labelMonikerText, 0), pageObject),
      variable(TheEmptyText, 0) {
  if (const VariableNameInfo* step = owner->object->GetVarInfo(variable)) {
    path.Append(step);
  }
  path = FittedToCount(std::move(path));
  Rebuild();
}

// Copies the indexes and labels as they were built, so a clone needs no Rebuild and asks the host
// for no texts.
TableData::TableData(const TableData& other) = default;

TableData::~TableData() = default;

TableDataBase* TableData::Clone() const {
  return new TableData(*this);
}

// A Label text fills the line label slot as much as a moniker does. With a Label and no
// RowMonikerLabel, the first description offered becomes the position labels' source and the
// second is refused.
bool TableData::TakeLabelSource(const VarDescription& description) {
  if (HasNoLabel()) {
    labelMoniker = SharedVarDescription(description);
  } else if (rowLabelMoniker.IsEmpty()) {
    rowLabelMoniker = SharedVarDescription(description);
  } else {
    return false;
  }
  return true;
}

// Walks from the last step back to the first, so the sources nearest the variable win. True means
// that a further candidate was refused. When the candidates just fill the slots the result is
// false, and the later derivation then runs but finds no slot to take.
bool TableData::DeriveLabelMonikers() {
  for (int end = path.Count() - 1; end >= 0; --end) {
    const VariableNameInfo* step = path[end];
    // The moniker of the steps before this one, made only for a step with
    // label variables: the first two found end the search, so a long path
    // makes at most three.
    Text prefix;
    bool prefixMade = false;
    for (int k = VariableNameInfo::kLabelVariableCount - 1; k >= 0; --k) {
      const VarDescription& labelVariable = step->LabelVariable(k);
      if (labelVariable.IsEmpty()) {
        continue;
      }
      if (!prefixMade) {
        prefix = PathMoniker(path, end);
        prefixMade = true;
      }
      const VarDescription joined(JoinMoniker(prefix, labelVariable.GetMoniker()), 0);
      if (!joined.IsEmpty() && !TakeLabelSource(joined)) {
        return true;  // both label sources are set
      }
    }
  }
  return false;
}

// Gives the index of the first step that reaches no object, or the full step count when no limit
// is known. In a path of four steps where the third reaches nothing, the result is 2, and
// DeriveParentNameLabels starts with the object behind the first two steps.
int TableData::StepsToLastObject() const {
  const Viewable* object = owner->object;
  for (int k = 0; k < path.Count(); ++k) {
    const VarDescription& step = path[k]->Description();
    if (!step.ObjectPath().empty() || step.NFlexDimensions(0) > 0) {
      return path.Count();  // not an attachment by its name alone: the host decides
    }
    object = object->AttachedObject(VarDescription(AttachedForm(step.GetMoniker()), 0));
    if (object == nullptr) {
      return k;
    }
  }
  return path.Count();
}

// Tries the object that holds the variable first, then its parents one step at a time. It stops
// before an end of 0, so the page's own object is not used as a label.
void TableData::DeriveParentNameLabels() {
  if (!useParentObjectName) {
    return;
  }
  // The parts of the path beyond the last object it reaches lead to no object, so to no name.
  for (int end = std::min(path.Count() - 1, StepsToLastObject()); end > 0; --end) {
    // The name must read as some text before it may take a slot; otherwise an unnamed object would
    // block a named one further up.
    const VarDescription name(AttachedForm(PathMoniker(path, end)) + ":Name", 0);
    if (HasText(name) && !name.IsEmpty() && !TakeLabelSource(name)) {
      return;
    }
  }
}

// One non-empty text along a running dimension is enough. Two or more dimensions give false, in
// line with BuildPositionLabels, which makes no labels for them either.
bool TableData::HasText(const VarDescription& description) const {
  if (description.IsEmpty()) {
    return false;
  }
  switch (description.NFlexDimensions(0)) {
    case 0:
      return !TextThrough(description).IsEmpty();
    case 1: {
      const HVector<IndexRange> ranges =
          GetPathDimensions(description, owner->object, kAllDimensions);
      // The emptiness tests in the start and in the condition keep ranges[0] from being read when
      // the host reports no range.
      for (std::int32_t i = ranges.IsEmpty() ? 0 : ranges[0].first;
           !ranges.IsEmpty() && i <= ranges[0].last; ++i) {
        VarDescription filled = description;
        filled.FillRunning({i});
        if (!TextThrough(filled).IsEmpty()) {
          return true;
        }
      }
      return false;
    }
    default:
      return false;
  }
}

// Line labels are read while the variable is still as bound, and the trimming of labels comes
// after ExpandMonikers because it compares them with the number of lines.
void TableData::Rebuild() {
  BuildPositionLabels();
  BuildLineLabelsAt(FixedLineIndex(variable));
  if (variable.IsEmpty()) {
    variable = VarDescription(kUnknownVariable, 0);
  } else {
    ExpandMonikers();
    // Drops empty labels at the end that have no line. With three lines and the labels "A", "B",
    // "", "", one is removed and three remain; an empty label that belongs to a line stays, to
    // keep later ones in place.
    while (lineLabels.Count() > cellIndexes.Count() && !lineLabels.IsEmpty() &&
           lineLabels.Last().IsEmpty()) {
      lineLabels.RemoveLast();
    }
  }
  // Kept as long as the page: without the room they grew while being built.
  positionLabels = FittedToCount(std::move(positionLabels));
  lineLabels = FittedToCount(std::move(lineLabels));
}

void TableData::BuildPositionLabels() {
  positionLabels.RemoveAll();
  const VarDescription& moniker = rowLabelMoniker.Get();
  if (moniker.IsEmpty()) {
    return;
  }
  switch (moniker.NFlexDimensions(0)) {
    case 0:
      if (ChainPasses(Filters())) {
        // A single empty text is left out, so GetFlatLabels sees no position labels at all. In the
        // running case below empty texts are kept, since dropping one would shift the labels after
        // it against their cells.
        if (Text text = TextThrough(moniker); !text.IsEmpty()) {
          positionLabels.Append(text);
        }
      }
      break;
    case 1: {
      const HVector<IndexRange> ranges = GetPathDimensions(moniker, owner->object, kAllDimensions);
      // Positions run along the variable's first dimension: a fixed index there leaves one.
      const std::int32_t fixed =
          variable.NFlexDimensions(0) == 0 ? VarDescription::kRunning : variable.DimensionIndex(0);
      for (std::int32_t i = ranges.IsEmpty() ? 0 : ranges[0].first;
           !ranges.IsEmpty() && i <= ranges[0].last; ++i) {
        // Uses the same tests as the one-dimension case of ExpandMonikers, so labels and cells
        // stay in step: if the filters reject index 2 of 0 to 4, both keep 0, 1, 3 and 4.
        if ((fixed == VarDescription::kRunning || i == fixed) && ChainPassesAt(Filters(), i)) {
          VarDescription filled = moniker;
          filled.FillRunning({i});
          positionLabels.Append(TextThrough(filled));
        }
      }
      break;
    }
    default:
      break;
  }
}

// Starts from nothing, so it can run again. Whatever the host reports, the cases that break off
// early leave no lines and a length of zero.
void TableData::ExpandMonikers() {
  cellIndexes.RemoveAll();
  firstLine = 0;
  maxLineLength = 0;
  switch (variable.NFlexDimensions(0)) {
    case 0: {
      IndexLine line;
      if (ChainPasses(Filters())) {
        // The 0 stands for the one cell and is no real index: MonikerAt ignores the position when
        // the variable has no flexible dimension.
        line.Append(0);
      }
      cellIndexes.Append(FittedToCount(std::move(line)));
      maxLineLength = 1;
      break;
    }
    case 1: {
      const HVector<IndexRange> ranges = GetPathDimensions(variable, owner->object, 1);
      if (ranges.IsEmpty()) {
        break;
      }
      // A fixed index beyond the data leaves the line without cells, as a filter would.
      const IndexRange positions = CellRange(variable, 0, ranges[0]);
      IndexLine line;
      for (std::int32_t i = positions.first; i <= positions.last; ++i) {
        if (ChainPassesAt(Filters(), i)) {
          line.Append(i);
        }
      }
      maxLineLength = line.Count();
      cellIndexes.Append(FittedToCount(std::move(line)));
      break;
    }
    case 2: {
      const HVector<IndexRange> ranges = GetPathDimensions(variable, owner->object, 2);
      if (ranges.Count() < 2) {
        break;  // a dimension the host does not report gives no index
      }
      const IndexRange positions = CellRange(variable, 0, ranges[0]);
      const IndexRange lines = CellRange(variable, 1, ranges[1]);
      firstLine = lines.first;
      for (std::int32_t j = lines.first; j <= lines.last; ++j) {
        IndexLine line;
        for (std::int32_t i = positions.first; i <= positions.last; ++i) {
          if (ChainPassesAt(Filters(), i, j)) {
            line.Append(i);
          }
        }
        maxLineLength = std::max(maxLineLength, line.Count());
        // A line whose positions were all filtered out is still appended, empty. Skipping it would
        // break the rule that line k is index firstLine + k.
        cellIndexes.Append(FittedToCount(std::move(line)));
      }
      break;
    }
    default:
      break;
  }
  cellIndexes = FittedToCount(std::move(cellIndexes));
}

Text TableData::MonikerAt(int line, std::int32_t position) const {
  if (variable.NFlexDimensions(0) == 0) {
    return variable.GetMoniker();
  }
  return CellAt(variable, position, firstLine + line).GetFilledMoniker(false);
}

MonikerGrid TableData::Monikers() const {
  MonikerGrid grid;
  for (int k = 0; k < cellIndexes.Count(); ++k) {
    MonikerLine line;
    for (const std::int32_t position : cellIndexes[k]) {
      line.Append(MonikerAt(k, position));
    }
    grid.Append(std::move(line));
  }
  return grid;
}

ExcelCell TableData::MakeCell(const Text& moniker) const {
  // The page's moniker, then the cell's, made at its length: one text per cell.
  std::string_view page = owner->moniker.View();
  // A page moniker "Page/" and a cell moniker ":Var.0" join to "Page:Var.0"; a cell moniker that
  // begins otherwise keeps the "/" before it.
  if (moniker.BeginsWith(":") && !page.empty()) {
    page.remove_suffix(1);  // its closing "/"
  }
  std::string joined;
  joined.reserve(page.size() + moniker.View().size());
  joined.append(page).append(moniker.View());
  Text cellMoniker(std::move(joined));
  // The lookup starts at the page's object, so it uses the relative moniker and not the joined
  // one. Later steps handle a null object by listing no values and not asking the host for state
  // or type.
  const VarDescription described(moniker, 0);
  const VarDescription own = described.GetVariablePart();
  const Viewable* object = owner->object->AttachedObject(described);

  HVector<Text> possibleValues;
  const VariableKind kind = path.IsEmpty() ? VK_Number : path.Last()->Kind();
  if (object != nullptr && kind == VK_Enumerated) {
    if (const VariableNameInfo* info = object->GetVarInfo(own)) {
      VarEnumInfo entries = info->GetEnumInfo();
      entries.Reset();
      for (const VarEnumEntry* entry = entries.Next(); entry != nullptr; entry = entries.Next()) {
        possibleValues.Append(entry->text);
      }
    }
  } else if (object != nullptr && kind == VK_Attachment) {
    // The list is held in a named variable because the iterator walks it through the whole loop.
    const AttachableObjects candidates = object->GetAttachableObjects(own);
    LinkedListIterator<Viewable> walk(candidates);
    for (const Viewable* candidate = walk.Next(); candidate != nullptr; candidate = walk.Next()) {
      possibleValues.Append(candidate->GetName());
    }
  }

  // ViewOnly overrides whatever the host says about the variable. Without it, a variable whose
  // object is not there counts as MS_Specified.
  ModifyState state = MS_Specified;
  if (viewOnly) {
    state = MS_Calculated;
  } else if (object != nullptr) {
    state = object->VariableStatus(own);
  }

  VariableType type = own.Type();
  // This type means that the object itself decides, so it is replaced by the object's answer
  // whenever there is an object to ask.
  if (type == kObjectDependentVariableType && object != nullptr) {
    type = object->GetEDVarType(own);
  }
  return ExcelCell(std::move(cellMoniker), state, type, std::move(possibleValues));
}

int TableData::CellCount() const {
  int count = 0;
  for (const IndexLine& line : cellIndexes) {
    count += line.Count();
  }
  return count;
}

// Makes monikers one at a time and stops at the first real one, without making cells.
// TableDataGroup uses the answer to decide whether a child is kept.
bool TableData::HasMonikers() const {
  for (int k = 0; k < cellIndexes.Count(); ++k) {
    for (const std::int32_t position : cellIndexes[k]) {
      if (IsMoniker(MonikerAt(k, position))) {
        return true;
      }
    }
  }
  return false;
}

// Each call makes the cells anew, with the host lookups of MakeCell, so a caller that needs them
// twice should keep the result. Empty lines stay in the grid.
CellGrid TableData::GetCells() const {
  CellGrid cells;
  for (int k = 0; k < cellIndexes.Count(); ++k) {
    CellLine cellLine;
    for (const std::int32_t position : cellIndexes[k]) {
      cellLine.Append(MakeCell(MonikerAt(k, position)));
    }
    cells.Append(std::move(cellLine));
  }
  return cells;
}

LabelList TableData::GetLineLabels() const {
  return lineLabels;
}

const LabelList& TableData::GetPositionLabels() const {
  return positionLabels;
}

LabelList TableData::GetFlatLabels() const {
  // One empty text stands in for a missing list, so the double loop still runs once for each label
  // of the other list. With both missing, the pair is skipped and no label results.
  const LabelList lines = lineLabels.IsEmpty() ? LabelList{Text()} : lineLabels;
  const LabelList positions = positionLabels.IsEmpty() ? LabelList{Text()} : positionLabels;
  LabelList flat;
  for (const Text& line : lines) {
    for (const Text& position : positions) {
      if (line.IsEmpty() && position.IsEmpty()) {
        continue;
      }
      Text text = varLabel;
      // The variable's label leads, then position, then line: "Speed", "P1" and "L2" give
      // "Speed-P1-L2", and an empty part leaves no stray "-".
      for (const Text* part : {&position, &line}) {
        if (!part->IsEmpty()) {
          if (!text.IsEmpty()) {
            text.Append('-');
          }
          text.Append(*part);
        }
      }
      flat.Append(text);
    }
  }
  return flat;
}

FlatCellList TableData::GetFlatCells() const {
  FlatCellList flat;
  // The grid returned by GetCells lives until the loop ends and belongs to nobody else, so its
  // cells can be moved out.
  for (CellLine& line : GetCells()) {
    flat.Append(std::move(line));
  }
  return flat;
}

int TableData::MaxLineLength() const {
  return maxLineLength;
}

// The first line is read only inside the test, which does not run for a grid without lines; such a
// grid counts as equal.
bool TableData::HasEqualLines() const {
  return std::all_of(cellIndexes.begin(), cellIndexes.end(), [this](const IndexLine& line) {
    return line.Count() == cellIndexes[0].Count();
  });
}

bool TableData::HasNoLabel() const {
  return label.IsEmpty() && labelMoniker.IsEmpty();
}

// Also true when the template's own text is "Unknown Var", whatever variable was bound for it.
bool TableData::IsUnknown() const {
  return variable.IsEqual(VarDescription(kUnknownVariable, 0)) || dataText == "Unknown Var";
}

// The kind tested is VK_NumberArray, and an empty path gives false.
bool TableData::LastStepKindIs3() const {
  return !path.IsEmpty() && path.Last()->Kind() == VK_NumberArray;
}

}  // namespace OrvexToExcelTransform
