#pragma once

#include <libxml/tree.h>

#include <string>

// Where two element trees first differ, or "" when they are the same tree.
//
// Compared, depth first in document order: element names; attributes in
// their order (the description writes them in a fixed order, so an
// attribute in another place is a difference), by name and value; the text
// of an element; then the child elements one by one. Comments and
// processing instructions do not count, nor does white space between
// elements (text made only of white space in an element that has child
// elements); the text of an element without child elements is compared
// exactly, white space included.
//
// The answer names the node by its path from the root, with each element's
// position among its siblings of the same name, and gives the expected
// side first: `/Root/Table[1]/Column[3]/Cell[1]/Moniker[1]: text "a" vs "b"`.
std::string FirstDifference(const xmlNode* expected, const xmlNode* actual);
