/*
 * Turns a request into a loaded case and three parallel lists: templates, objects and the names
 * the user knows those objects by. LoadWorkbookInputs sets the order: the case is loaded first,
 * then each template is checked and its objects looked up in the case, and the unit set is
 * selected last. Problems found on the way leave as an InputError worded for the user. Other
 * functions here pass limits and facts about the run to the plug-in and front end as text, through
 * the host settings.
 */
#include "WorkbookInputs.h"

#include <fnmatch.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "AppError.h"
#include "ObjectLookup.h"
#include "Wording.h"
#include "host/ObjectTypeInfo.h"
#include "host/UnitSystem.h"
#include "host/model/CaseFileLoader.h"

namespace {

// Problems with a file the program reads, in words; empty when it can be read.
std::string UnreadableBecause(const std::string& path) {
  std::error_code error;
  // This form of status does not throw, so a failed lookup also ends up as words for the caller's
  // message.
  const std::filesystem::file_status status = std::filesystem::status(path, error);
  if (!std::filesystem::exists(status)) {
    return "there is no such file";
  }
  // Tested before the open, because on POSIX systems opening a folder for reading can succeed and
  // fail only at the first read.
  if (std::filesystem::is_directory(status)) {
    return "it is a folder, not a file";
  }
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    // errno still holds the reason the open failed; a call placed in between could overwrite it.
    return std::strerror(errno);
  }
  return std::string();
}

}  // namespace

std::unique_ptr<SimulationCase> LoadCase(const std::string& casePath, ProgressDisplay& display) {
  if (const std::string problem = UnreadableBecause(casePath); !problem.empty()) {
    throw InputError("the case file " + casePath + " cannot be read: " + problem);
  }
  display.StartPhase("Reading the case " + casePath);
  std::unique_ptr<SimulationCase> plant;
  try {
    plant = LoadCaseFile(casePath);
  } catch (const CaseFileError& error) {
    // EndPhase is not reached on this path, so the progress line is cleared before the error goes
    // up. Exceptions other than CaseFileError pass through untranslated.
    display.ClearLine();
    throw InputError(std::string("the case file cannot be loaded: ") + error.what());
  }
  const auto objects = static_cast<long long>(plant->Objects().size());
  display.EndPhase("Read the case \"" + plant->Name().Str() + "\": " + Counted(objects, "object"));
  return plant;
}

namespace {

// A size as the user gives the limit: "64 MB", "512 KB", "1000 bytes".
std::string SizeText(std::uint64_t bytes) {
  // Units of 1024, unlike ByteSize, and only exact multiples are shortened: 1572864 bytes is not a
  // whole megabyte, so it reads "1536 KB", and nothing is lost to rounding.
  constexpr std::uint64_t kKilobyte = 1024;
  constexpr std::uint64_t kMegabyte = 1024 * kKilobyte;
  if (bytes >= kMegabyte && bytes % kMegabyte == 0) {
    return std::to_string(bytes / kMegabyte) + " MB";
  }
  if (bytes >= kKilobyte && bytes % kKilobyte == 0) {
    return std::to_string(bytes / kKilobyte) + " KB";
  }
  return std::to_string(bytes) + " bytes";
}

// Rounded up to a whole megabyte, for a limit that would admit the file.
std::string MegabytesAtLeast(std::uint64_t bytes) {
  // One byte over 64 MB is 67108865; adding 1048575 gives 68157440, which shifts down to 65, so
  // the text is "65MB". There is no space, so it stays one argument on a command line.
  return std::to_string((bytes + (1 << 20) - 1) >> 20) + "MB";
}

void CheckTemplateSize(const std::string& path, std::uint64_t maxTemplateBytes) {
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(path, error);
  // A template of exactly the limit passes.
  if (!error && size > maxTemplateBytes) {
    throw InputError("the template " + path + " is " + SizeText(size) + ", more than the " +
                     SizeText(maxTemplateBytes) + " that --max-template-size allows: reading " +
                     "it would take many times that in memory; if the template is right, " +
                     "raise the limit (--max-template-size " + MegabytesAtLeast(size) + ")");
  }
}

}  // namespace

std::vector<std::string> RunInputs(const WorkbookRequest& request) {
  // Nothing is filtered: an empty `jobPath` gives an empty entry, and a template named twice is
  // listed twice.
  std::vector<std::string> inputs{request.casePath, request.jobPath};
  inputs.insert(inputs.end(), request.templates.begin(), request.templates.end());
  if (const char* project = std::getenv("TELM_VBA_PROJECT")) {
    inputs.emplace_back(project);
  }
  return inputs;
}

void ApplyLimits(const WorkbookRequest& request) {
  SetHostSetting(kMaxDescriptionCellsSetting, std::to_string(request.maxCells));
}

void TellFrontEnd(const std::string& casePath, bool frontPage) {
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(casePath, error);
  // lexically_normal works on the text alone, so "." and ".." go but symbolic links are not
  // resolved. If no absolute path can be made, the path is passed on as given.
  SetHostSetting(kCaseFileSetting, error ? casePath : absolute.lexically_normal().string());
  SetHostSetting(kProgramVersionSetting, TELM_VERSION);
  SetHostSetting(kFrontPageSetting, frontPage ? "yes" : "no");
}

namespace {

// The objects a choice names, in case order, as the user would name each.
std::vector<std::pair<Viewable*, std::string>> ChosenObjects(const SimulationCase& plant,
                                                             const ObjectChoice& choice,
                                                             const std::string& templatePath) {
  std::vector<std::pair<Viewable*, std::string>> chosen;
  if (choice.by == ObjectChoice::By::kObject) {
    chosen.emplace_back(&FindCaseObject(plant, choice.text), choice.text);
    return chosen;
  }
  // A null `type` is how the loop and the final message recognise a --match choice. An unknown
  // type therefore has to throw here, or its name would be used as a pattern.
  const ObjectTypeInfo* type = nullptr;
  if (choice.by == ObjectChoice::By::kType) {
    type = plant.FindType(choice.text);
    if (type == nullptr) {
      throw InputError("the case has no type \"" + choice.text + "\" (--type for " + templatePath +
                       "); 'telm-workbook inspect --case " +
                       "FILE' lists the "
                       "objects with their types");
    }
  }
  for (ModelObject* object : plant.Objects()) {
    const std::string name = object->GetName().Str();
    // fnmatch returns 0 for a match, so "E-1*" takes "E-100". With no flags set, "*" also matches
    // a slash.
    const bool wanted = type != nullptr ? object->TypeInfo()->IsA(type)
                                        : fnmatch(choice.text.c_str(), name.c_str(), 0) == 0;
    if (wanted) {
      chosen.emplace_back(object, name);
    }
  }
  if (chosen.empty()) {
    throw InputError(type != nullptr ? "no object of the case is a " + choice.text +
                                           " or a kind of one (--type for " + templatePath + ")"
                                     : "no object of the case has a name that matches \"" +
                                           choice.text + "\" (--match for " + templatePath + ")");
  }
  return chosen;
}

}  // namespace

WorkbookInputs MakeWorkbookInputs(std::unique_ptr<SimulationCase> plant,
                                  const std::vector<std::string>& templates,
                                  const std::vector<ObjectChoice>& objects,
                                  std::uint64_t maxTemplateBytes) {
  WorkbookInputs inputs;
  // The object pointers gathered below refer to this case, so they are good only while
  // `inputs.plant` lives. Returning the struct moves the owner, not the case itself.
  inputs.plant = std::move(plant);
  SetHostSetting(kCaseNameSetting, inputs.plant->Name().Str());
  for (std::size_t i = 0; i < templates.size() && i < objects.size(); ++i) {
    const std::string& path = templates[i];
    if (const std::string problem = UnreadableBecause(path); !problem.empty()) {
      throw InputError("the template " + path + " cannot be read: " + problem);
    }
    CheckTemplateSize(path, maxTemplateBytes);
    // A template whose choice names three objects is appended three times. The three lists must
    // grow together, since entry k of each describes the same layout.
    for (const auto& [object, name] : ChosenObjects(*inputs.plant, objects[i], path)) {
      inputs.templates.Append(Text(path));
      inputs.objects.Append(object);
      inputs.objectMonikers.push_back(name);
    }
  }
  return inputs;
}

void SelectUnitSet(const std::string& name) {
  // An empty name returns before the unit system is asked, which leaves the default set in force.
  if (name.empty() || UnitSystem::Instance().SelectUnitSet(Text(name))) {
    return;
  }
  std::string sets;
  for (const Text& set : UnitSystem::Instance().UnitSetNames()) {
    sets += (sets.empty() ? "" : ", ") + set.Str();
  }
  throw InputError("the case has no unit set \"" + name + "\"" +
                   (sets.empty() ? std::string(": it has none") : "; it has " + sets));
}

WorkbookInputs LoadWorkbookInputs(const WorkbookRequest& request, ProgressDisplay& display) {
  WorkbookInputs inputs = MakeWorkbookInputs(LoadCase(request.casePath, display), request.templates,
                                             request.objects, request.maxTemplateBytes);
  // Comes after the case is loaded, as the sets are the case's own. If it throws, `inputs` goes
  // out of scope and releases the case.
  SelectUnitSet(request.unitSet);
  return inputs;
}
