/*
 * Turns a CLI11 command definition into a bash script in two stages. The command tree is first
 * flattened into a list of records, one per visible command, each known by a path such as
 * "/generate". That list is then printed twice: as the case arms that lead from the typed words to
 * a path, and as the arms that set the word lists for that path. The fixed script text surrounds
 * both in the order start, steps, middle, tables, end, and shell variables such as path, files and
 * positional tie the fixed and generated parts together, so a rename must be made in both.
 */
#include "BashCompletion.h"

#include <CLI/CLI.hpp>

#include <cctype>
#include <sstream>
#include <string>
#include <vector>

namespace {

// What a word after an option, or in a positional argument's place, names.
enum class ValueKind { kNone, kFile, kFolder, kOther };

// The type name ("FILE", or "TEXT:DIR" once a validator adds its own) tells.
ValueKind KindOfValue(const CLI::Option& option) {
  if (option.get_items_expected_max() == 0) {
    return ValueKind::kNone;  // a flag
  }
  std::istringstream words(option.get_type_name());
  ValueKind kind = ValueKind::kOther;
  // The last word that is recognised wins, and a name without one stays kOther. "TEXT:DIR" splits
  // into TEXT, which changes nothing, and DIR, which makes it a folder.
  for (std::string word; std::getline(words, word, ':');) {
    for (char& c : word) {
      c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    if (word == "FILE" || word == "PATH") {
      kind = ValueKind::kFile;
    } else if (word == "DIR" || word == "FOLDER" || word == "DIRECTORY") {
      kind = ValueKind::kFolder;
    }
  }
  return kind;
}

// What one command (or the program before any command) offers.
struct CommandWords {
  std::string path;  // "/generate"; empty for the program itself
  std::vector<std::string> options;
  std::vector<std::string> fileOptions;
  std::vector<std::string> folderOptions;
  std::vector<std::string> otherValueOptions;
  std::vector<std::string> commands;
  ValueKind positional = ValueKind::kNone;
};

// The reference points into `words`, so inserting into it changes the record itself. kNone shares
// the last list only to complete the switch; AddOption does not call this for a flag.
std::vector<std::string>& OptionsTaking(CommandWords& words, ValueKind kind) {
  switch (kind) {
    case ValueKind::kFile:
      return words.fileOptions;
    case ValueKind::kFolder:
      return words.folderOptions;
    case ValueKind::kNone:
    case ValueKind::kOther:
      break;
  }
  return words.otherValueOptions;
}

void AddOption(const CLI::Option& option, CommandWords& words) {
  if (option.get_group().empty()) {
    return;  // hidden
  }
  const ValueKind kind = KindOfValue(option);
  // An argument with a short or long name goes on as an option, even if it can also be given by
  // position.
  if (!option.nonpositional()) {
    // The script does not count positional arguments, so one kind has to serve for the whole
    // command: the first one that takes a value decides it.
    if (words.positional == ValueKind::kNone) {
      words.positional = kind;
    }
    return;
  }
  std::vector<std::string> names;
  for (const std::string& name : option.get_snames()) {
    names.push_back("-" + name);
  }
  for (const std::string& name : option.get_lnames()) {
    names.push_back("--" + name);
  }
  words.options.insert(words.options.end(), names.begin(), names.end());
  // The names of an option with a value go into two lists: `options`, to be offered themselves,
  // and the list of their kind, to decide what is offered after them.
  if (kind != ValueKind::kNone) {
    std::vector<std::string>& taking = OptionsTaking(words, kind);
    taking.insert(taking.end(), names.begin(), names.end());
  }
}

// Adds the command's own record before those of its subcommands, and extends the path at each
// level: "" becomes "/generate" for a subcommand generate of the program.
void Collect(const CLI::App& command, const std::string& path, std::vector<CommandWords>& all) {
  CommandWords words;
  words.path = path;
  for (const CLI::Option* option : command.get_options()) {
    AddOption(*option, words);
  }
  // With a filter, CLI11 goes through the defined subcommands; without one it gives those parsed
  // from a command line. A subcommand in no group is dropped here together with everything below
  // it.
  const std::vector<const CLI::App*> subcommands =
      command.get_subcommands([](const CLI::App* sub) { return !sub->get_group().empty(); });
  for (const CLI::App* sub : subcommands) {
    words.commands.push_back(sub->get_name());
  }
  all.push_back(words);
  for (const CLI::App* sub : subcommands) {
    Collect(*sub, path + "/" + sub->get_name(), all);
  }
}

std::string Joined(const std::vector<std::string>& words) {
  std::string text;
  for (const std::string& word : words) {
    text += (text.empty() ? "" : " ") + word;
  }
  return text;
}

// Makes a name bash accepts for a function: "my-tool" becomes "_my_tool".
std::string FunctionName(const std::string& program) {
  std::string name = "_";
  for (const char c : program) {
    name += std::isalnum(static_cast<unsigned char>(c)) != 0 ? c : '_';
  }
  return name;
}

// The script's end compares these words with "file" and "folder"; "other" and the empty word both
// fall through to offering commands and options.
const char* KindWord(ValueKind kind) {
  switch (kind) {
    case ValueKind::kFile:
      return "file";
    case ValueKind::kFolder:
      return "folder";
    case ValueKind::kOther:
      return "other";
    case ValueKind::kNone:
      break;
  }
  return "";
}

// Which words lead from one command to the next: "/generate" after "".
void WriteCommandSteps(const std::vector<CommandWords>& all, std::ostream& out) {
  // This runs once for each word before the cursor. A word that continues no known path matches no
  // arm and leaves the path alone, so in "--x generate" the first word is passed over and the
  // second leads to "/generate".
  out << "    case \"$path/${COMP_WORDS[i]}\" in\n";
  for (const CommandWords& words : all) {
    for (const std::string& command : words.commands) {
      out << "      '" << words.path << "/" << command << "') path+=/${COMP_WORDS[i]} ;;\n";
    }
  }
  out << "    esac\n";
}

// Each record gets an arm, the program's own being the empty pattern '', which matches while no
// command has been typed.
void WriteCommandTables(const std::vector<CommandWords>& all, std::ostream& out) {
  out << "  case $path in\n";
  for (const CommandWords& words : all) {
    out << "    '" << words.path << "')\n"
        << "      options='" << Joined(words.options) << "'\n"
        << "      commands='" << Joined(words.commands) << "'\n"
        << "      files='" << Joined(words.fileOptions) << "'\n"
        << "      folders='" << Joined(words.folderOptions) << "'\n"
        << "      values='" << Joined(words.otherValueOptions) << "'\n"
        << "      positional='" << KindWord(words.positional) << "' ;;\n";
  }
  out << "  esac\n";
}

// The fixed parts of the script; @F@ stands for the function's name, @P@ for the program's.
constexpr const char* kScriptStart =
    R"(# bash completion for @P@, made from its command line by '@P@ --bash-completion'.

@F@_paths() {  # -f WORD: files, -d WORD: folders
  compopt -o filenames 2>/dev/null
  mapfile -t COMPREPLY < <(compgen "$1" -- "$2")
}

@F@() {
  local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD - 1]}
  # bash splits --option=value at the '='.
  if [[ $cur == = ]]; then
    cur=
  elif [[ $prev == = ]]; then
    prev=${COMP_WORDS[COMP_CWORD - 2]}
  fi
  # The command given so far, as a path: /generate.
  local path= i
  for ((i = 1; i < COMP_CWORD; i++)); do
)";

// Closes the loop that the start opened and the steps filled. It holds neither mark, so it is
// written without Filled.
constexpr const char* kScriptMiddle = R"(  done
  local options= commands= files= folders= values= positional=
)";

// The word before the cursor is tested first, since an option waiting for its value outranks
// everything else. Spaces around list and word make only whole names match, so "-o" is not found
// inside "--out-of". The -n test matters because an empty prev would search for two spaces, which
// is exactly what an empty list looks like once padded.
constexpr const char* kScriptEnd = R"(  COMPREPLY=()
  if [[ -n $prev && " $files " == *" $prev "* ]]; then
    @F@_paths -f "$cur"
  elif [[ -n $prev && " $folders " == *" $prev "* ]]; then
    @F@_paths -d "$cur"
  elif [[ -n $prev && " $values " == *" $prev "* ]]; then
    :  # a value to type: nothing to offer
  elif [[ $cur != -* && $positional == file ]]; then
    @F@_paths -f "$cur"
  elif [[ $cur != -* && $positional == folder ]]; then
    @F@_paths -d "$cur"
  else
    mapfile -t COMPREPLY < <(compgen -W "$commands $options" -- "$cur")
  fi
}

complete -F @F@ @P@
)";

std::string Filled(std::string text, const std::string& function, const std::string& program) {
  for (const auto& [mark, value] : {std::pair{"@F@", function}, std::pair{"@P@", program}}) {
    // The search goes on behind the inserted value, so a value that contains the mark itself
    // cannot keep the loop running forever.
    for (std::size_t at = text.find(mark); at != std::string::npos;
         at = text.find(mark, at + value.size())) {
      text.replace(at, std::string(mark).size(), value);
    }
  }
  return text;
}

}  // namespace

void WriteBashCompletion(const CLI::App& app, std::ostream& out) {
  std::vector<CommandWords> all;
  Collect(app, "", all);
  // This name is what `complete` registers the function for, so it has to be the one typed at the
  // prompt.
  const std::string program = app.get_name();
  const std::string function = FunctionName(program);
  out << Filled(kScriptStart, function, program);
  WriteCommandSteps(all, out);
  out << kScriptMiddle;
  WriteCommandTables(all, out);
  out << Filled(kScriptEnd, function, program);
}
