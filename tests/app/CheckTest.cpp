// check, and the reports of the templates in describe and generate: where each
// misspelt name, unknown element and unknown attribute is, and what the user
// may have meant.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "ProgramRun.h"
#include "support/TemplateFiles.h"

namespace {

// The objects and types the tests name, such as E-100 of type Heater, come from this example, so a
// change to it can alter the reports expected here.
const std::string kCase = TELM_EXAMPLES_DIR "/gas-plant.case.json";

struct Mistake {
  // Also the last part of the test's name, so it must be unique and made of letters, digits and
  // underscores only.
  const char* what;
  const char* sheetContent;  // inside <WorkSheet Name="S"> on line 2, from line 3
  const char* report;        // the report, after "FILE:"
};

// GoogleTest finds this overload by the type of its argument and prints the short name in place of
// the raw bytes of the struct.
void PrintTo(const Mistake& mistake, std::ostream* out) {
  *out << mistake.what;
}

class Check : public ::testing::TestWithParam<Mistake> {
 protected:
  std::string Template(const std::string& content) const {
    // The worksheet's own Top shows a number read in part when nothing else is there.
    const std::string sheet =
        content.empty() ? "<WorkSheet Name=\"S\" Top=\"2.9\">" : "<WorkSheet Name=\"S\">";
    return folder.Write("t.xml",
                        "<Workbook>\n" + sheet + "\n" + content + "\n</WorkSheet>\n</Workbook>\n");
  }

  ProgramResult RunCheck(const std::string& path, const std::string& object = "E-100",
                         std::vector<std::string> extra = {}) const {
    // The extra options go last, so a test can add one such as --format without repeating the
    // rest.
    std::vector<std::string> arguments = {"check", "--case",   kCase,  "--template",
                                          path,    "--object", object, "--quiet"};
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    return RunProgram(arguments);
  }

  ScratchFolder folder;
};

TEST_P(Check, SaysWhereEachMistakeIsAndWhatWasMadeOfIt) {
  const std::string path = Template(GetParam().sheetContent);
  const ProgramResult run = RunCheck(path);
  EXPECT_EQ(run.exitCode, 5) << run.out << run.err;
  // Each expected report begins with its line number, so this checks the place as well as the
  // wording. It is a search within the output, so an entry may stop short of the end, and other
  // reports may stand beside it.
  EXPECT_NE(run.out.find(path + ":" + GetParam().report), std::string::npos) << run.out;
}

INSTANTIATE_TEST_SUITE_P(
    App, Check,
    ::testing::Values(
        Mistake{"UnknownVariable", "<TABLE>\n<DATA>Dutty</DATA>\n</TABLE>",
                "4: `Dutty` names nothing: there is no variable `Dutty` in type `Heater` (did you "
                "mean `Duty`?); for E-100"},
        Mistake{"PartOfAPath", "<TABLE>\n\n<DATA>Feed:Temprature</DATA></TABLE>",
                "5: `Feed:Temprature` binds `Feed` only: there is no variable `Temprature` in "
                "type `Stream` (did you mean `Temperature`?)"},
        Mistake{"SubObject", "<TABLE SubObject=\"Fed\"><DATA>Temperature</DATA></TABLE>",
                "3: `Fed` names nothing: there is no variable `Fed` in type `Heater` (did you "
                "mean `Feed`?)"},
        Mistake{"UnknownElement", "<TABLE>\n<DAT>Duty</DAT>\n</TABLE>",
                "4: <DAT> is not read inside <TABLE>, so it is ignored"},
        Mistake{"ElementOnTheSheet", "<TABEL><DATA>Duty</DATA></TABEL>",
                "3: <TABEL> is not read inside <WorkSheet>, so it is ignored"},
        Mistake{"AttributeInTheWrongCase", "<TABLE units=\"COLUMN\"><DATA>Duty</DATA></TABLE>",
                "3: `units` is not an attribute of <TABLE>, so it is ignored (did you mean "
                "`Units`?)"},
        Mistake{"LocationBeside",
                "<TABLE><DATA>Duty</DATA></TABLE>\n<TABLE "
                "Location=\"Beside\"><DATA>Duty</DATA></TABLE>",
                "4: Location=\"Beside\" is read as Below: only its first letter counts"},
        Mistake{
            "FilterTypeInSmallLetters",
            "<TABLE PathFilter=\"Duty\" PathFilterValue=\"0\" FilterType=\"greater\">"
            "<DATA>Duty</DATA></TABLE>",
            "3: FilterType=\"greater\" is read as Equal: only its first letter counts, and only "
            "in capitals"},
        Mistake{"YesNoWord", "<TABLE><DATA ViewOnly=\"true\">Duty</DATA></TABLE>",
                "3: ViewOnly=\"true\" is read as NO: any other word keeps the default"},
        Mistake{"NumberReadInPart", "<TABLE Spacing=\"7px\"><DATA>Duty</DATA></TABLE>",
                "3: Spacing=\"7px\" is read as 7: a whole number is read from the start"},
        Mistake{"NumberOnTheWorksheet", "",
                "2: Top=\"2.9\" is read as 2: a whole number is read from the start"},
        Mistake{"MessageWithoutAPlace", "<Message Left=\"1\">Note</Message>",
                "3: the message \"Note\" has no Top, so the workbook cannot show it"},
        Mistake{"TableWithoutCells", "<TABLE Title=\"Spare\"><DATA>Dutty</DATA></TABLE>",
                "3: the table \"Spare\" gives no cell"},
        Mistake{
            "DisplayVariableNamingNothing",
            "<TABLE DisplayVariable=\"Dutty\" DisplayValue=\"1\"><DATA>Duty</DATA></TABLE>",
            "3: DisplayVariable=\"Dutty\" names no variable of type `Heater`, so the <TABLE> is "
            "never shown (did you mean `Duty`?)"},
        Mistake{"TablesOverOneAnother",
                "<TABLE Title=\"First\"><DATA>Duty</DATA><DATA>OutletTemperature</DATA></TABLE>\n"
                "<TABLE Title=\"Second\" Spacing=\"-5\"><DATA>Duty</DATA></TABLE>",
                "4: the table \"Second\" is placed over the room of the table \"First\" of line 3"},
        Mistake{"RawMonikerNamingNothing",
                "<TABLE><RAWMONIKER Label=\"x\">Feed/Bogus:X</RAWMONIKER></TABLE>",
                "3: the moniker `Feed/Bogus:X` names no variable from the object"},
        Mistake{"TagNobodyCarries", "<TABLE><UNIQUETAG>NoSuchTag</UNIQUETAG></TABLE>",
                "3: no object reached from the worksheet's object carries the tag `NoSuchTag`"},
        Mistake{
            "IndexBeyondTheData",
            "<TABLE><RAWMONIKER Label=\"x\">Feed:ComponentMolarFraction[999999999]</RAWMONIKER>"
            "</TABLE>",
            "3: the fixed index 999999999 of `Feed:ComponentMolarFraction[999999999]` is beyond "
            "what the object holds there (0 to 5)"},
        Mistake{"LabelMonikerNamingNothing",
                "<TABLE><DATA LabelMoniker=\":Nme\">Duty</DATA><DATA LabelMoniker=\":Name\">Duty"
                "</DATA></TABLE>",
                "3: LabelMoniker=\":Nme\" names no variable from the object (a step of its path "
                "leads to no object, or the object has no such variable), so it gives no label; "
                "for E-100\n1 report"},
        Mistake{"AttributeOfAnotherElement",
                "<SUBSECTION Title=\"x\"><TABLE><DATA>Duty</DATA></TABLE></SUBSECTION>",
                "3: `Title` is not an attribute of <SUBSECTION>, so it is ignored"}),
    [](const ::testing::TestParamInfo<Mistake>& info) { return info.param.what; });

// Tells three outcomes apart by exit code: 0 with nothing to report, 5 with reports (as in the
// tests around this one), and 1 when the template cannot be read at all.
TEST_F(Check, EndsWith0WhenThereIsNothingToReportAnd1OnAnError) {
  const ProgramResult clean = RunCheck(Template("<TABLE><DATA>Duty</DATA></TABLE>"));
  EXPECT_EQ(clean.exitCode, 0) << clean.out << clean.err;
  EXPECT_NE(clean.out.find("Nothing to report"), std::string::npos) << clean.out;
  const ProgramResult missing = RunCheck((folder.Path() / "none.xml").string());
  EXPECT_EQ(missing.exitCode, 1);
}

TEST_F(Check, AReportRepeatedForManyObjectsIsGivenOnceWithThem) {
  const std::string path =
      Template("<TABLE><DATA>Temprature</DATA><DATA>Temperature</DATA></TABLE>");
  // Built by hand because RunCheck takes a single object. The same template is given once for each
  // of the four objects, every --template followed by its own --object.
  std::vector<std::string> arguments = {"check", "--case", kCase, "--quiet"};
  for (const char* object : {"Inlet-Gas", "Sep-Vapour", "Sep-Liquid", "Sales-Gas"}) {
    arguments.insert(arguments.end(), {"--template", path, "--object", object});
  }
  const ProgramResult run = RunProgram(arguments);
  EXPECT_EQ(run.exitCode, 5);
  // The same mistake for four objects becomes one report: the first three are named, the fourth is
  // counted as "1 more", and the total stays at 1.
  EXPECT_NE(
      run.out.find("for 4 objects (Inlet-Gas, Sep-Vapour, Sep-Liquid and 1 more)\n1 report\n"),
      std::string::npos)
      << run.out;
}

TEST_F(Check, ATemplateWithoutWorksheetsIsReportedAlsoByGenerate) {
  const std::string path = folder.Write("empty.xml", "<Workbook>\n  <Sheet/>\n</Workbook>\n");
  const ProgramResult check = RunCheck(path);
  EXPECT_EQ(check.exitCode, 5);
  EXPECT_NE(check.out.find(path + ":1: the template has no WorkSheet element below its document "
                                  "element <Workbook>, so it adds no worksheet"),
            std::string::npos)
      << check.out;
  // For generate the same finding is only a warning, so it ends with 0. It runs without --quiet,
  // which leaves its progress messages on for the last check.
  const ProgramResult generate =
      RunProgram({"generate", "--case", kCase, "--template", path, "--object", "E-100", "--output",
                  (folder.Path() / "book.xlsx").string()});
  EXPECT_EQ(generate.exitCode, 0) << generate.err;
  EXPECT_NE(generate.err.find("warning: template: " + path + ":1: the template has no WorkSheet"),
            std::string::npos)
      << generate.err;
  // No "Checking" message is taken to mean that the template was not read a second time for its
  // reports.
  EXPECT_EQ(generate.err.find("Checking"), std::string::npos) << "read once: " << generate.err;
}

TEST_F(Check, JsonGivesEachReportsFields) {
  const std::string path = Template("<TABLE>\n<DATA>Feed:Temprature</DATA>\n</TABLE>");
  const ProgramResult run = RunCheck(path, "E-100", {"--format", "json"});
  EXPECT_EQ(run.exitCode, 5);
  // The whole standard output is parsed, so with --format json nothing but the JSON may be printed
  // there.
  const nlohmann::json reports = nlohmann::json::parse(run.out)["reports"];
  // An ASSERT, because the lines below index element 0, which a const json array must already
  // have.
  ASSERT_EQ(reports.size(), 1u) << run.out;
  EXPECT_EQ(reports[0]["template"], path);
  EXPECT_EQ(reports[0]["line"], 4);
  EXPECT_EQ(reports[0]["kind"], "unknown name");
  // The part of the path that did resolve: in Feed:Temprature, Feed was found and only the
  // variable after it was not.
  EXPECT_EQ(reports[0]["bound"], "Feed");
  EXPECT_EQ(reports[0]["nearest"][0], "Temperature");
  EXPECT_EQ(reports[0]["objects"][0], "/E-100/");
}

TEST_F(Check, StrictDescribeAndGenerateWriteNothingWhenThereAreReports) {
  // One name is wrong and one is right, so there is something to write, and a missing file can
  // only be due to --strict.
  const std::string path = Template("<TABLE><DATA>Dutty</DATA><DATA>Duty</DATA></TABLE>");
  const std::string description = (folder.Path() / "description.xml").string();
  const std::vector<std::string> describe = {"describe", "--case", kCase,      "--template", path,
                                             "--object", "E-100",  "--output", description};
  // First without --strict, to show that the same template then succeeds with a warning.
  ProgramResult run = RunProgram(describe);
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(run.err.find("warning: template: " + path + ":3: `Dutty` names nothing"),
            std::string::npos)
      << run.err;
  // Removes what the first run wrote; otherwise the check that the strict run wrote nothing would
  // find that file.
  std::filesystem::remove(description);

  std::vector<std::string> strict = describe;
  strict.push_back("--strict");
  run = RunProgram(strict);
  EXPECT_EQ(run.exitCode, 5) << run.err;
  EXPECT_NE(run.err.find("--strict stops at any: nothing was written"), std::string::npos)
      << run.err;
  EXPECT_FALSE(std::filesystem::exists(description));

  const std::string book = (folder.Path() / "book.xlsx").string();
  // Nothing in this test has written the workbook before, so it needs no removal first.
  run = RunProgram({"generate", "--case", kCase, "--template", path, "--object", "E-100",
                    "--output", book, "--strict"});
  EXPECT_EQ(run.exitCode, 5) << run.err;
  EXPECT_FALSE(std::filesystem::exists(book));
}

}  // namespace
