/*
 * Passes searches and the first segment of an absolute path on to the simulation case, which must
 * outlive the document's pointer to it.
 */
#include "host/model/CaseDocument.h"

#include "host/ObjectTypeInfo.h"
#include "host/model/SimulationCase.h"

CaseDocument::CaseDocument(const SimulationCase& owningCase, Text name)
    : Viewable(nullptr, ViewableObject, std::move(name)), case_(&owningCase) {}

bool CaseDocument::GenMessage(MessageInfo& message) {
  return case_->AnswerTagSearch(this, message);
}

Viewable* CaseDocument::Attachment(const Text& name) const {
  return case_->FindObject(name.View());
}
