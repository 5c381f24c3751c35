#pragma once

#include "host/LinkedList.h"

class Viewable;

// The objects that may be attached to an attachment variable, in the host's order.
class AttachableObjects : public LinkedList<Viewable> {};
