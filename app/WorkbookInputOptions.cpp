/*
 * Declares the command line options for a workbook's inputs, then checks how they fit together
 * after parsing. Most values are written straight into the request, but the three object options
 * are only registered: their order among each other matters, and it is read back from the parsed
 * command. So the calls go in order: add the options, parse, collect the choices into the
 * request's objects, then look for a pairing problem. Both checks return a message, or an empty
 * string when they find nothing.
 */
#include "WorkbookInputOptions.h"

#include <CLI/CLI.hpp>

#include <map>

namespace {

// The options that choose a template's objects, in the order they were given.
constexpr const char* kObjectOption = "--object";
constexpr const char* kTypeOption = "--type";
constexpr const char* kMatchOption = "--match";

// No variable is bound, so the values stay in the option. TakeAll keeps those of repeated uses,
// and expected(1) lets each use take one.
void AddObjectChoice(CLI::App& command, const char* name, const char* help, const char* value) {
  command.add_option(name)
      ->description(help)
      ->expected(1)
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll)
      ->type_name(value);
}

}  // namespace

// The options hold references to the request's fields, so it must outlive the parsing; a field
// whose option is not given keeps its value.
void AddWorkbookInputs(CLI::App& command, WorkbookRequest& request) {
  command
      .add_option("--job", request.jobPath,
                  "A job file (JSON) naming the case, the output and the sheets: each template "
                  "with its objects, type or pattern (docs/templates.md, \"Job files\")")
      ->type_name("FILE");
  command.add_option("--case", request.casePath, "The case file (JSON) with the objects")
      ->type_name("FILE");
  command
      .add_option("--template", request.templates,
                  "A workbook template (XML); give one --object, --type or --match for each, in "
                  "the same order")
      ->expected(1)
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll)
      ->type_name("FILE");
  AddObjectChoice(command, kObjectOption,
                  "The object the template before it is for: its name in the case (E-100), "
                  "or a path of attachments from it (E-100/Feed)",
                  "OBJECT");
  AddObjectChoice(command, kTypeOption,
                  "Lay the template before it out for every object of this type, or of a kind "
                  "of it, in case order (Stream)",
                  "TYPE");
  AddObjectChoice(command, kMatchOption,
                  "Lay the template before it out for every object whose name matches this "
                  "shell-style pattern, in case order ('S-1*', 'E-10?')",
                  "GLOB");
  command
      .add_option("--unit-set", request.unitSet,
                  "The case's unit set to show values and units in (default: the case's own "
                  "default unit set)")
      ->type_name("NAME");
  // With false, KB counts as 1024, so 64MB is 64 * 1024 * 1024 = 67108864 bytes, the same as the
  // request's default.
  command
      .add_option("--max-template-size", request.maxTemplateBytes,
                  "Refuse a template larger than this before reading it (default 64MB; "
                  "suffixes KB, MB, GB)")
      ->transform(CLI::AsSizeValue(false))
      ->type_name("SIZE");
  command
      .add_option("--max-cells", request.maxCells,
                  "Stop with an error when the description would hold more cells than this "
                  "(default 10000000)")
      ->check(CLI::PositiveNumber)
      ->type_name("N");
}

std::vector<ObjectChoice> ObjectChoices(const CLI::App& command) {
  std::vector<ObjectChoice> choices;
  std::map<const CLI::Option*, std::size_t> used;
  for (const CLI::Option* option : command.parse_order()) {
    const std::string name = option->get_name();
    ObjectChoice::By by = ObjectChoice::By::kObject;
    if (name == kTypeOption) {
      by = ObjectChoice::By::kType;
    } else if (name == kMatchOption) {
      by = ObjectChoice::By::kMatch;
    } else if (name != kObjectOption) {
      continue;
    }
    // parse_order() lists an option again for each use, and the counter finds which of its results
    // that use gave. For --object A --type B --object C the indexes are 0, 0 and 1, giving A, B,
    // C.
    const std::size_t index = used[option]++;
    if (index < option->results().size()) {
      choices.push_back({by, option->results()[index]});
    }
  }
  return choices;
}

std::string PairingProblem(const WorkbookRequest& request) {
  const std::size_t templates = request.templates.size();
  const std::size_t objects = request.objects.size();
  if (templates > objects) {
    // Pairs go by position, so the first template without a choice is at index `objects`: with
    // three templates and one choice, the second is named.
    return "the template " + request.templates[objects] +
           " has no --object, --type or --match: give each --template the objects it is for";
  }
  if (objects > templates) {
    const ObjectChoice& spare = request.objects[templates];
    const char* option = spare.by == ObjectChoice::By::kType    ? kTypeOption
                         : spare.by == ObjectChoice::By::kMatch ? kMatchOption
                                                                : kObjectOption;
    return std::string(option) + " " + spare.text +
           " has no --template: give each --object, --type or --match the --template to lay "
           "it out with";
  }
  return std::string();
}

std::string MissingInput(const WorkbookRequest& request) {
  if (!request.jobPath.empty()) {
    return std::string();  // the job file may give them; checked once it is read
  }
  // The case is looked at first, so when both are missing only it is named.
  if (request.casePath.empty()) {
    return "--case is required (or a job file, --job, that names the case)";
  }
  if (request.templates.empty()) {
    return "--template is required (or a job file, --job, with sheets)";
  }
  return std::string();
}
