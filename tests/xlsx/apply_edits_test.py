"""What apply makes of workbooks as real clients leave them: a formula that
openpyxl saves without its value and LibreOffice calculates, line breaks that
LibreOffice rewrites, numbers beyond a double as openpyxl and LibreOffice
write them, and a package holding two entries for one part.

Each starts from a workbook generated from the demo's case (the column T-100
and the stream Inlet-Gas).
"""
import os
import shutil
import subprocess
import tempfile
import unittest
import zipfile

import openpyxl

import bindings_sheet
from test_clients import require_program, resave_with_libreoffice

PROGRAM = os.environ["TELM_PROGRAM"]
EXAMPLES = os.environ["TELM_EXAMPLES"]
TEMPLATES = os.path.join(EXAMPLES, "templates")

DISTILLATE = "/T-100:DistillateRate"
CONDENSER = "/T-100:CondenserPressure"
DESCRIPTION = "/T-100:Description"
TEMPERATURE = "/Inlet-Gas:Temperature"
PRESSURE = "/Inlet-Gas:Pressure"


def run(*arguments):
    return subprocess.run([PROGRAM, *arguments], capture_output=True, text=True, check=False)


class ApplyEdits(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix="telm-apply-edits-")
        self.addCleanup(shutil.rmtree, self.folder)
        with open(os.path.join(EXAMPLES, "gas-plant.case.json"), encoding="utf-8") as source:
            self.case_text = source.read()
        self.case = self.write("plant.case.json", self.case_text)

    def write(self, name, text):
        path = os.path.join(self.folder, name)
        with open(path, "w", encoding="utf-8", newline="") as out:
            out.write(text)
        return path

    def generate(self, case, name="book.xlsx"):
        book = os.path.join(self.folder, name)
        done = run("generate", "--case", case, "--quiet", "--output", book,
                   "--template", os.path.join(TEMPLATES, "placement-and-sections.xml"),
                   "--object", "T-100",
                   "--template", os.path.join(TEMPLATES, "layouts.xml"), "--object", "Inlet-Gas")
        self.assertEqual(done.returncode, 0, done.stderr)
        return book

    def edit(self, book, values, name):
        """Gives the first cell of each moniker of `values` its value with openpyxl, and saves."""
        workbook = openpyxl.load_workbook(book)
        found = bindings_sheet.by_moniker(workbook)
        for moniker, value in values.items():
            self.assertEqual(found[moniker].access, "input", moniker)
            bindings_sheet.cell_of(workbook, found[moniker]).value = value
        edited = os.path.join(self.folder, name)
        workbook.save(edited)
        return edited

    def apply(self, book, case=None):
        """apply of `book` to a new case file: the run, and the new file's text or None."""
        new_case = os.path.join(self.folder, "new.case.json")
        if os.path.exists(new_case):
            os.remove(new_case)
        done = run("apply", "--case", case or self.case, "--workbook", book, "--quiet",
                   "--output", new_case)
        if not os.path.exists(new_case):
            return done, None
        with open(new_case, encoding="utf-8", newline="") as text:
            return done, text.read()

    def test_a_formula_without_its_value_stops_the_run_and_once_calculated_applies(self):
        book = self.generate(self.case)
        condenser = bindings_sheet.by_moniker(openpyxl.load_workbook(book))[CONDENSER]
        formula = "=%s/50" % condenser.cell
        edited = self.edit(book, {DISTILLATE: formula}, "formula.xlsx")
        done, written = self.apply(edited)
        self.assertEqual(done.returncode, 1, done.stdout + done.stderr)
        self.assertIsNone(written)
        self.assertIn("(%s): the cell holds the formula %s and no calculated value; open and save "
                      "the workbook in a spreadsheet program first" % (DISTILLATE, formula),
                      done.stderr)
        self.assertNotIn("no value", done.stdout + done.stderr)

        require_program(self, "soffice", "formulas calculated by LibreOffice")
        calculated = resave_with_libreoffice(self, edited, self.folder)
        done, written = self.apply(calculated)
        self.assertEqual(done.returncode, 0, done.stderr)
        line = next(line for line in done.stdout.splitlines() if DISTILLATE in line)
        self.assertTrue(line.endswith("(from the formula %s)" % formula), line)
        self.assertIn("58 kmol/h -> ", line)
        self.assertIn("1 value changed", done.stdout)
        self.assertIsNotNone(written)

    def test_line_breaks_rewritten_by_libreoffice_are_no_edit_and_an_edit_keeps_the_cases(self):
        require_program(self, "soffice", "line breaks rewritten by LibreOffice")
        plain = '"Description": "Deethaniser"'
        self.assertIn(plain, self.case_text)
        case = self.write("crlf.case.json", self.case_text.replace(
            plain, '"Description": "Line 1\\r\\nLine 2"', 1))
        resaved = resave_with_libreoffice(self, self.generate(case), self.folder)
        with zipfile.ZipFile(resaved) as package:
            # The premise: LibreOffice keeps no carriage return.
            self.assertNotIn(b"_x000D_", b"".join(package.read(n) for n in package.namelist()
                                                  if n.endswith(".xml")))
        done, _ = self.apply(resaved, case)
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertIn("no changes: no input of the workbook was edited", done.stdout)

        edited = self.edit(resaved, {DESCRIPTION: "Line 1\nLine 3"}, "edited.xlsx")
        done, written = self.apply(edited, case)
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertIn('(%s): "Line 1\\r\\nLine 2" -> "Line 1\\r\\nLine 3"' % DESCRIPTION,
                      done.stdout)
        self.assertIn('"Description": "Line 1\\r\\nLine 3"', written)

    def test_a_number_beyond_what_the_case_holds_is_an_error_of_its_cell(self):
        book = self.generate(self.case)
        field_case = self.write("field.case.json", self.case_text.replace(
            '"defaultUnitSet": "SI"', '"defaultUnitSet": "Field"', 1))
        # openpyxl writes the largest double as 1.797693134862316e+308, beyond it;
        # LibreOffice then writes INF. 1E308 psia is beyond a double in kPa.
        beyond = self.edit(book, {TEMPERATURE: 1.7976931348623157e308}, "beyond.xlsx")
        pressure = self.edit(self.generate(field_case, "field.xlsx"), {PRESSURE: 1e308},
                             "pressure.xlsx")
        cases = [(beyond, self.case, TEMPERATURE, "the cell holds 1.797693134862316e+308, which "
                  "is no number the case can hold"),
                 (pressure, field_case, PRESSURE, "1e+308 is too large for the case to hold")]
        if shutil.which("soffice"):
            cases.append((resave_with_libreoffice(self, beyond, self.folder), self.case,
                          TEMPERATURE, "the cell holds INF, which is no number the case can hold"))
        for edited, case, moniker, why in cases:
            with self.subTest(workbook=edited, moniker=moniker):
                done, written = self.apply(edited, case)
                self.assertEqual(done.returncode, 1, done.stderr)
                self.assertIsNone(written)
                self.assertIn("1 cell of the workbook cannot be applied", done.stderr)
                self.assertIn("(%s): %s" % (moniker, why), done.stderr)
                self.assertNotIn("damaged", done.stderr)

    def test_a_package_with_two_entries_for_one_part_is_refused(self):
        book = self.generate(self.case)
        doubled = os.path.join(self.folder, "doubled.xlsx")
        with zipfile.ZipFile(book) as source, zipfile.ZipFile(doubled, "w") as out:
            # Read before the copies: writestr gives each entry copied the
            # offset and sizes it has in the copy.
            sheet = source.read("xl/worksheets/sheet2.xml")
            for entry in source.infolist():
                out.writestr(entry, source.read(entry))
            out.writestr("xl/workSheets/Sheet2.xml", sheet)
        done, written = self.apply(doubled)
        self.assertEqual(done.returncode, 1, done.stderr)
        self.assertIsNone(written)
        self.assertIn("telm-workbook: error: the workbook %s holds both xl/worksheets/sheet2.xml "
                      "and xl/workSheets/Sheet2.xml; it may have been tampered with" % doubled,
                      done.stderr)


if __name__ == "__main__":
    unittest.main()
