#pragma once

#include "host/AttachableObjects.h"
#include "host/HVector.h"
#include "host/IndexRange.h"
#include "host/MessageInfo.h"
#include "host/Text.h"
#include "host/VarDescription.h"
#include "host/VariableTypes.h"
#include "host/ZanthExport.h"

class ObjectTypeInfo;
class Viewable;
class VariableNameInfo;

// The root of everything the host hands out.
class ZANTH_API BaseObject {
 public:
  virtual ~BaseObject() = default;
};

// An object that other components may hold on to.
class ZANTH_API OLERootObject : public BaseObject {};

// Told about the life of the objects it watches.
class ZANTH_API ViewableDeathPostee {
 public:
  virtual ~ViewableDeathPostee() = default;
  // A watched object's owner changed its moniker.
  virtual void SynchronizeMonikerViaOwner(Viewable* owner);
  // A watched object is about to go away.
  virtual void ViewableDying(Viewable* dying);
  // Whether watching keeps the watched objects' views open.
  virtual bool KeepsViewsOpen() const;
  virtual Viewable* ViewablePtr();
};

// A host object: it has a type, a name and variables that are reached by
// VarDescription. Objects found through it (attachments, search results) are
// the host's; callers never delete them.
class ZANTH_API Viewable : public OLERootObject, public ViewableDeathPostee {
 public:
  Viewable(Viewable* owner, const ObjectTypeInfo* type, Text name = Text());
  Viewable(const Viewable&) = default;
  Viewable& operator=(const Viewable&) = default;
  ~Viewable() override;

  virtual Text GetName() const { return name_; }
  void SetName(Text name) { name_ = std::move(name); }
  Viewable* Owner() const { return owner_; }
  const ObjectTypeInfo* TypeInfo() const { return type_; }

  // The number a variable holds; kHostEmptyValue when it has none.
  virtual double Value(const VarDescription& variable) const;
  // The text a variable holds; "Name" answers GetName().
  virtual Text TextValue(const VarDescription& variable) const;
  // A message to the object's views ("View", "CloseView" ...); passed to the
  // application, whose answer is returned.
  virtual bool Message(const Text& message);
  // Shows an error that concerns this object.
  virtual void ErrorMsg(const char* text) const;

  // The object that the description's object path leads to from this one
  // (the variable part is not followed): this object for an empty path,
  // null when a step leads nowhere. An absolute path starts at the active document.
  virtual Viewable* AttachedObject(const VarDescription& description) const;
  // The variable the description names, in the type of the object its path
  // leads to; null when there is none.
  virtual const VariableNameInfo* GetVarInfo(const VarDescription& description) const;
  // The objects that may be attached to an attachment variable of this object.
  virtual AttachableObjects GetAttachableObjects(const VarDescription& variable) const;
  virtual ModifyState VariableStatus(const VarDescription& variable) const;
  // The type of a variable whose declared type depends on the object.
  virtual VariableType GetEDVarType(const VarDescription& variable) const;
  // Answers a request; false when the object has no answer (see MessageInfo.h).
  virtual bool GenMessage(MessageInfo& message);
  // The index ranges of a variable's flexible dimensions on this object.
  virtual HVector<IndexRange> DimensionRanges(const VarDescription& variable) const;

 protected:
  // The object attached under the variable `name`, or null.
  virtual Viewable* Attachment(const Text& name) const;

 private:
  Viewable* owner_;
  const ObjectTypeInfo* type_;
  Text name_;
};

// The index ranges of the flexible dimensions of `variable` on the object its
// path leads to from `object`, at most `wanted` of them (kAllDimensions: all).
// Empty when the object or the variable cannot be reached.
ZANTH_API HVector<IndexRange> GetPathDimensions(const VarDescription& variable,
                                                const Viewable* object, std::int32_t wanted);
