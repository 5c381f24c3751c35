#include "apply/CaseUpdate.h"

#include <algorithm>
#include <stdexcept>

#include "host/ModifyStateWords.h"
#include "host/model/CaseFileLoader.h"
#include "host/model/CaseTextSplice.h"

namespace TelmApply {

namespace {

// Whether the loaded case holds the change's new value.
bool Holds(const SimulationCase& loaded, const ValueChange& change) {
  const CaseValueAddress& address = change.address;
  if (address.object >= loaded.Objects().size()) {
    return false;
  }
  const VariableValue* value = loaded.Objects()[address.object]->FindValue(address.variable);
  const CaseValue& wanted = change.newValue;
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
  return at < value->numbers.size() &&
         value->numbers[at] == (wanted.present ? wanted.number : kHostEmptyValue);
}

const VariableValue* ValueOf(const SimulationCase& loaded, const CaseValueAddress& address) {
  return address.object < loaded.Objects().size()
             ? loaded.Objects()[address.object]->FindValue(address.variable)
             : nullptr;
}

// The values a change types over while they hold only a default: each becomes specified, as
// it would by a value typed into the host. A state is one per value, so a list becomes
// specified as a whole when one of its elements is typed over.
std::vector<CaseValueAddress> DefaultedTypedOver(const SimulationCase& loaded,
                                                 const std::vector<ValueChange>& changes) {
  std::vector<CaseValueAddress> typedOver;
  for (const ValueChange& change : changes) {
    const VariableValue* value = ValueOf(loaded, change.address);
    if (change.alreadyInCase || !change.newValue.present || value == nullptr ||
        value->state != MS_Defaulted) {
      continue;
    }
    const CaseValueAddress whole{change.address.object, change.address.variable, {}};
    const bool seen = std::any_of(typedOver.begin(), typedOver.end(), [&](const auto& other) {
      return other.object == whole.object && other.variable == whole.variable;
    });
    if (!seen) {
      typedOver.push_back(whole);
    }
  }
  return typedOver;
}

// The text with "specified" written as the state of each of `values`, spelt as the file
// spells its members: a state in place of the old one, a "state" added to a value written
// as an object, and a value written plainly made {"value": ..., "state": "specified"}.
std::string SpecifiedStates(const std::string& text, const std::vector<CaseValueAddress>& values) {
  const std::string kSpecified = "\"" + std::string(WordOfState(MS_Specified)) + "\"";
  const CaseValueLocations locations(text);
  std::vector<CaseValueWrite> writes;
  for (const CaseValueAddress& value : values) {
    const CaseStateSpot state = locations.LocateState(value.object, value.variable);
    switch (state.form) {
      case CaseStateSpot::Form::kState:
        writes.push_back(
            {{CaseValueSpot::Form::kPresent, state.begin, state.end, {}, {}}, kSpecified});
        break;
      case CaseStateSpot::Form::kNoState:
        writes.push_back(
            {{CaseValueSpot::Form::kMissingKey, 0, 0, state.container, "state"}, kSpecified});
        break;
      case CaseStateSpot::Form::kPlainValue:
        writes.push_back({{CaseValueSpot::Form::kPresent, state.begin, state.end, {}, {}},
                          "{\"value\"" + state.colon +
                              text.substr(state.begin, state.end - state.begin) + ", \"state\"" +
                              state.colon + kSpecified + "}"});
        break;
    }
  }
  return SpliceCaseValues(text, writes);
}

// What makes the loaded text other than meant; empty when nothing does.
std::string Unmet(const SimulationCase& loaded, const std::vector<ValueChange>& changes,
                  const std::vector<CaseValueAddress>& specified) {
  for (const ValueChange& change : changes) {
    if (!Holds(loaded, change)) {
      return "it does not hold the new value of " + change.cells.front().Words();
    }
  }
  for (const CaseValueAddress& address : specified) {
    const VariableValue* value = ValueOf(loaded, address);
    if (value == nullptr || value->state != MS_Specified) {
      return "a value typed over a default is not specified: objects[" +
             std::to_string(address.object) + "].values." + address.variable;
    }
  }
  return {};
}

}  // namespace

std::string UpdatedCaseText(const std::string& text, const std::string& sourceName,
                            const std::vector<ValueChange>& changes) {
  std::string updated;
  std::string problem;
  try {
    const CaseValueLocations locations(text);
    std::vector<CaseValueWrite> writes;
    for (const ValueChange& change : changes) {
      if (!change.alreadyInCase) {
        writes.push_back({locations.Locate(change.address), change.newValue.json});
      }
    }
    updated = SpliceCaseValues(text, writes);
    std::unique_ptr<SimulationCase> loaded = LoadInactiveCaseText(updated, sourceName);
    const std::vector<CaseValueAddress> specified = DefaultedTypedOver(*loaded, changes);
    if (!specified.empty()) {
      loaded.reset();
      updated = SpecifiedStates(updated, specified);
      loaded = LoadInactiveCaseText(updated, sourceName);
    }
    problem = Unmet(*loaded, changes, specified);
  } catch (const CaseFileError& error) {
    problem = "it does not load: " + std::string(error.what());
  } catch (const std::exception& error) {
    throw std::runtime_error("the new values could not be placed in the case file's text: " +
                             std::string(error.what()));
  }
  if (!problem.empty()) {
    throw std::runtime_error("the updated case was checked before writing, and " + problem);
  }
  return updated;
}

}  // namespace TelmApply
