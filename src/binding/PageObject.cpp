/*
 * Makes the moniker relative to the document active at construction; later switches don't update
 * it.
 */
#include "binding/PageObject.h"

#include "host/Document.h"

namespace OrvexToExcelTransform {

PageObject::PageObject(Viewable* hostObject)
    : object(hostObject),
      moniker(Text("/") + RelativeMoniker(ActiveDocument(), hostObject, false) + "/") {}

}  // namespace OrvexToExcelTransform
