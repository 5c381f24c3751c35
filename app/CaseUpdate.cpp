/*
 * Splices new values into the case's text, then loads the result and compares every change with
 * what the loaded objects hold. The text is returned only if all of them match.
 */
#include "CaseUpdate.h"

#include <stdexcept>

#include "host/model/CaseFileLoader.h"
#include "host/model/CaseTextSplice.h"

namespace {

// Whether the loaded case holds the change's new value.
bool Holds(const SimulationCase& loaded, const ValueChange& change) {
  const CaseValueAddress& address = change.address;
  if (address.object >= loaded.Objects().size()) {
    return false;
  }
  const VariableValue* value = loaded.Objects()[address.object]->FindValue(address.variable);
  const CaseValue& wanted = change.newValue;
  // An object without the variable is right only if the change was meant to leave no value.
  if (value == nullptr) {
    return !wanted.present;
  }
  if (value->definition->kind == VK_Attachment) {
    return wanted.present
               ? value->attachment != nullptr && value->attachment->GetName().Str() == wanted.text
               : value->attachment == nullptr;
  }
  const std::vector<std::int32_t> indices(address.element.begin(), address.element.end());
  const int position = value->ElementAt(indices);
  if (position < 0) {
    return false;
  }
  const auto at = static_cast<std::size_t>(position);
  if (value->definition->kind == VK_Text) {
    return at < value->texts.size() && value->texts[at].Str() == wanted.text;
  }
  // A missing number is held as kHostEmptyValue. The comparison is exact, so the JSON text written
  // must read back as the very same double.
  return at < value->numbers.size() &&
         value->numbers[at] == (wanted.present ? wanted.number : kHostEmptyValue);
}

}  // namespace

std::string UpdatedCaseText(const std::string& text, const std::string& sourceName,
                            const std::vector<ValueChange>& changes) {
  std::string updated;
  try {
    const CaseValueLocations locations(text);
    std::vector<CaseValueWrite> writes;
    for (const ValueChange& change : changes) {
      // A change the case already holds needs no write, but it is still checked below.
      if (!change.alreadyInCase) {
        writes.push_back({locations.Locate(change.address), change.newValue.json});
      }
    }
    updated = SpliceCaseValues(text, writes);
  } catch (const std::exception& error) {
    throw std::runtime_error("the new values could not be placed in the case file's text: " +
                             std::string(error.what()));
  }
  // Loading may change which case is active. The check therefore collects its problem in a string
  // instead of throwing at once, so that the earlier case is activated again first, after the
  // loaded one is destroyed.
  SimulationCase* active = SimulationCase::Active();
  std::string problem;
  try {
    const std::unique_ptr<SimulationCase> loaded = LoadCaseText(updated, sourceName);
    for (const ValueChange& change : changes) {
      if (!Holds(*loaded, change)) {
        problem = "it does not hold the new value of " + change.cells.front().Words();
        break;
      }
    }
  } catch (const CaseFileError& error) {
    problem = "it does not load: " + std::string(error.what());
  }
  if (active != nullptr) {
    active->Activate();
  }
  if (!problem.empty()) {
    throw std::runtime_error("the updated case was checked before writing, and " + problem);
  }
  return updated;
}
