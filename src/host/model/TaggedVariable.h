#pragma once

#include "host/Text.h"
#include "host/VarDescription.h"

// A variable of an object that carries a tag for the unique-tag search.
// `variable` and `labelVariable` are relative to the object (":Name" ...).
struct TaggedVariable {
  Text tag;
  VarDescription variable;
  Text label;
  VarDescription labelVariable;
  bool viewOnly = false;
};
