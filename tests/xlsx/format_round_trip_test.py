"""Workbooks that went through another format on their way back: edits typed
in LibreOffice Calc, saved as .xlsx (in both of Calc's flavours), .xlsm, .xls
or .ods, each opened again and saved as .xlsx, as an engineer who kept a copy
in another format would; and one saved once more by openpyxl. `apply` must
read the bindings of each and apply the edits as typed; without edits, each
applies as no changes.
"""
import os
import shutil
import subprocess
import tempfile
import unittest

import openpyxl

import bindings_sheet
from calc_session import EXCEL_2007_XLSX, CalcError, CalcSession
from case_changes import case_changes

PROGRAM = os.environ["TELM_PROGRAM"]
EXAMPLES = os.environ["TELM_EXAMPLES"]

# The edits, by moniker: what is typed into its first cell, and the value the new case
# must then show there.
TYPED = {
    "/T-100:CondenserPressure": ("2500", 2500),
    "/T-100:Description": ("De-ethaniser (revamped)", "De-ethaniser (revamped)"),
    "/V-100/Feed/FluidPackage:PropertyMethod": ("Ideal gas", "Ideal gas"),
    # Of the demo's table of the components above 4 %, which it still is.
    "/V-100/Feed:ComponentMolarFraction[0]": ("0.75", 0.75),
}
# The objects of the edits, and the demo's templates that show them.
TEMPLATES = [("placement-and-sections.xml", "T-100"), ("sub-objects-and-filters.xml", "V-100")]

# The formats Calc saves the typed workbook in: a name, the file ending and the filter
# (None: the one of the ending).
SAVED = [
    ("xlsx", ".xlsx", None),
    ("xlsx-excel-2007", ".xlsx", EXCEL_2007_XLSX),
    ("xlsm", ".xlsm", None),
    ("xls", ".xls", None),
    ("ods", ".ods", None),
]
# Those opened in Calc again and saved as .xlsx, as an engineer sends a workbook back.
CONVERTED_BACK = ["xlsm", "xls", "ods"]


def run(*arguments):
    return subprocess.run([PROGRAM, *arguments], capture_output=True, text=True, check=False)


class FormatRoundTrip(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.mkdtemp(prefix="telm-format-round-trip-")
        cls.addClassCleanup(shutil.rmtree, cls.folder)
        cls.case = os.path.join(cls.folder, "gas-plant.case.json")
        shutil.copyfile(os.path.join(EXAMPLES, "gas-plant.case.json"), cls.case)
        cls.book = cls.generate(cls.case, os.path.join(cls.folder, "book.xlsx"))
        found = bindings_sheet.by_moniker(openpyxl.load_workbook(cls.book))
        cls.cells = {moniker: found[moniker] for moniker in TYPED}
        for moniker, binding in cls.cells.items():
            assert binding.access == "input", binding
        cls.calc = CalcSession.for_test_class(cls)

    @classmethod
    def generate(cls, case, book):
        arguments = ["generate", "--case", case, "--quiet", "--output", book]
        for template, name in TEMPLATES:
            arguments += ["--template", os.path.join(EXAMPLES, "templates", template),
                          "--object", name]
        done = run(*arguments)
        if done.returncode != 0:
            raise AssertionError("generate failed: " + done.stdout + done.stderr)
        return book

    def saved_in_formats(self, prefix, typed):
        """{round trip: the workbook it ends with} of the workbook with `typed` typed in Calc:
        each of SAVED as Calc saved it, those of CONVERTED_BACK saved as .xlsx again, and
        Calc's .xlsx saved again by openpyxl."""
        saved = {}
        for name, ending, filter_name in SAVED:
            # Opened and typed into again for each format: Calc 7.4 crashes closing a
            # document with typed cells that it saved as .xlsx and then as .ods.
            with self.calc.open(self.book) as document:
                for moniker, (text, _) in typed.items():
                    document.type_into(self.cells[moniker].sheet, self.cells[moniker].cell, text)
                saved[name] = document.save_as(
                    os.path.join(self.folder, "%s-%s%s" % (prefix, name, ending)), filter_name)
        for name in CONVERTED_BACK:
            saved[name + ", back to xlsx"] = self.calc.convert(
                saved[name], os.path.join(self.folder, "%s-%s-back.xlsx" % (prefix, name)))
        again = os.path.join(self.folder, prefix + "-openpyxl.xlsx")
        openpyxl.load_workbook(saved["xlsx"]).save(again)
        saved["xlsx, again by openpyxl"] = again
        # Calc opens an .xls or .ods, but apply reads only .xlsx and .xlsm.
        return {name: book for name, book in saved.items()
                if os.path.splitext(book)[1] in (".xlsx", ".xlsm")}

    def shown(self, case):
        """{moniker: what its first cell shows} of a workbook made from `case`."""
        book = self.generate(case, os.path.join(self.folder, "shown.xlsx"))
        workbook = openpyxl.load_workbook(book)
        return {moniker: bindings_sheet.cell_of(workbook, binding).value
                for moniker, binding in bindings_sheet.by_moniker(workbook).items()}

    def test_edits_typed_in_calc_are_applied_after_a_round_trip_through_each_format(self):
        for name, book in self.saved_in_formats("edited", TYPED).items():
            with self.subTest(round_trip=name):
                new_case = os.path.join(self.folder, name + ".new.case.json")
                applied = run("apply", "--case", self.case, "--workbook", book, "--output",
                              new_case)
                self.assertEqual(applied.returncode, 0, applied.stdout + applied.stderr)
                self.assertIn("%d values changed" % len(TYPED), applied.stdout)
                self.assertEqual(len(case_changes(self.case, new_case)), len(TYPED),
                                 case_changes(self.case, new_case))
                shown = self.shown(new_case)
                for moniker, (_, value) in TYPED.items():
                    self.assertEqual(shown[moniker], value, moniker)

    def test_an_unedited_round_trip_through_each_format_applies_as_no_changes(self):
        for name, book in self.saved_in_formats("unedited", {}).items():
            with self.subTest(round_trip=name):
                applied = run("apply", "--case", self.case, "--workbook", book, "--dry-run",
                              "--output", os.path.join(self.folder, "unused.json"))
                self.assertEqual(applied.returncode, 0, applied.stdout + applied.stderr)
                self.assertIn("no changes", applied.stdout)

    def test_calc_takes_typing_in_inputs_and_refuses_it_in_calculated_cells(self):
        # What the tests above rely on: the generated sheets are protected, inputs unlocked.
        workbook = openpyxl.load_workbook(self.book)
        calculated = next(b for b in bindings_sheet.read(workbook).cells
                          if b.access == "calculated")
        with self.calc.open(self.book) as document:
            binding = self.cells["/T-100:CondenserPressure"]
            document.type_into(binding.sheet, binding.cell, "2600")
            with self.assertRaisesRegex(CalcError, "a locked cell"):
                document.type_into(calculated.sheet, calculated.cell, "12345")


if __name__ == "__main__":
    unittest.main()
