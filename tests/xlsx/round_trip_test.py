"""The round trip as an engineer makes it: generate a workbook, edit inputs
with openpyxl (and, in a second pass, save it again with LibreOffice), apply
the edits to the case, and generate again from the new case.

The demo's case and templates are used as they are, with two additions: a
heater's feed made an input, so that an attachment can be edited, and a
copy of the case that shows the Field unit set (scale and offset) unless
told otherwise.
"""
import os
import shutil
import subprocess
import tempfile
import unittest

import openpyxl

import bindings_sheet
from test_clients import require_program, resave_with_libreoffice

PROGRAM = os.environ["TELM_PROGRAM"]
EXAMPLES = os.environ["TELM_EXAMPLES"]

HEATER_TEMPLATE = """<?xml version="1.0" encoding="UTF-8"?>
<Workbook>
  <WorkSheet Name="Heater">
    <TABLE Title="Connections">
      <DATA>Feed</DATA>
      <DATA>Description</DATA>
    </TABLE>
  </WorkSheet>
</Workbook>
"""

# The edits, by moniker: the value typed into its first cell in each unit set.
NUMBER = "/Inlet-Gas:Temperature"
ENUMERATION = "/V-100/Feed/FluidPackage:PropertyMethod"
TEXT = "/T-100:Description"
ATTACHMENT = "/E-100:Feed"
TYPED = {
    "SI": {NUMBER: 285.5, ENUMERATION: "Ideal gas", TEXT: "De-ethaniser (revamped)",
           ATTACHMENT: "Inlet-Gas"},
    "Field": {NUMBER: 60.0, ENUMERATION: "Ideal gas", TEXT: "De-ethaniser (revamped)",
              ATTACHMENT: "Inlet-Gas"},
}


def run(*arguments):
    return subprocess.run([PROGRAM, *arguments], capture_output=True, text=True, check=False)


class RoundTrip(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix="telm-round-trip-")
        self.addCleanup(shutil.rmtree, self.folder)
        with open(os.path.join(EXAMPLES, "gas-plant.case.json"), encoding="utf-8") as source:
            case = source.read()
        # The heater's feed becomes an input, so that an attachment can be edited.
        feed = '"Feed": "Sep-Vapour",'
        self.assertIn(feed, case)
        case = case.replace(feed, '"Feed": {"value": "Sep-Vapour", "state": "specified"},', 1)
        self.cases = {"SI": self.write("plant.case.json", case),
                      "Field": self.write("field.case.json", case.replace(
                          '"defaultUnitSet": "SI"', '"defaultUnitSet": "Field"', 1))}
        self.heater = self.write("heater.xml", HEATER_TEMPLATE)

    def write(self, name, text):
        path = os.path.join(self.folder, name)
        with open(path, "w", encoding="utf-8") as out:
            out.write(text)
        return path

    def generate(self, case, book):
        templates = os.path.join(EXAMPLES, "templates")
        done = run("generate", "--case", case, "--quiet", "--output", book,
                   "--template", os.path.join(templates, "layouts.xml"), "--object", "Inlet-Gas",
                   "--template", os.path.join(templates, "placement-and-sections.xml"),
                   "--object", "T-100",
                   "--template", os.path.join(templates, "sub-objects-and-filters.xml"),
                   "--object", "V-100",
                   "--template", self.heater, "--object", "E-100")
        self.assertEqual(done.returncode, 0, done.stderr)
        return book

    def apply(self, case, book, *options):
        return run("apply", "--case", case, "--workbook", book, *options)

    def edit(self, book, typed):
        """Types `typed` into the first cell of each moniker, as a user would, and saves."""
        workbook = openpyxl.load_workbook(book)
        found = bindings_sheet.by_moniker(workbook)
        for moniker, value in typed.items():
            self.assertEqual(found[moniker].access, "input", moniker)
            bindings_sheet.cell_of(workbook, found[moniker]).value = value
        edited = book.replace(".xlsx", "-edited.xlsx")
        workbook.save(edited)
        return edited

    def shown(self, book):
        """{moniker: what its first cell holds} of the workbook `book`."""
        workbook = openpyxl.load_workbook(book)
        return {moniker: bindings_sheet.cell_of(workbook, binding).value
                for moniker, binding in bindings_sheet.by_moniker(workbook).items()}

    def round_trip(self, unit_set, resave):
        case = self.cases[unit_set]
        book = self.generate(case, os.path.join(self.folder, unit_set + ".xlsx"))
        edited = self.edit(book, TYPED[unit_set])
        if resave:
            edited = resave_with_libreoffice(self, edited, self.folder)
        new_case = os.path.join(self.folder, unit_set + "-new.case.json")
        applied = self.apply(case, edited, "--output", new_case)
        self.assertEqual(applied.returncode, 0, applied.stdout + applied.stderr)
        for moniker in TYPED[unit_set]:
            self.assertIn(moniker, applied.stdout)
        self.assertIn("4 values changed", applied.stdout)

        after = self.shown(self.generate(new_case, os.path.join(self.folder, "again.xlsx")))
        # Shown as typed, also where a unit set's offset is in the way.
        for moniker, value in TYPED[unit_set].items():
            self.assertEqual(after[moniker], value, moniker)
        # The new case differs from the old one only where the edits are, so
        # every other cell shows what it showed (the same variable reached
        # another way shows the new value, as it should).
        with open(case, encoding="utf-8") as old, open(new_case, encoding="utf-8") as new:
            old_lines, new_lines = old.read().splitlines(), new.read().splitlines()
        self.assertEqual(len(old_lines), len(new_lines))
        changed = [n for o, n in zip(old_lines, new_lines) if o != n]
        self.assertLessEqual(len(changed), len(TYPED[unit_set]), changed)

    def test_edits_made_with_openpyxl_go_back_into_the_case(self):
        for unit_set in ("SI", "Field"):
            with self.subTest(unit_set=unit_set):
                self.round_trip(unit_set, resave=False)

    def test_edits_saved_again_by_libreoffice_go_back_into_the_case(self):
        require_program(self, "soffice", "workbooks re-saved by LibreOffice")
        for unit_set in ("SI", "Field"):
            with self.subTest(unit_set=unit_set):
                self.round_trip(unit_set, resave=True)

    def test_an_unchanged_workbook_applies_as_no_changes_also_when_saved_again(self):
        for unit_set in ("SI", "Field"):
            book = self.generate(self.cases[unit_set],
                                 os.path.join(self.folder, unit_set + ".xlsx"))
            for copy in (book, resave_with_libreoffice(self, book, self.folder)):
                with self.subTest(unit_set=unit_set, workbook=os.path.basename(copy)):
                    applied = self.apply(self.cases[unit_set], copy, "--dry-run", "--output",
                                         os.path.join(self.folder, "unused.json"))
                    self.assertEqual(applied.returncode, 0, applied.stderr)
                    self.assertIn("no changes", applied.stdout)

    def test_invalid_edits_are_named_and_nothing_is_written(self):
        case = self.cases["SI"]
        book = self.generate(case, os.path.join(self.folder, "book.xlsx"))
        edited = self.edit(book, {NUMBER: "warm", ENUMERATION: "Steam tables"})
        new_case = os.path.join(self.folder, "new.case.json")
        applied = self.apply(case, edited, "--output", new_case)
        self.assertNotEqual(applied.returncode, 0)
        self.assertFalse(os.path.exists(new_case))
        for expected in (NUMBER, "warm", ENUMERATION, "Steam tables"):
            self.assertIn(expected, applied.stderr)

    def test_an_edited_calculated_cell_is_listed_as_ignored(self):
        case = self.cases["SI"]
        book = self.generate(case, os.path.join(self.folder, "book.xlsx"))
        workbook = openpyxl.load_workbook(book)
        calculated = next(b for b in bindings_sheet.read(workbook).cells
                          if b.access == "calculated" and b.kind == "number")
        bindings_sheet.cell_of(workbook, calculated).value = 12345
        edited = os.path.join(self.folder, "edited.xlsx")
        workbook.save(edited)
        applied = self.apply(case, edited, "--dry-run", "--output",
                             os.path.join(self.folder, "unused.json"))
        self.assertEqual(applied.returncode, 0, applied.stderr)
        self.assertIn("no changes", applied.stdout)
        self.assertIn(calculated.moniker + "), edited to 12345: the case calculates this value",
                      applied.stderr)


if __name__ == "__main__":
    unittest.main()
