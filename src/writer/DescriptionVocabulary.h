#pragma once

// The element and attribute names of the workbook description and the words of its values
// (docs/workbook-description.md), for the plug-in that writes it and the front end that reads
// it. Constants only: including it links nothing.
namespace OrvexToExcelTransform::Description {

// The text of a whole document with an empty root, unlike the bare names below.
inline constexpr const char* kRootText = "<OrvexToExcelWorkbook></OrvexToExcelWorkbook>";

inline constexpr const char* kWorkSheet = "WorkSheet";
inline constexpr const char* kMessage = "Message";
inline constexpr const char* kTable = "Table";
inline constexpr const char* kLabelColumn = "LabelColumn";
// Used in two roles: as an element inside LabelColumn and as an attribute on Column.
inline constexpr const char* kLabel = "Label";
inline constexpr const char* kColumn = "Column";
inline constexpr const char* kCell = "Cell";
inline constexpr const char* kMoniker = "Moniker";
inline constexpr const char* kPossibleValue = "PossibleValue";

inline constexpr const char* kCaseName = "CaseName";
inline constexpr const char* kProcID = "ProcID";
inline constexpr const char* kName = "Name";
inline constexpr const char* kObject = "Object";
inline constexpr const char* kTop = "Top";
inline constexpr const char* kLeft = "Left";
inline constexpr const char* kVisibleName = "VisibleName";
inline constexpr const char* kVertical = "Vertical";
inline constexpr const char* kTitle = "Title";
inline constexpr const char* kModifyState = "ModifyState";

// The values of ModifyState.
inline constexpr const char* kCalculated = "Calculated";
inline constexpr const char* kSpecified = "Specified";
inline constexpr const char* kAdjustable = "Adjustable";

// Truth values such as Vertical's are written as these words, not as 1 and 0.
inline constexpr const char* kTrue = "True";
inline constexpr const char* kFalse = "False";

}  // namespace OrvexToExcelTransform::Description
