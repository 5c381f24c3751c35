#pragma once

#include "host/Text.h"
#include "host/ZanthExport.h"

class Viewable;

// The document the user works in: the root every absolute moniker starts
// from. Null while no case is open.
ZANTH_API Viewable* ActiveDocument();
// Makes `document` the active document (null: none); returns the previous one.
ZANTH_API Viewable* SetActiveDocument(Viewable* document);

// The moniker of `to` as seen from `from`: the names of the owners between
// them and of `to` itself, separated by "/" ("" when they are the same
// object). When `to` is not below `from`, the path starts below the
// outermost owner of `to`, its document. `absolute` puts a "/" in front.
ZANTH_API Text RelativeMoniker(const Viewable* from, const Viewable* to, bool absolute);
