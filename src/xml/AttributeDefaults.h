#pragma once

#include <libxml/tree.h>

namespace MSXMLWrapper::defaults {

// Gives every element the attributes its type declares with a default value in the document's
// own internal subset (<!ATTLIST TABLE Units CDATA "ROW">) and that it does not carry itself, as
// XML has a processor supply them. The external subset is never read, so its declarations count
// for nothing; attributes with a namespace prefix are left to the document.
void SupplyAttributeDefaults(xmlDocPtr doc);

}  // namespace MSXMLWrapper::defaults
