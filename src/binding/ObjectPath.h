#pragma once

#include "binding/PageObject.h"
#include "host/HVector.h"
#include "host/ObjectTypeInfo.h"
#include "host/Text.h"
#include "host/VariableNameInfo.h"

namespace OrvexToExcelTransform {

// The host variables leading from a page's object to a sub-object or a
// variable, in order from the page's object outwards: each step a variable of
// the type the steps before it reach. The steps belong to the host's type
// information; an empty path means the page's object itself.
using ObjectPath = HVector<const VariableNameInfo*>;

// The steps that `moniker` (names separated by ":") names, starting where
// `path` ends. `path` is emptied when it is empty already or its last step
// leads to no known type; the steps then start at the page object's type.
ObjectPath ExtendPath(const Text& moniker, const PageObject* pageObject, ObjectPath& path);

// The steps that `moniker` names from an object of `type`: one per name, as
// long as each names a variable of the type reached so far.
ObjectPath ResolveSteps(const Text& moniker, const ObjectTypeInfo* type);

// The moniker of the whole path: every step but the last becomes a "/"
// separated object path, the last stays the variable ("A/B:C").
Text PathMoniker(const ObjectPath& path);
// The moniker of the first `steps` steps of the path. Each costs the length
// of the moniker it makes, so ask only for the ones a label needs.
Text PathMoniker(const ObjectPath& path, int steps);

// `prefix` and `moniker` joined: the last ":" of the prefix becomes "/" (a
// prefix of fewer than two characters counts as empty).
Text JoinMoniker(const Text& prefix, const Text& moniker);

// The moniker of the object that `moniker` ends at: its last ":" becomes "/"
// ("A:X" names the object "A/X").
Text AttachedForm(const Text& moniker);

// Appends every step of `steps` to `path`, in order.
void AppendPath(ObjectPath& path, const ObjectPath& steps);

}  // namespace OrvexToExcelTransform
