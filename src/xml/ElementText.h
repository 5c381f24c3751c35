#pragma once

#include <libxml/tree.h>

#include <string>

namespace MSXMLWrapper {

// The text of element, with white space normalised the way readers of templates expect.
//
// Descendant text and CDATA are joined in document order, internal entities expanded; comments,
// processing instructions and unexpanded (external) entities give nothing. Ordinary text has each
// run of white space (space, TAB, CR, LF) collapsed to one space, also where a run spans several
// nodes. Text in a CDATA section or under xml:space="preserve" is kept verbatim and ends such a
// run. The result is trimmed only of normalised white space: verbatim white space at either end
// stays. So "\n  <![CDATA[ x ]]>\n" reads " x ", and "a <b>b</b>  c" reads "a b c".
std::string ElementText(xmlNodePtr element);

}  // namespace MSXMLWrapper
