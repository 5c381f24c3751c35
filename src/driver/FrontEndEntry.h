#pragma once

#include <libxml/tree.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "driver/DescriptionStream.h"

// What the plug-in calls in the front-end library, by these names.
namespace OrvexToExcelTransform::FrontEnd {

inline constexpr const char* kLibraryName = "libTelmInterfaceWrapper.so";
inline constexpr const char* kEntryName = "GenerateTelmWorkbook";
// The entry that takes the description a page at a time; used when the front
// end has it, else the whole description goes to kEntryName.
inline constexpr const char* kStreamedEntryName = "GenerateTelmWorkbookFromStream";

// Receives status texts while the front end works: "FailedSave" when saving
// the workbook failed, and the empty text when the front end is done.
using StatusCallback = void (*)(const char* status);

// Statuses with a meaning of their own besides those two. One that starts
// with kWarningPrefix reports something adjusted, skipped or dropped, its kind
// named up to the next ": " ("Warning: worksheet renamed: ..."); one that
// starts with kErrorPrefix says why the front end gave up, before it sends
// kFailedSave. Every other status says how far the work has got.
inline constexpr const char* kFailedSave = "FailedSave";
inline constexpr std::string_view kWarningPrefix = "Warning: ";
inline constexpr std::string_view kErrorPrefix = "Error: ";

// The front end's entry: the finished description (valid during the call,
// still owned by the caller), the case name, the workbook file name (without
// extension), the host's process id and the status callback.
using Entry = void (*)(xmlDocPtr description, std::string caseName, std::string fileName,
                       std::uint32_t processId, StatusCallback status);

// The streamed entry: the description's pages through `stream` (valid during
// the call), then the case name, the workbook file name (without extension),
// the host's process id and the status callback, as for Entry. A stream of a
// version the front end does not know is refused with an error status.
using StreamedEntry = void (*)(const TelmDescriptionStream* stream, const char* caseName,
                               const char* fileName, std::uint32_t processId,
                               StatusCallback status);

}  // namespace OrvexToExcelTransform::FrontEnd
