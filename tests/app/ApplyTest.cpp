// apply run as a user runs it: what it writes, what it refuses, and that a
// refused or dry run leaves every file as it was.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>

#include "ProgramRun.h"
#include "TestWorkbook.h"
#include "host/VarDescription.h"
#include "host/model/CaseFileLoader.h"
#include "support/TemplateFiles.h"
#include "xlsx/bindings/BindingsForm.h"

namespace {

namespace fs = std::filesystem;
using namespace TelmXlsx;

// Written as a person would, with a layout apply must keep.
constexpr const char* kCase = R"({
  "name": "Test plant",
  "unitSets": ["SI", "Field"],
  "quantities": [
    {"name": "Temperature", "units": {"SI": "K", "Field": {"unit": "F", "scale": 1.8, "offset": -459.67}}}
  ],
  "variables": [
    {"name": "Temperature", "type": "Temperature", "state": "specified"},
    {"name": "Note", "type": "Text", "state": "specified"}
  ],
  "types": [{"name": "Stream", "variables": ["Temperature", "Note"]}],
  "objects": [
    {"name": "S1", "type": "Stream",
     "values": {"Temperature": 300.0,   "Note": "feed"}}
  ]
}
)";

// A cell without a t attribute is a number in a sheet's XML. The text goes in as given: "B2" and
// "90" make <c r="B2"><v>90</v></c>.
std::string NumberCell(const char* reference, const char* number) {
  return std::string("<c r=\"") + reference + "\"><v>" + number + "</v></c>";
}

// What the user left in the workbook's two input cells, and what it was made from.
struct Edits {
  // Left at their defaults, the members describe a workbook nobody edited: both cells show what
  // the bindings say they were made with. A test changes just the members its situation needs.
  std::string temperature = NumberCell("B2", "80.33");  // as written: 300 K in F
  std::string note = InlineCell("B3", "feed");
  // In the case's unit, K, while shown is the same temperature in F; the two must be changed
  // together. By the scale and offset in kCase, 300 * 1.8 - 459.67 = 80.33, and 290 gives 62.33.
  std::string madeFrom = "300";  // the temperature the case held, and as the cell showed it
  std::string shown = "80.33";
  std::string caseName = "Test plant";
  std::string sheet = "Streams";
  std::string temperatureMoniker = "/S1:Temperature";
};

Edits Temperature(const char* number) {
  Edits edits;
  edits.temperature = NumberCell("B2", number);
  return edits;
}

class Apply : public ::testing::Test {
 protected:
  // Each test gets a new fixture, and with it its own folder and an unedited case.
  void SetUp() override { casePath = folder.Write("plant.case.json", kCase); }

  // A workbook made from the case and edited: its Streams sheet shows the
  // temperature (F) in B2 and the note in B3.
  std::string Workbook(const Edits& edits) const {
    // The bindings hold what the workbook was made from, and the sheet below holds what the user
    // left in it. Keeping the two apart lets a test make an edit, a conflict or a workbook of
    // another case.
    BindingsWriter bindings(edits.caseName, "Field");
    const std::uint32_t sheet = bindings.AddSheet(edits.sheet);
    // The old value is given twice, as the case held it and as the cell showed it. For the text
    // cell below, the second is left "".
    bindings.AddCell(sheet, "B2",
                     bindings.DetailsNumber({ValueKind::kNumber, BoundState::kSpecified,
                                             "Temperature", "F", Access::kInput}),
                     edits.temperatureMoniker, edits.madeFrom, edits.shown);
    bindings.AddCell(
        sheet, "B3",
        bindings.DetailsNumber({ValueKind::kText, BoundState::kSpecified, "", "", Access::kInput}),
        "/S1:Note", "feed", "");
    const std::string cells =
        "<row r=\"2\">" + edits.temperature + "</row><row r=\"3\">" + edits.note + "</row>";
    // Every call writes the same book.xlsx, so a later call replaces the workbook of an earlier
    // one.
    const std::string path = (folder.Path() / "book.xlsx").string();
    TestWorkbook()
        .Sheet({edits.sheet, cells, "", ""})
        .Sheet(BindingsSheet(bindings.CellTexts()))
        .Write(path);
    return path;
  }

  // Writes the workbook anew before it starts the program, so a test that compares the folder
  // before and after has to call Workbook itself and take its snapshot after that. extra must say
  // where the result goes.
  ProgramResult Run(const Edits& edits, std::vector<std::string> extra) const {
    std::vector<std::string> arguments{"apply",      "--case",        casePath,
                                       "--workbook", Workbook(edits), "--quiet"};
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    return RunProgram(arguments);
  }

  // Every file of the folder with its content.
  std::map<std::string, std::string> Files() const {
    // Comparing two of these maps finds a file that was added, removed or changed, including a
    // partial file left behind. Only the folder itself is listed, not folders within it.
    std::map<std::string, std::string> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder.Path())) {
      files[entry.path().filename().string()] = folder.Read(entry.path().filename().string());
    }
    return files;
  }

  ScratchFolder folder;
  std::string casePath;
};

TEST_F(Apply, WritesOnlyTheEditedValuesIntoANewCaseThatLoads) {
  // 90 F is (90 + 459.67) / 1.8 = 305.3722... K, the number expected in the new case below.
  Edits edits = Temperature("90");
  edits.note = InlineCell("B3", "warm feed");
  const ProgramResult run = Run(edits, {"--output", (folder.Path() / "new.json").string()});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_NE(run.out.find("  Stream \"S1\":\n"
                         "    Streams!B2 (/S1:Temperature): 80.33 F -> 90 F (in the case file: "
                         "300 K -> 305.37222222222226 K)\n"
                         "    Streams!B3 (/S1:Note): \"feed\" -> \"warm feed\"\n"
                         "2 values changed in 1 object.\n"),
            std::string::npos)
      << run.out;
  // The expected file is the original with just the two values exchanged, so comparing whole texts
  // also checks that the layout is kept, down to the three spaces before "Note".
  std::string expected = kCase;
  expected.replace(expected.find("300.0"), 5, "305.37222222222226");
  // The search takes in the quotes, 6 characters in all, so that the whole JSON string is
  // replaced.
  expected.replace(expected.find("\"feed\""), 6, "\"warm feed\"");
  EXPECT_EQ(folder.Read("new.json"), expected);
  EXPECT_EQ(folder.Read("plant.case.json"), kCase);
  const std::unique_ptr<SimulationCase> loaded =
      LoadCaseFile((folder.Path() / "new.json").string());
  // EXPECT_EQ compares doubles exactly, so the digits written have to read back as this very
  // number.
  EXPECT_EQ(loaded->FindObject("S1")->Value(VarDescription(":Temperature")), 305.37222222222226);
  EXPECT_EQ(loaded->FindObject("S1")->TextValue(VarDescription(":Note")), "warm feed");
}

TEST_F(Apply, InPlaceKeepsTheOriginalAsBakAndSaysWhenItReplacesAnEarlierOne) {
  ProgramResult run = Run(Temperature("90"), {"--in-place"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(folder.Read("plant.case.json.bak"), kCase);
  EXPECT_NE(folder.Read("plant.case.json").find("305.37222222222226"), std::string::npos);
  EXPECT_NE(run.out.find("Kept the original as " + casePath + ".bak.\nWrote " + casePath + ".\n"),
            std::string::npos)
      << run.out;
  // Edited again in a workbook made from the new case: the first .bak goes.
  const std::string first = folder.Read("plant.case.json");
  Edits again = Temperature("100");
  // Has to be what the case holds after the first run. With 300 left here, the case would look
  // changed since the workbook was made, and the run would be a conflict.
  again.madeFrom = "305.37222222222226";
  again.shown = "90";  // as 305.37222222222226 K shows
  run = Run(again, {"--in-place"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  // One original is kept: the .bak is now the result of the first run, and kCase is gone.
  EXPECT_EQ(folder.Read("plant.case.json.bak"), first);
  EXPECT_NE(run.out.find("(it replaces the earlier " + casePath + ".bak)"), std::string::npos)
      << run.out;
}

TEST_F(Apply, ADryRunOrARefusedRunLeavesEveryFileAsItWas) {
  const std::string output = (folder.Path() / "new.json").string();
  folder.Write("plant.case.json.bak", "an earlier backup");
  // Both cells hold a value of the wrong kind: a text where a number belongs, and a boolean
  // (t="b", 1 for TRUE) where a text belongs. The case below passes --force and --partial to show
  // that neither lets such cells through.
  Edits invalid;
  invalid.temperature = InlineCell("B2", "hot");
  invalid.note = "<c r=\"B3\" t=\"b\"><v>1</v></c>";
  // Three different temperatures make the conflict: the workbook was made at 290 K (62.33 F), the
  // case holds 300 K (80.33 F), and the cell says 90 F.
  Edits conflicting = Temperature("90");
  conflicting.madeFrom = "290";
  conflicting.shown = "62.33";
  Edits otherCase = Temperature("90");
  otherCase.caseName = "Other plant";
  // One run per entry. Every text in said has to appear in the output, and the exit code tells the
  // kinds of refusal apart: 1 for invalid cells, 6 for a conflict, 7 for another case.
  const struct {
    const char* name;
    Edits edits;
    std::vector<std::string> options;
    int exitCode;
    std::vector<std::string> said;
  } cases[] = {
      {"a dry run",
       Temperature("90"),
       {"--dry-run", "--in-place"},
       0,
       {"80.33 F -> 90 F", "Dry run: nothing was written."}},
      {"a dry run to a new file",
       Temperature("90"),
       {"--dry-run", "--output", output},
       0,
       {"Dry run: nothing was written."}},
      {"invalid edits",
       invalid,
       {"--in-place", "--force", "--partial"},
       1,
       {"2 cells of the workbook cannot be applied, so nothing was written:\n",
        "  Streams!B2 (/S1:Temperature): \"hot\" is not a number\n",
        "  Streams!B3 (/S1:Note): TRUE is a true/false value, not a text\n"}},
      {"a conflict",
       conflicting,
       {"--in-place"},
       6,
       {"the workbook was made when the case held 62.33 F; it holds 80.33 F now; the workbook "
        "sets 90 F",
        "--force"}},
      {"another case",
       otherCase,
       {"--output", output},
       7,
       {"the workbook was made from the case \"Other plant\"; this case is \"Test plant\"",
        "--other-case"}},
      {"another case, with --partial",
       otherCase,
       {"--output", output, "--partial"},
       7,
       {"telm-workbook: error: the workbook was made from the case \"Other plant\"; this case is "
        "\"Test plant\" (" +
            casePath + "), so nothing was written\n",
        "run again with --other-case"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Written before the snapshot is taken; the new book.xlsx would otherwise count as a change
    // made by the run.
    const std::string book = Workbook(c.edits);
    const std::map<std::string, std::string> before = Files();
    std::vector<std::string> arguments{"apply", "--case", casePath, "--workbook", book, "--quiet"};
    arguments.insert(arguments.end(), c.options.begin(), c.options.end());
    const ProgramResult run = RunProgram(arguments);
    EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
    for (const std::string& said : c.said) {
      // The two streams are searched as one, since an entry does not say which of them its text
      // belongs on.
      EXPECT_NE((run.out + run.err).find(said), std::string::npos) << run.out << run.err;
    }
    // Holds for the case, the earlier .bak and the workbook, and also means that no new.json has
    // appeared.
    EXPECT_EQ(Files(), before);
  }
}

TEST_F(Apply, ForceAndPartialWriteWhatTheyAllow) {
  Edits conflicting = Temperature("90");
  conflicting.madeFrom = "290";
  conflicting.shown = "62.33";
  Edits otherCase = Temperature("90");
  otherCase.caseName = "Other plant";
  // Each refusal is paired with the option that lifts it; the same two workbooks are refused in
  // the test above without these options.
  for (const auto& [edits, option] :
       {std::pair{conflicting, "--force"}, std::pair{otherCase, "--other-case"}}) {
    SCOPED_TRACE(option);
    // The first round leaves 305.37222222222226 in the case. Without putting the original back,
    // the second round would find its 90 F already there and have nothing to write.
    folder.Write("plant.case.json", kCase);
    const ProgramResult run = Run(edits, {"--in-place", option});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    // The option lets the run through but does not silence it: what would have been an error is
    // still told as a warning.
    EXPECT_NE(run.err.find("telm-workbook: warning: "), std::string::npos) << run.err;
    EXPECT_NE(folder.Read("plant.case.json").find("305.37222222222226"), std::string::npos);
  }
}

TEST_F(Apply, AWorkbookAppliedASecondTimeHasNoChanges) {
  ProgramResult run = Run(Temperature("90"), {"--in-place"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::string applied = folder.Read("plant.case.json");
  // The workbook still says it was made from 300 K while the case now holds 305.37222222222226.
  // That is no conflict, because the case already holds what the cell asks for, 90 F.
  run = Run(Temperature("90"), {"--in-place"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_NE(run.out.find("telm-workbook: no changes: the case already holds the workbook's values"),
            std::string::npos)
      << run.out;
  EXPECT_EQ(folder.Read("plant.case.json"), applied);
  // Changed meanwhile to a third value: that is a conflict still.
  Edits third = Temperature("100");
  // Now all three differ: made at 62.33 F, held by the case at 90 F, and set by the workbook to
  // 100 F.
  third.madeFrom = "290";
  third.shown = "62.33";
  run = Run(third, {"--in-place"});
  EXPECT_EQ(run.exitCode, 6) << run.err;
  EXPECT_EQ(folder.Read("plant.case.json"), applied);
}

TEST_F(Apply, TextsOfTheWorkbookAreShownWithTheirControlCharactersEscaped) {
  // A moniker whose start names a variable, a sheet name, a number cell and a text that
  // would recolour, retitle or reorder what the terminal shows.
  Edits hostile = Temperature("90");
  // The length is given because the literal holds a NUL: 15 characters of moniker, the NUL, the
  // escape character and "[2J" make 20. Without it the string would end at the NUL and be the
  // ordinary, valid moniker.
  hostile.temperatureMoniker = std::string("/S1:Temperature\0\x1b[2J", 20);
  // U+202E reverses the direction of the text after it, and U+2066 in the note below starts an
  // isolated run; both can make a line read otherwise than it is stored.
  hostile.sheet = "Streams\u202e";
  // _x001B_ is how a workbook's XML spells the escape character, which XML 1.0 cannot hold
  // directly. It becomes a real control character once the cell is read, and only then needs
  // escaping for the terminal.
  hostile.note = InlineCell("B3", "_x001B_[31mwarm\u2066");
  // --partial lets the run go on past the cell whose moniker names no variable, so one run shows
  // both the warning about it and the change of the note.
  ProgramResult run = Run(hostile, {"--dry-run", "--partial", "--in-place"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(run.err.find("the moniker \"/S1:Temperature\\x00\\x1b[2J\" holds a control "
                         "character; it names no variable: 'Streams\\u202e'!B2 "
                         "(/S1:Temperature\\x00\\x1b[2J)"),
            std::string::npos)
      << run.err;
  EXPECT_NE(run.out.find("'Streams\\u202e'!B3 (/S1:Note): \"feed\" -> \"\\x1b[31mwarm\\u2066\""),
            std::string::npos)
      << run.out;
  const std::string shown = run.out + run.err;
  // The NUL is built as a string of length 1, because a literal "\0" would convert to an empty
  // string, which find reports at position 0 in any text.
  for (const std::string& raw :
       std::vector<std::string>{"\x1b", "\u202e", "\u2066", std::string(1, '\0')}) {
    EXPECT_EQ(shown.find(raw), std::string::npos);
  }

  Edits number;
  // The text sits in the number cell, so this time it is quoted by an error. The sequence from the
  // escape character to \x07 is the one that sets a terminal's title.
  number.temperature = InlineCell("B2", "_x001B_]0;owned_x0007_");
  run = Run(number, {"--dry-run", "--in-place"});
  EXPECT_EQ(run.exitCode, 1) << run.err;
  EXPECT_NE(run.err.find("Streams!B2 (/S1:Temperature): \"\\x1b]0;owned\\x07\" is not a number"),
            std::string::npos)
      << run.err;
  EXPECT_EQ(run.err.find('\x1b'), std::string::npos);
}

TEST_F(Apply, AnOutputThatIsTheCaseFileIsRefusedBeforeAnythingIsRead) {
  // Three spellings of one file: its path, a link to it, and the path with a "." folder in it.
  // Comparing the strings would catch only the first.
  fs::create_symlink(casePath, folder.Path() / "alias.json");
  for (const std::string& output : {casePath, (folder.Path() / "alias.json").string(),
                                    (folder.Path() / "." / "plant.case.json").string()}) {
    SCOPED_TRACE(output);
    // The braces set the temperature alone, and the other members of Edits keep their defaults.
    const ProgramResult run = Run({"<v>90</v>"}, {"--output", output});
    EXPECT_EQ(run.exitCode, 1) << run.err;
    EXPECT_NE(run.err.find("is the case file " + casePath +
                           " itself; to change the case file, use --in-place"),
              std::string::npos)
        << run.err;
    EXPECT_EQ(run.err.find("Reading"), std::string::npos) << run.err;
    EXPECT_EQ(folder.Read("plant.case.json"), kCase);
  }
}

TEST_F(Apply, AFileThatCannotBeReadIsNamedAndNothingIsWritten) {
  const std::string book = Workbook(Temperature("90"));
  const std::string notAWorkbook = folder.Write("notes.xlsx", "some notes");
  // Valid JSON whose objects is not a list, so it gets past the JSON syntax and fails on what a
  // case must contain.
  const std::string notACase = folder.Write("notes.json", "{\"objects\": 3}");
  const std::string missing = (folder.Path() / "missing.xlsx").string();
  const struct {
    std::string casePath;
    std::string workbook;
    std::string said;
  } cases[] = {
      {casePath, missing, "the workbook " + missing + " cannot be read: there is no such file"},
      {casePath, notAWorkbook, notAWorkbook + " is not a workbook"},
      {notACase, book, "the case file cannot be loaded: " + notACase + ": objects: must be a list"},
      // The case is read while the workbook is, but the workbook is told of first, as ever.
      {notACase, notAWorkbook, notAWorkbook + " is not a workbook"},
      {(folder.Path() / "none.json").string(), book,
       "the case file " + (folder.Path() / "none.json").string() +
           " cannot be read: there is no such file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.said);
    // Taken when the workbook and both wrong files are already in the folder, so any difference
    // afterwards comes from the run.
    const std::map<std::string, std::string> before = Files();
    const ProgramResult run = RunProgram(
        {"apply", "--case", c.casePath, "--workbook", c.workbook, "--in-place", "--quiet"});
    EXPECT_EQ(run.exitCode, 1) << run.err;
    EXPECT_NE(run.err.find("telm-workbook: error: " + c.said), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find("error:"), run.err.rfind("error:")) << run.err;  // one error alone
    EXPECT_EQ(Files(), before);
  }
}

TEST_F(Apply, AnErrorQuotingAFileNameShowsItsControlCharactersEscaped) {
  // No such file is created: the run fails because it is missing, and the error then has to quote
  // this name.
  const std::string hostile = (folder.Path() / "plant\x1b]0;owned\x07.json").string();
  const ProgramResult run = RunProgram({"apply", "--case", hostile, "--workbook",
                                        Workbook(Temperature("90")), "--in-place", "--quiet"});
  EXPECT_EQ(run.exitCode, 1) << run.err;
  EXPECT_NE(run.err.find("plant\\x1b]0;owned\\x07.json cannot be read: there is no such file"),
            std::string::npos)
      << run.err;
  EXPECT_EQ(run.err.find('\x1b'), std::string::npos);
}

TEST_F(Apply, AWorkbookJustGeneratedHasNoChanges) {
  // Shown in a unit set with offsets, and titled otherwise than the case is named.
  const std::string book = (folder.Path() / "layouts.xlsx").string();
  // The case name given here is not the name in the case file. The run of apply below must still
  // print nothing to stderr, so that name must not make it a workbook of another case.
  ProgramResult run =
      RunProgram({"generate", "--case", TELM_EXAMPLES_DIR "/gas-plant.case.json", "--template",
                  TELM_EXAMPLES_DIR "/templates/layouts.xml", "--object", "Inlet-Gas", "--unit-set",
                  "Field", "--case-name", "Revamp study", "--output", book, "--quiet"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  // --output names a destination in the scratch folder and --dry-run keeps it from being written,
  // so the example case is not touched.
  run = RunProgram({"apply", "--case", TELM_EXAMPLES_DIR "/gas-plant.case.json", "--workbook", book,
                    "--dry-run", "--output", (folder.Path() / "new.json").string(), "--quiet"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.err, "");
  // In Field units the cells show converted numbers, so this also checks that converting and
  // rounding a value for display does not by itself count as an edit.
  EXPECT_NE(run.out.find("no changes: no input of the workbook was edited"), std::string::npos)
      << run.out;
}

}  // namespace
