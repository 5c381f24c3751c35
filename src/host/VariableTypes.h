#pragma once

#include <cstdint>

// The host's empty value: what a number without a value reads as.
inline constexpr double kHostEmptyValue = -32767.0;

// Who sets a variable's value.
enum ModifyState : std::int32_t {
  MS_Calculated = 0,   // the simulation computes it
  MS_Specified = 1,    // the user gives it
  MS_Adjustable = 2,   // the user gives a first value that a solver adjusts
  MS_Constrained = 3,  // computed to meet a constraint; not for the user to change
  MS_Defaulted = 4,    // specified, but only a default value so far
};

// The quantity a variable measures. Codes below 1000 are the host's own;
// the quantities of a case get codes from 2000 on, in declaration order.
using VariableType = std::int32_t;

inline constexpr VariableType kNoVariableType = -32767;        // unknown or unresolved
inline constexpr VariableType kNumberVariableType = 111;       // a plain number, no unit
inline constexpr VariableType kTextVariableType = 112;         // a text
inline constexpr VariableType kAttachmentVariableType = 113;   // a link to another object
inline constexpr VariableType kEnumerationVariableType = 114;  // one of a list of entries
// The type depends on the object: ask the object (Viewable::GetEDVarType).
inline constexpr VariableType kObjectDependentVariableType = 1519;
inline constexpr VariableType kFirstCaseQuantityType = 2000;

// What a variable is, seen from its type's variable list.
enum VariableKind : std::int32_t {
  VK_Number = 0,       // a single number
  VK_Text = 1,         // a text
  VK_Enumerated = 2,   // one entry of an enumeration
  VK_NumberArray = 3,  // numbers over flexible dimensions
  VK_Attachment = 4,   // a link to another object
};

// Index ranges and the like: -32767 asks for "all of them".
inline constexpr std::int32_t kAllDimensions = -32767;
