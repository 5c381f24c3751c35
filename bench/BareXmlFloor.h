#pragma once

#include <libxml/tree.h>

// The floor for the description: the identical tree built with bare libxml2
// calls, from an existing document, with a dictionary as the fastest build uses.
xmlDocPtr BuildBareCopy(xmlDocPtr description);
