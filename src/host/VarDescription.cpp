/*
 * Turns moniker text into its parts and writes the parts back as text. Each constructor that takes
 * text runs Parse and then gives a variable written without brackets one running dimension for
 * each its definition has; Parse must come first, as it supplies the name to look up. Text that
 * fails to parse leaves no parts, only the text itself, which Format returns as it came. Type and
 * index questions go to the shared VariableCatalogue at each call, so answers can change as names
 * are added or removed.
 */
#include "host/VarDescription.h"

#include <algorithm>
#include <charconv>
#include <string>
#include <string_view>
#include <utility>

#include "host/ObjectTypeInfo.h"
#include "host/VariableCatalogue.h"

namespace {

// Tests per character: find_first_of with a set searches the set once for every character.
constexpr bool IsSegmentForbidden(char c) {
  return c == '/' || c == ':' || c == '[' || c == ']';
}

// A path segment may hold '.' and ',', but a variable name may not: '.' starts its index and ','
// parts its dimensions.
constexpr bool IsNameForbidden(char c) {
  return IsSegmentForbidden(c) || c == '.' || c == ',';
}

// The digit test comes first because from_chars would accept a minus sign, and "-1" would then
// read as kRunning or kNoIndex. A number too large for 32 bits, such as "2147483648", fails in
// from_chars and leaves `index` unchanged.
bool ParseIndex(std::string_view digits, std::int32_t& index) {
  if (digits.empty() ||
      !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return false;
  }
  const auto result = std::from_chars(digits.data(), digits.data() + digits.size(), index);
  return result.ec == std::errc() && result.ptr == digits.data() + digits.size();
}

// An index as a moniker writes it, on the stack: decimal, or "*" for a
// dimension that runs.
class IndexText {
 public:
  explicit IndexText(std::int32_t index)
      : size_(static_cast<std::size_t>(
            std::to_chars(characters_, characters_ + sizeof characters_, index).ptr -
            characters_)) {}
  static IndexText OfDimension(std::int32_t dimension) {
    // A running dimension is first written as "0", so that the size is already 1 when the star
    // replaces the digit.
    IndexText text(dimension == VarDescription::kRunning ? 0 : dimension);
    if (dimension == VarDescription::kRunning) {
      text.characters_[0] = '*';
    }
    return text;
  }
  std::string_view View() const { return {characters_, size_}; }

 private:
  char characters_[12];  // "-2147483648" and one more
  std::size_t size_;
};

}  // namespace

VarDescription::VarDescription(const Text& moniker, int descriptionType)
    : descriptionType_(descriptionType) {
  Parse(moniker);
  // A failed Parse leaves hasVariable_ false, so malformed text never reaches the lookup.
  if (HasUnwrittenDimensions()) {
    RunEveryDimensionOf(Definition());
  }
}

VarDescription::VarDescription(const Text& moniker, const DefinitionLookup& definitions) {
  Parse(moniker);
  if (HasUnwrittenDimensions()) {
    // `definitions` is called only here, so a moniker with brackets, or with no variable, never
    // uses it.
    RunEveryDimensionOf(definitions(variableName_.View()));
  }
}

VarDescription::VarDescription(const char* moniker, int descriptionType)
    : VarDescription(Text(moniker), descriptionType) {}

void VarDescription::Parse(const Text& moniker) {
  std::string_view rest = moniker.View();
  if (rest.starts_with('/')) {
    absolute_ = true;
    rest.remove_prefix(1);
  }
  const std::size_t colon = rest.find(':');
  std::string_view pathText = rest.substr(0, colon);
  if (pathText.ends_with('/')) {
    pathText.remove_suffix(1);  // "/Object/" names the object, as "/Object" does
  }
  bool valid = true;
  objectPath_ = Text(pathText);
  while (valid && !pathText.empty()) {
    const std::size_t slash = pathText.find('/');
    const std::string_view segment = pathText.substr(0, slash);
    valid = !segment.empty() && std::none_of(segment.begin(), segment.end(), IsSegmentForbidden);
    pathText = slash == std::string_view::npos ? std::string_view() : pathText.substr(slash + 1);
    // Rejects a path that still ends in a slash: "A//" has lost one slash above and arrives as
    // "A/". Without this test the emptied pathText would end the loop and the path would pass.
    valid = valid && !(slash != std::string_view::npos && pathText.empty());
  }
  if (valid && colon != std::string_view::npos) {
    hasVariable_ = true;
    std::string_view variable = rest.substr(colon + 1);
    // For ":T.3[*,2]" the name is "T", the written index 3 and the dimensions {kRunning, 2}. The
    // min turns "not found" into the end of the text.
    const std::size_t nameEnd = std::min(variable.find_first_of(".["), variable.size());
    const std::string_view name = variable.substr(0, nameEnd);
    valid = std::none_of(name.begin(), name.end(), IsNameForbidden);
    variableName_ = Text(name);
    variable.remove_prefix(nameEnd);
    if (valid && variable.starts_with('.')) {
      const std::size_t indexEnd = std::min(variable.find('['), variable.size());
      valid = ParseIndex(variable.substr(1, indexEnd - 1), writtenIndex_);
      variable.remove_prefix(indexEnd);
    }
    if (valid && variable.starts_with('[')) {
      // The size test refuses "[]": leaving the brackets out is the way to say that all dimensions
      // run.
      valid = variable.ends_with(']') && variable.size() > 2;
      std::string_view list = valid ? variable.substr(1, variable.size() - 2) : std::string_view();
      while (valid) {
        const std::size_t comma = list.find(',');
        const std::string_view dimension = list.substr(0, comma);
        std::int32_t index = kRunning;
        valid = dimension == "*" || ParseIndex(dimension, index);
        dimensions_.push_back(index);
        if (comma == std::string_view::npos) {
          break;
        }
        list.remove_prefix(comma + 1);
      }
    } else if (valid) {
      valid = variable.empty();
    }
    // A lone ":" is well formed, but an index or dimensions need a name, so ":.3" and ":[1]" are
    // not.
    valid = valid && !(name.empty() && (writtenIndex_ != kNoIndex || !dimensions_.empty()));
  }
  // The parts are stored while they are being checked, so a failure resets the whole object to
  // drop those already read.
  if (!valid) {
    *this = VarDescription();
    verbatim_ = moniker;
    wellFormed_ = false;
  }
}

bool VarDescription::HasUnwrittenDimensions() const {
  return hasVariable_ && !variableName_.IsEmpty() && dimensions_.empty();
}

// Without brackets every flexible dimension of the variable is running.
void VarDescription::RunEveryDimensionOf(const VariableDefinition* definition) {
  // An unknown name keeps an empty dimension list, the same as a variable that has no dimensions.
  if (definition != nullptr) {
    dimensions_.assign(static_cast<std::size_t>(definition->DimensionCount()), kRunning);
  }
}

std::vector<Text> VarDescription::ObjectPath() const {
  std::vector<Text> segments;
  // Without this return, an empty path would yield one empty segment from the last emplace_back.
  if (objectPath_.IsEmpty()) {
    return segments;
  }
  std::string_view rest = objectPath_.View();
  for (std::size_t slash = rest.find('/'); slash != std::string_view::npos;
       slash = rest.find('/')) {
    segments.emplace_back(rest.substr(0, slash));
    rest.remove_prefix(slash + 1);
  }
  segments.emplace_back(rest);
  return segments;
}

bool VarDescription::IsEmpty() const {
  return wellFormed_ && !absolute_ && objectPath_.IsEmpty() && variableName_.IsEmpty();
}

// Malformed descriptions are equal only when their texts match. Otherwise the effective index
// counts, not the written one: ":Name" equals ":Name.0", as the catalogue gives Name the index 0.
bool VarDescription::IsEqual(const VarDescription& other) const {
  if (!wellFormed_ || !other.wellFormed_) {
    return !wellFormed_ && !other.wellFormed_ && verbatim_ == other.verbatim_;
  }
  return absolute_ == other.absolute_ && objectPath_ == other.objectPath_ &&
         hasVariable_ == other.hasVariable_ && variableName_ == other.variableName_ &&
         VariableIndex() == other.VariableIndex() && dimensions_ == other.dimensions_;
}

VarDescription VarDescription::GetVariablePart() const {
  VarDescription part;
  part.descriptionType_ = descriptionType_;
  if (!wellFormed_ || !hasVariable_) {
    return part;
  }
  part.hasVariable_ = true;
  part.variableName_ = variableName_;
  part.writtenIndex_ = writtenIndex_;
  part.dimensions_ = dimensions_;
  return part;
}

const VariableDefinition* VarDescription::Definition() const {
  if (!hasVariable_ || variableName_.IsEmpty()) {
    return nullptr;
  }
  return VariableCatalogue::Instance().Find(variableName_.View());
}

VariableType VarDescription::Type() const {
  const VariableDefinition* definition = Definition();
  return definition == nullptr ? kNoVariableType : definition->type;
}

std::int32_t VarDescription::VariableIndex() const {
  if (writtenIndex_ != kNoIndex) {
    return writtenIndex_;
  }
  const VariableDefinition* definition = Definition();
  return definition == nullptr ? kNoIndex : definition->index;
}

Text VarDescription::GetMoniker() const {
  return Format(false);
}

Text VarDescription::GetFilledMoniker(bool withVariableIndex) const {
  return Format(withVariableIndex);
}

Text VarDescription::Format(bool withVariableIndex) const {
  if (!wellFormed_) {
    return verbatim_;
  }
  // Written for every bound cell: the text is made once, at its length.
  const std::int32_t index = withVariableIndex ? VariableIndex() : writtenIndex_;
  // The sums here must follow the appends below. For ":T.3[*,2]" they are 2 for the name, 2 for
  // the index, 3 for brackets and comma and 2 for the dimensions: 9 characters.
  std::size_t length = (absolute_ ? 1 : 0) + objectPath_.View().size();
  if (hasVariable_) {
    length += 1 + variableName_.View().size();
    if (index != kNoIndex) {
      length += 1 + IndexText(index).View().size();
    }
    if (!dimensions_.empty()) {
      length += 1 + dimensions_.size();  // the brackets and the commas between
      for (const std::int32_t dimension : dimensions_) {
        length += IndexText::OfDimension(dimension).View().size();
      }
    }
  }
  std::string text;
  text.reserve(length);
  if (absolute_) {
    text += '/';
  }
  text += objectPath_.View();
  if (!hasVariable_) {
    return Text(std::move(text));
  }
  text += ':';
  text += variableName_.View();
  if (index != kNoIndex) {
    text += '.';
    text += IndexText(index).View();
  }
  if (!dimensions_.empty()) {
    text += '[';
    for (std::size_t i = 0; i < dimensions_.size(); ++i) {
      if (i > 0) {
        text += ',';
      }
      text += IndexText::OfDimension(dimensions_[i]).View();
    }
    text += ']';
  }
  return Text(std::move(text));
}

int VarDescription::NFlexDimensions(int which) const {
  if (which == 1) {
    return static_cast<int>(std::count(dimensions_.begin(), dimensions_.end(), kRunning));
  }
  return static_cast<int>(dimensions_.size());
}

std::int32_t VarDescription::DimensionIndex(int dimension) const {
  // A dimension that does not exist gives the same answer as an open one; compare with
  // NFlexDimensions() to tell them apart.
  if (dimension < 0 || dimension >= static_cast<int>(dimensions_.size())) {
    return kRunning;
  }
  return dimensions_[static_cast<std::size_t>(dimension)];
}

// Dimensions already chosen are passed over without using up an index, while a negative index is
// used up and leaves its dimension running. So [*,5,*] filled with {2} becomes [2,5,*], and with
// {-1, 4} it becomes [*,5,4]. Surplus indices are ignored.
void VarDescription::FillRunning(std::initializer_list<std::int32_t> indices) {
  auto next = indices.begin();
  for (std::int32_t& dimension : dimensions_) {
    if (next == indices.end()) {
      break;
    }
    if (dimension == kRunning) {
      const std::int32_t index = *next++;
      dimension = index < 0 ? kRunning : index;
    }
  }
}

// Without a variable part, the last path segment is looked up as an attachment variable:
// "/Feed/FluidPackage" asks for "FluidPackage". The first segment of an absolute path names an
// object, not a variable, so "/Feed" alone gives UnknownObject. The result is never a null
// definition's type: unknown names and non-attachments end there too.
const ObjectTypeInfo* VarDescription::GetLastAttachmentType() const {
  const VariableDefinition* definition = nullptr;
  if (hasVariable_) {
    definition = Definition();
  } else if (const std::size_t slash = objectPath_.View().rfind('/');
             !objectPath_.IsEmpty() && !(absolute_ && slash == std::string_view::npos)) {
    const std::string_view last =
        slash == std::string_view::npos ? objectPath_.View() : objectPath_.View().substr(slash + 1);
    definition = VariableCatalogue::Instance().Find(last);
  }
  if (definition == nullptr || definition->attachmentType == nullptr) {
    return UnknownObject;
  }
  return definition->attachmentType;
}
