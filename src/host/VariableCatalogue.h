#pragma once

#include <string_view>
#include <vector>

#include "host/TransparentHash.h"
#include "host/VariableDefinition.h"
#include "host/ZanthExport.h"

// Every variable name the host knows, indexed by name: the host's own
// (such as "Name") and those of the loaded case. The catalogue does not own
// the definitions; whoever adds one removes it before destroying it.
class ZANTH_API VariableCatalogue {
 public:
  static VariableCatalogue& Instance();

  const VariableDefinition* Find(std::string_view name) const;
  // False (and nothing added) when the name is taken.
  bool Add(const VariableDefinition* definition);
  void Remove(const VariableDefinition* definition);

  // The text variable every object answers with its own name.
  static const VariableDefinition& NameVariable();
  // The host's own variable of that name (Name, or one of a progress view's); null for any
  // other name. What a case is read against besides its own variables, whether or not it is
  // the active case.
  static const VariableDefinition* FindHostVariable(std::string_view name);
  // The variables of a progress view, all of type kNumberVariableType:
  // CurrentStatus (index 100: the status text, and the progress as a
  // number), ProgressMinimum (101) and ProgressMaximum (102).
  static const std::vector<VariableDefinition>& ProgressViewVariables();

 private:
  VariableCatalogue();

  StringMap<const VariableDefinition*> byName_;
};
