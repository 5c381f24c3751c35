"""Layout edits an engineer makes in LibreOffice Calc, and what `apply` must do
with them: a sheet whose cells have moved (rows or columns inserted or
deleted, a table sorted, a block cut and pasted) no longer shows its
variables where its bindings say, so its inputs are refused, by name, and
nothing is written; with --partial that sheet is skipped, listed, and the
edits on the other sheets go in.

The workbook is the demo's. Each scenario lifts the protection of the sheet
holding the table TABLE, types one edit into an input cell of that sheet
outside the table and one on another sheet, makes the layout edit, and saves
as .xlsx, all in Calc.
"""
import os
import re
import shutil
import subprocess
import tempfile
import unittest

import openpyxl

import bindings_sheet
from calc_session import CalcSession
from case_changes import case_changes

PROGRAM = os.environ["TELM_PROGRAM"]
EXAMPLES = os.environ["TELM_EXAMPLES"]

# The demo's table that is moved; the sheet holding it is found in the workbook.
TABLE = "Main components"
# What is typed into the first input cell of that sheet outside the table.
SAME_SHEET_EDIT = "0.02"
# An edit on another sheet, which --partial applies: a moniker and what is typed.
OTHER_SHEET_EDIT = ("/T-100:CondenserPressure", "2500")
ROWS_MOVED_DOWN = 10

MOVED = "the cells of the sheet '%s' have moved since the workbook was made (first at "
# Calc does not keep the workbook's structure protection (a lock without a password), so
# its sheets can be renamed.
RENAMED = 'the workbook no longer has the sheet "%s"'


def run(*arguments):
    return subprocess.run([PROGRAM, *arguments], capture_output=True, text=True, check=False)


class Table:
    """Where a table of the workbook is: the bound sheet that holds its title, its title row,
    a header row below it, then rows of a label and values down to the first empty label.
    Ranges are sheet cell names ("A4:B6"); title_row is 0-based, as Calc's API counts."""

    def __init__(self, workbook, title):
        self.sheet, title_cell = self._find(workbook, title)
        sheet = workbook[self.sheet]
        left, top = title_cell.column, title_cell.row
        header = top + 1
        right = left
        while sheet.cell(header, right + 1).value is not None:
            right += 1
        bottom = header
        while sheet.cell(bottom + 1, left).value is not None:
            bottom += 1
        self.title_row = top - 1
        self.label_cells = ["%s%d" % (title_cell.column_letter, row)
                            for row in range(header + 1, bottom + 1)]
        self.labels = [sheet[cell].value for cell in self.label_cells]
        self.body = self._range(left, header + 1, right, bottom)
        self.block = self._range(left, top, right, bottom)
        self.lower = "%s%d" % (title_cell.column_letter, top + ROWS_MOVED_DOWN)
        self.columns = range(left, right + 1)
        self.rows = range(top, bottom + 1)

    @staticmethod
    def _find(workbook, title):
        for name in bindings_sheet.read(workbook).sheets:
            for row in workbook[name].iter_rows():
                for cell in row:
                    if cell.value == title:
                        return name, cell
        raise AssertionError("no sheet of the workbook holds the table %r" % title)

    @staticmethod
    def _range(left, top, right, bottom):
        letter = openpyxl.utils.get_column_letter
        return "%s%d:%s%d" % (letter(left), top, letter(right), bottom)

    def holds(self, cell_name):
        column, row = openpyxl.utils.cell.coordinate_from_string(cell_name)
        return openpyxl.utils.column_index_from_string(column) in self.columns and row in self.rows


def sort_descending(document, table):
    document.sort_rows(table.sheet, table.body, 0, descending=True)
    labels = [document.text_of(table.sheet, cell) for cell in table.label_cells]
    assert labels == sorted(table.labels, reverse=True) != table.labels, labels


# What the engineer does to the sheet holding the table, after lifting its protection.
SCENARIOS = [
    ("a row inserted above the table",
     lambda document, table: document.insert_rows(table.sheet, table.title_row)),
    ("a row deleted above the table",
     lambda document, table: document.delete_rows(table.sheet, table.title_row - 1)),
    ("a column inserted before column A",
     lambda document, table: document.insert_columns(table.sheet, 0)),
    ("the table sorted by its labels, descending", sort_descending),
    ("the table cut and pasted %d rows lower" % ROWS_MOVED_DOWN,
     lambda document, table: document.move_cells(table.sheet, table.block, table.lower)),
]


class LayoutEdits(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.mkdtemp(prefix="telm-layout-edits-")
        cls.addClassCleanup(shutil.rmtree, cls.folder)
        cls.case = os.path.join(cls.folder, "gas-plant.case.json")
        shutil.copyfile(os.path.join(EXAMPLES, "gas-plant.case.json"), cls.case)
        demo = run("demo", "--quiet", os.path.join(cls.folder, "demo"))
        if demo.returncode != 0:
            raise AssertionError("the demo failed: " + demo.stdout + demo.stderr)
        cls.book = os.path.join(cls.folder, "demo", "gas-plant.xlsx")
        workbook = openpyxl.load_workbook(cls.book)
        cls.table = Table(workbook, TABLE)
        bindings = bindings_sheet.read(workbook).cells
        cls.same_sheet_cell = next(
            b.cell for b in bindings
            if b.sheet == cls.table.sheet and b.access == "input" and not cls.table.holds(b.cell))
        other = next(b for b in bindings if b.moniker == OTHER_SHEET_EDIT[0])
        assert other.sheet != cls.table.sheet and other.access == "input", other
        cls.other_sheet, cls.other_cell = other.sheet, other.cell
        cls.calc = CalcSession.for_test_class(cls)

    def edited_in_calc(self, name, layout_edit):
        """The demo's workbook with the two edits typed and `layout_edit` made in Calc, saved
        as .xlsx."""
        saved = os.path.join(self.folder, name + ".xlsx")
        with self.calc.open(self.book) as document:
            # Typed before the layout edit moves the cell: the same as typing it where it went.
            document.type_into(self.table.sheet, self.same_sheet_cell, SAME_SHEET_EDIT)
            document.type_into(self.other_sheet, self.other_cell, OTHER_SHEET_EDIT[1])
            document.unprotect_sheet(self.table.sheet)
            layout_edit(document, self.table)
            document.save_as(saved)
        return saved

    def assert_refused(self, applied, reason, what):
        shown = applied.stdout + applied.stderr
        self.assertEqual(applied.returncode, 7, "%s:\n%s" % (what, shown))
        self.assertRegex(shown, reason, what)

    def check_refused(self, book, name, reason):
        """apply refuses `book` for `reason` (a pattern) with --output, --in-place and
        --dry-run, and writes nothing."""
        new_case = os.path.join(self.folder, name + ".new.case.json")
        self.assert_refused(run("apply", "--case", self.case, "--workbook", book, "--output",
                                new_case), reason, "apply --output")
        self.assertFalse(os.path.exists(new_case), "a new case was written")

        copy = os.path.join(self.folder, name + ".in-place.case.json")
        shutil.copyfile(self.case, copy)
        self.assert_refused(run("apply", "--case", copy, "--workbook", book, "--in-place"),
                            reason, "apply --in-place")
        with open(self.case, "rb") as original, open(copy, "rb") as after:
            self.assertEqual(original.read(), after.read(), "the case file was changed in place")
        self.assertFalse(os.path.exists(copy + ".bak"), "a .bak was written")

        self.assert_refused(run("apply", "--case", self.case, "--workbook", book, "--dry-run",
                                "--output", new_case), reason, "apply --dry-run")
        self.assertFalse(os.path.exists(new_case), "the dry run wrote a new case")

    def check_partial(self, book, name, reason):
        """apply --partial skips the sheet, listed for `reason`, and applies the other sheet's
        edit, and nothing else."""
        new_case = os.path.join(self.folder, name + ".partial.case.json")
        applied = run("apply", "--case", self.case, "--workbook", book, "--partial", "--output",
                      new_case)
        shown = applied.stdout + applied.stderr
        self.assertEqual(applied.returncode, 0, "apply --partial:\n" + shown)
        self.assertRegex(shown, reason, "the skipped sheet is listed")
        self.assertIn(OTHER_SHEET_EDIT[0], applied.stdout)
        changes = case_changes(self.case, new_case)
        # Only the other sheet's edit went in: nothing of the moved sheet, its edit included.
        self.assertEqual([new for _, new in changes.values()], [float(OTHER_SHEET_EDIT[1])],
                         changes)

    def test_inputs_of_a_sheet_whose_cells_moved_are_refused_and_skipped_with_partial(self):
        for number, (scenario, layout_edit) in enumerate(SCENARIOS):
            with self.subTest(scenario=scenario):
                name = "scenario-%d" % number
                book = self.edited_in_calc(name, layout_edit)
                moved = re.escape(MOVED % self.table.sheet) + r"\$?[A-Z]+\$?[0-9]+\)"
                self.check_refused(book, name, moved)
                self.check_partial(book, name, moved)

    def test_a_renamed_sheet_is_refused_and_skipped_with_partial(self):
        book = self.edited_in_calc("renamed", lambda document, table: document.rename_sheet(
            table.sheet, table.sheet + " (renamed)"))
        renamed = re.escape(RENAMED % self.table.sheet)
        self.check_refused(book, "renamed", renamed)
        self.check_partial(book, "renamed", renamed)

    def test_the_same_edits_without_a_layout_edit_are_applied(self):
        # The scenarios' typing in Calc on its own applies: their refusal is the layout edit's.
        book = self.edited_in_calc("unmoved", lambda document, table: None)
        new_case = os.path.join(self.folder, "unmoved.new.case.json")
        applied = run("apply", "--case", self.case, "--workbook", book, "--output", new_case)
        self.assertEqual(applied.returncode, 0, applied.stdout + applied.stderr)
        self.assertIn("2 values changed", applied.stdout)
        self.assertEqual(sorted(new for _, new in case_changes(self.case, new_case).values()),
                         sorted([float(SAME_SHEET_EDIT), float(OTHER_SHEET_EDIT[1])]))


if __name__ == "__main__":
    unittest.main()
