#include "host/VariableReading.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "host/Document.h"
#include "host/ObjectTypeInfo.h"
#include "host/UnitConversion.h"
#include "host/VarDescription.h"
#include "host/VariableNameInfo.h"
#include "host/Viewable.h"

namespace {

// Copies `source` into `target`, cut before a UTF-8 character that would not fit.
void CopyText(const Text& source, char* target, std::size_t capacity) {
  if (target == nullptr || capacity == 0) {
    return;
  }
  std::size_t length = std::min(static_cast<std::size_t>(source.Length()), capacity - 1);
  while (length > 0 && length < static_cast<std::size_t>(source.Length()) &&
         (static_cast<unsigned char>(source.c_str()[length]) & 0xC0) == 0x80) {
    --length;  // not in the middle of a character
  }
  std::memcpy(target, source.c_str(), length);
  target[length] = '\0';
}

}  // namespace

int Zanth_ReadVariable(const char* moniker, double* number, char* text, std::size_t textCapacity,
                       char* unit, std::size_t unitCapacity) {
  CopyText(Text(), text, textCapacity);
  CopyText(Text(), unit, unitCapacity);
  Viewable* document = ActiveDocument();
  if (moniker == nullptr || document == nullptr) {
    return ZANTH_NO_VALUE;
  }
  const VarDescription description(moniker);
  const Viewable* object = document->AttachedObject(description);
  const VariableNameInfo* variable = document->GetVarInfo(description);
  if (object == nullptr || (variable == nullptr && !description.VariableIs("Name"))) {
    return ZANTH_NO_VALUE;
  }
  const VarDescription own = description.GetVariablePart();
  const VariableKind kind = variable == nullptr ? VK_Text : variable->Kind();
  if (kind == VK_Text || kind == VK_Enumerated || kind == VK_Attachment) {
    const Text value = object->TextValue(own);
    if (value.IsEmpty()) {
      return ZANTH_NO_VALUE;
    }
    CopyText(value, text, textCapacity);
    return ZANTH_TEXT;
  }
  const double internal = object->Value(own);
  if (internal == kHostEmptyValue || std::isnan(internal)) {
    return ZANTH_NO_VALUE;
  }
  const UnitConvList units(GetUnitConvTypeFromVarType(object->GetEDVarType(own)));
  if (number != nullptr) {
    *number = units.ToUnitSet(internal, DefaultUnits());
  }
  CopyText(units.DefUnitConvName(DefaultUnits()), unit, unitCapacity);
  return ZANTH_NUMBER;
}
