/*
 * Reads a job file and merges it into the request of a run. ApplyJob leads through it: ReadJobFile
 * loads the text, JobReader parses and checks it, ApplyJobFile merges the result, and only then
 * does ApplyJob test what is still missing. JobReader keeps the raw text beside the parsed
 * document, because LineOfKey searches that text for the line numbers of its reports. Faults in
 * the file raise InputError, values missing after the merge raise UsageError. The lists
 * `templates` and `objects` form pairs by position, so each step that adds to one must add to the
 * other.
 */
#include "JobFile.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "AppError.h"
#include "host/model/CaseFileError.h"
#include "host/model/CaseJson.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// The line of the `index`-th (from 0) occurrence of `"key"` in the text: where a report about
// that entry points the user to. 0 when it is not found.
long LineOfKey(const std::string& text, const std::string& key, std::size_t index) {
  // The quotes are part of the search, so that "template" does not match inside "templates".
  const std::string quoted = "\"" + key + "\"";
  std::size_t at = 0;
  for (std::size_t found = 0;; ++found) {
    at = text.find(quoted, at);
    if (at == std::string::npos) {
      return 0;
    }
    if (found == index) {
      return 1 + static_cast<long>(std::count(text.begin(), text.begin() + at, '\n'));
    }
    at += quoted.size();
  }
}

class JobReader {
 public:
  JobReader(std::string path, std::string text) : path_(std::move(path)), text_(std::move(text)) {}

  // Unknown keys are checked before required ones, so a misspelled "sheet" is reported as the
  // unknown key it is and not as missing "sheets".
  JobFile Read() {
    json document;
    try {
      document = ParseCaseJson(text_, path_);
    } catch (const CaseFileError& error) {
      // A parse failure is raised again as InputError, the type that the other checks of the
      // reader use.
      throw InputError(std::string("the job file cannot be read: ") + error.what());
    }
    if (!document.is_object()) {
      Fail(1, "a job file is a JSON object: {\"case\": ..., \"sheets\": [...]}");
    }
    JobFile job;
    job.path = path_;
    for (const auto& [key, value] : document.items()) {
      if (key != "case" && key != "output" && key != "sheets") {
        Fail(LineOfKey(text_, key, 0),
             "\"" + key + "\" is not a key of a job file (case, output, sheets)");
      }
    }
    job.casePath = PathOf(document, "case");
    job.output = PathOf(document, "output");
    // contains comes first because [] on a json that is not const would insert a null under a
    // missing key. An empty list passes: the templates may come from the command line, and
    // ApplyJob checks for that later.
    if (!document.contains("sheets") || !document["sheets"].is_array()) {
      Fail(LineOfKey(text_, "sheets", 0),
           "\"sheets\" must be a list of {\"template\": ..., and \"objects\", \"type\" or "
           "\"match\"}");
    }
    std::size_t index = 0;
    for (const json& sheet : document["sheets"]) {
      ReadSheet(sheet, index++, job);
    }
    return job;
  }

 private:
  [[noreturn]] void Fail(long line, const std::string& what) const {
    throw InputError(path_ + (line > 0 ? ":" + std::to_string(line) : std::string()) + ": " + what);
  }

  // A path of the job, relative to the job file; empty when the key is absent.
  std::string PathOf(const json& entry, const char* key) const {
    // An absent key is no error here, since the command line may give the value. The check must
    // stay before entry[key], which is undefined for a missing key of a const json.
    if (!entry.contains(key)) {
      return std::string();
    }
    if (!entry[key].is_string() || entry[key].get<std::string>().empty()) {
      Fail(LineOfKey(text_, key, 0), std::string("\"") + key + "\" must be a file name");
    }
    return Relative(entry[key].get<std::string>());
  }

  // With the job file "jobs/plant.json", "stream.xml" becomes "jobs/stream.xml". A job file named
  // without a folder leaves the name as it is.
  std::string Relative(const std::string& file) const {
    const fs::path given(file);
    if (given.is_absolute()) {
      return file;
    }
    const fs::path folder = fs::path(path_).parent_path();
    return (folder.empty() ? given : folder / given).string();
  }

  // Adds one or more template and choice pairs to `job`, or none for an empty "objects" list. The
  // line found for "template" is used in all reports about the sheet, even those about another
  // key.
  void ReadSheet(const json& sheet, std::size_t index, JobFile& job) const {
    const long line = LineOfKey(text_, "template", index);
    const std::string where = "sheets[" + std::to_string(index) + "]: ";
    if (!sheet.is_object() || !sheet.contains("template") || !sheet["template"].is_string()) {
      Fail(line, where + "each sheet needs \"template\": the template file");
    }
    const std::string templatePath = Relative(sheet["template"].get<std::string>());
    int choices = 0;
    for (const auto& [key, value] : sheet.items()) {
      if (key == "template") {
        continue;
      }
      if (key != "objects" && key != "type" && key != "match") {
        Fail(line, where + "\"" + key +
                       "\" is not a key of a sheet (template, and one of "
                       "objects, type, match)");
      }
      // Counts only permitted keys, as an unknown one has failed above. A sheet with both "type"
      // and "match" counts 2 and is refused, one with "template" alone counts 0.
      ++choices;
    }
    if (choices != 1) {
      Fail(line, where + "a sheet takes exactly one of \"objects\", \"type\" and \"match\"");
    }
    if (sheet.contains("objects")) {
      const json& objects = sheet["objects"];
      // A single name becomes a list of one, so one loop serves both spellings. json::array makes
      // sure that the braces build an array.
      const json list = objects.is_array() ? objects : json::array({objects});
      for (const json& object : list) {
        if (!object.is_string()) {
          Fail(line, where + "\"objects\" is an object's name or a list of names");
        }
        // The template is repeated for each object: "objects": ["T-100", "T-200"] adds the same
        // template twice, each time with its own name.
        job.templates.push_back(templatePath);
        job.objects.push_back({ObjectChoice::By::kObject, object.get<std::string>()});
      }
      return;
    }
    const bool byType = sheet.contains("type");
    // Exactly one choice is present and it is not "objects", so when "type" is missing "match"
    // must exist, and reading it from the const json is valid.
    const json& value = byType ? sheet["type"] : sheet["match"];
    if (!value.is_string()) {
      Fail(line, where + (byType ? "\"type\" is a type's name" : "\"match\" is a pattern"));
    }
    job.templates.push_back(templatePath);
    job.objects.push_back(
        {byType ? ObjectChoice::By::kType : ObjectChoice::By::kMatch, value.get<std::string>()});
  }

  std::string path_;
  std::string text_;
};

}  // namespace

JobFile ReadJobFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  // A directory is tested for separately, because on some platforms opening one as a stream
  // succeeds and only the reading fails.
  if (!file || fs::is_directory(path)) {
    throw InputError("the job file " + path + " cannot be read");
  }
  std::ostringstream text;
  text << file.rdbuf();
  return JobReader(path, text.str()).Read();
}

// Without a job file nothing is changed or checked, so the tests for missing values below hold
// only for runs that name one.
void ApplyJob(WorkbookRequest& request, std::string* output, bool outputRequired) {
  if (request.jobPath.empty()) {
    return;
  }
  // Takes the job's output when the caller passed null and has no use for it.
  std::string ignored;
  ApplyJobFile(ReadJobFile(request.jobPath), request, output != nullptr ? *output : ignored);
  if (request.casePath.empty()) {
    throw UsageError("no case: give --case, or \"case\" in the job file " + request.jobPath);
  }
  if (request.templates.empty()) {
    throw UsageError("no template: give --template, or \"sheets\" in the job file " +
                     request.jobPath);
  }
  if (outputRequired && output != nullptr && output->empty()) {
    throw UsageError("no output: give --output, or \"output\" in the job file " + request.jobPath);
  }
}

// Single values and lists merge differently: a case or output already set wins over the job's,
// while sheets of both sources are kept.
void ApplyJobFile(const JobFile& job, WorkbookRequest& request, std::string& output) {
  if (request.casePath.empty()) {
    request.casePath = job.casePath;
  }
  // Both lists grow at the front by the same count, so the pairs already in the request move
  // together and still match.
  request.templates.insert(request.templates.begin(), job.templates.begin(), job.templates.end());
  request.objects.insert(request.objects.begin(), job.objects.begin(), job.objects.end());
  if (output.empty()) {
    output = job.output;
  }
}
