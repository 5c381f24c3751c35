#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string_view>
#include <vector>

#include "host/Text.h"
#include "host/VariableTypes.h"
#include "host/ZanthExport.h"

class ObjectTypeInfo;
struct VariableDefinition;

// A variable, or an object, named by a moniker (grammar in docs/monikers.md):
//
//   [/] [segment {/ segment}] [: name [.index] [[dim {, dim}]]]
//
// Segments are attachment variables followed from an object (after a leading
// "/", the first segment is an object of the active document); the part after
// ":" is the variable. A dimension is "*" (running: not yet chosen) or an
// index. Text that does not follow the grammar is kept verbatim and names
// nothing.
class ZANTH_API VarDescription {
 public:
  static constexpr std::int32_t kRunning = -1;
  static constexpr std::int32_t kNoIndex = -1;
  // What a variable name names, for a moniker read against variables that are not the host's
  // catalogue's (those of a case being read); null for a name it does not know.
  using DefinitionLookup = std::function<const VariableDefinition*(std::string_view name)>;

  VarDescription() = default;
  // `descriptionType` 0 reads the text as a moniker; it is kept but no
  // other value changes the reading.
  explicit VarDescription(const Text& moniker, int descriptionType = 0);
  explicit VarDescription(const char* moniker, int descriptionType = 0);
  // As VarDescription(moniker), with the flexible dimensions of a variable written without
  // brackets taken from `definitions` instead of the host's catalogue.
  VarDescription(const Text& moniker, const DefinitionLookup& definitions);

  // No object path and no variable: the empty text, or exactly ":".
  bool IsEmpty() const;
  bool IsWellFormed() const { return wellFormed_; }
  // Same object path, variable, variable index and dimensions.
  bool IsEqual(const VarDescription& other) const;

  // The variable alone, as seen from the object that has it (":name...").
  VarDescription GetVariablePart() const;
  // The variable's type; kNoVariableType for a name the host does not know.
  VariableType Type() const;
  bool VariableIs(const char* name) const { return hasVariable_ && variableName_ == name; }
  const Text& VariableName() const { return variableName_; }
  bool HasVariable() const { return hasVariable_; }
  // The index written in the moniker, else the catalogue's, else kNoIndex.
  std::int32_t VariableIndex() const;
  // The index written in the moniker; kNoIndex when it gives none.
  std::int32_t WrittenIndex() const { return writtenIndex_; }

  bool IsAbsolute() const { return absolute_; }
  bool HasObjectPath() const { return !objectPath_.IsEmpty(); }
  // The segments of the object path, joined by "/" ("Feed/FluidPackage").
  std::string_view ObjectPathText() const { return objectPath_.View(); }
  // The segments one by one, made when asked for: a moniker keeps its path as
  // one text, which is what a path of thousands of steps needs.
  std::vector<Text> ObjectPath() const;

  // The moniker as described: dimensions as filled so far, the variable index
  // only where the text gave one.
  Text GetMoniker() const;
  // As GetMoniker, with the variable index always written when `withVariableIndex`.
  Text GetFilledMoniker(bool withVariableIndex) const;

  // `which` 0: all flexible dimensions; 1: only the running ones.
  int NFlexDimensions(int which = 0) const;
  // The index of dimension `dimension`, kRunning while it is open.
  std::int32_t DimensionIndex(int dimension) const;
  // Fills the running dimensions, first to last, with `indices`.
  void FillRunning(std::initializer_list<std::int32_t> indices);

  // The type the described variable leads to: for an attachment its target
  // type, for anything else the unknown object type.
  const ObjectTypeInfo* GetLastAttachmentType() const;
  int DescriptionType() const { return descriptionType_; }
  // What the host knows of the variable; null for a name it does not know.
  const VariableDefinition* Definition() const;

 private:
  void Parse(const Text& moniker);
  // A variable written without brackets, which the dimensions of its definition then fill.
  bool HasUnwrittenDimensions() const;
  void RunEveryDimensionOf(const VariableDefinition* definition);
  Text Format(bool withVariableIndex) const;

  Text verbatim_;  // the text as given, kept only for text that does not parse
  bool wellFormed_ = true;
  bool absolute_ = false;
  Text objectPath_;  // the segments, joined by "/"
  bool hasVariable_ = false;
  Text variableName_;
  std::int32_t writtenIndex_ = kNoIndex;
  std::vector<std::int32_t> dimensions_;
  int descriptionType_ = 0;
};
