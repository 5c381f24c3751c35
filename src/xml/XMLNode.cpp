/*
 * Stores document and node together: if either is null, the wrapper holds neither.
 */
#include "xml/XMLNode.h"

#include <utility>

namespace MSXMLWrapper {

XMLNode::XMLNode(DocumentRef doc, xmlNodePtr node) noexcept
    : doc_(node != nullptr ? std::move(doc) : nullptr), node_(doc_ != nullptr ? node : nullptr) {}

XMLNode::~XMLNode() = default;

}  // namespace MSXMLWrapper
