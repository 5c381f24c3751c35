#pragma once

#include <cstddef>

#include "host/ZanthExport.h"

// The host's heap. Storage of host containers comes from here so that a block
// allocated on one side of the plug-in boundary can be freed on the other.
// Allocation failure throws std::bad_alloc instead of returning null.
extern "C" {
ZANTH_API void* Zanth_malloc(std::size_t size);
ZANTH_API void* Zanth_realloc(void* block, std::size_t size);
ZANTH_API void Zanth_free(void* block);
}
