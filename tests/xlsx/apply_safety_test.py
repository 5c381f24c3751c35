"""What apply refuses although every cell reads well: an input the case no
longer has (or never had, in a crafted workbook), a path that leads to another
object now, cells that moved since the workbook was made. Each is shown the
same by a --dry-run, and the case file is never written; --partial applies
the rest. A workbook of the bindings' first form still applies, with a
warning that moved cells cannot be seen in it.
"""
import os
import shutil
import subprocess
import tempfile
import unittest

import openpyxl

import bindings_sheet

PROGRAM = os.environ["TELM_PROGRAM"]
EXAMPLES = os.environ["TELM_EXAMPLES"]

FEED_TEMPERATURE = "/V-100/Feed:Temperature"
FEED_PRESSURE = "/V-100/Feed:Pressure"
FRACTION = "/V-100/Feed:ComponentMolarFraction[0]"
VAPOUR_FRACTION = "/V-100/VapourProduct:VapourFraction"
MOVED = ("the cells of the sheet 'Feed components' have moved since the workbook was made "
         "(first at %s): rows or columns were inserted, deleted or sorted, or cells cut and "
         "pasted; its inputs were not applied")
FIRST_FORM_ESCAPES = {ord("\\"): "\\\\", ord("\t"): "\\t", ord("\n"): "\\n", ord("\r"): "\\r"}


def run(*arguments):
    return subprocess.run([PROGRAM, *arguments], capture_output=True, text=True, check=False)


def first_form(text):
    """A bindings text of form 2 rewritten in form 1: tabs, no layout, no path objects."""
    lines = []
    for line in text[:-1].split("\n"):
        fields = [bindings_sheet.unescaped(field) for field in line.split("|")]
        if fields[0] == "layout":
            continue
        if fields[0] == "telm-bindings":
            fields[1] = "1"
        if fields[0] == "cell":
            fields = fields[:7]
        lines.append("\t".join(field.translate(FIRST_FORM_ESCAPES) for field in fields))
    return "\n".join(lines) + "\n"


class ApplySafety(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix="telm-apply-safety-")
        self.addCleanup(shutil.rmtree, self.folder)
        with open(os.path.join(EXAMPLES, "gas-plant.case.json"), encoding="utf-8") as source:
            self.case_text = source.read()
        self.case = self.write("plant.case.json", self.case_text)
        self.book = self.path("book.xlsx")
        templates = os.path.join(EXAMPLES, "templates")
        done = run("generate", "--case", self.case, "--quiet", "--output", self.book,
                   "--template", os.path.join(templates, "sub-objects-and-filters.xml"),
                   "--object", "V-100")
        self.assertEqual(done.returncode, 0, done.stderr)

    def path(self, name):
        return os.path.join(self.folder, name)

    def write(self, name, text):
        with open(self.path(name), "w", encoding="utf-8") as out:
            out.write(text)
        return self.path(name)

    def change_case(self, old, new):
        """The case file changed in one place after the workbook was made."""
        self.assertIn(old, self.case_text)
        self.case_text = self.case_text.replace(old, new, 1)
        self.write("plant.case.json", self.case_text)

    def edit(self, typed, change=None, bindings=None):
        """Types {moniker: value} into the first cell of each; `change` then
        alters the openpyxl workbook, `bindings` the bindings' text."""
        book = openpyxl.load_workbook(self.book)
        found = bindings_sheet.by_moniker(book)
        for moniker, value in typed.items():
            bindings_sheet.cell_of(book, found[moniker]).value = value
        if change:
            change(book)
        if bindings:
            text = bindings(bindings_sheet.joined_text(book))
            sheet = book[bindings_sheet.SHEET]
            for row in sheet.iter_rows(min_row=2):
                for cell in row:
                    cell.value = None
            self.assertLess(len(text), 32000)
            sheet["A2"] = text
        edited = self.path("edited.xlsx")
        book.save(edited)
        return edited

    def apply(self, edited, *options):
        """Runs apply, then the same as a dry run: both must say the same."""
        output = self.path("new.case.json")
        done = run("apply", "--case", self.case, "--workbook", edited, "--output", output,
                   "--quiet", *options)
        dry = run("apply", "--case", self.case, "--workbook", edited, "--output",
                  self.path("dry.case.json"), "--quiet", "--dry-run", *options)
        self.assertFalse(os.path.exists(self.path("dry.case.json")))
        if done.returncode != 0:
            self.assertEqual((dry.returncode, dry.stderr), (done.returncode, done.stderr))
            self.assertFalse(os.path.exists(output), "a refused run wrote the case")
        else:
            self.assertEqual(dry.returncode, 0, dry.stderr)
            self.assertEqual(dry.stderr, done.stderr)
        return done

    def new_case(self):
        with open(self.path("new.case.json"), encoding="utf-8") as new:
            return new.read()

    def test_a_crafted_access_does_not_make_a_calculated_value_an_input(self):
        def marked_input(text):
            # The VapourFraction's cell given the details of an input fraction.
            details = next(line.split("|")[1] for line in text.split("\n")
                           if line.startswith("details|") and line.endswith("|Fraction|mol/mol|input"))
            lines = [line for line in text.split("\n")]
            for i, line in enumerate(lines):
                fields = line.split("|")
                if fields[0] == "cell" and fields[4] == VAPOUR_FRACTION:
                    fields[3] = details
                    lines[i] = "|".join(fields)
            return "\n".join(lines)

        edited = self.edit({}, bindings=marked_input)
        book = openpyxl.load_workbook(edited)
        crafted = bindings_sheet.by_moniker(book)[VAPOUR_FRACTION]
        self.assertEqual(crafted.access, "input")
        bindings_sheet.cell_of(book, crafted).value = 0.5
        book.save(edited)
        for options in ((), ("--force",)):
            with self.subTest(options=options):
                done = self.apply(edited, *options)
                self.assertEqual(done.returncode, 6, done.stdout + done.stderr)
                self.assertIn(VAPOUR_FRACTION + "): the case calculates \"VapourFraction\" of "
                              "the Stream \"Sep-Vapour\" now", done.stderr)

    def test_a_path_that_leads_to_another_object_now_is_not_written_even_with_force(self):
        self.change_case('"Feed": "Inlet-Gas",', '"Feed": "Sep-Liquid",')
        edited = self.edit({FEED_TEMPERATURE: 290.0})
        for options in ((), ("--force",)):
            with self.subTest(options=options):
                done = self.apply(edited, *options)
                self.assertEqual(done.returncode, 6, done.stdout + done.stderr)
                self.assertIn(FEED_TEMPERATURE + "): the Feed of V-100 was Inlet-Gas when the "
                              "workbook was made and is Sep-Liquid now", done.stderr)

    def test_a_value_the_case_calculates_now_is_not_written_even_with_force(self):
        self.change_case('"Temperature": {"value": 278.15, "state": "specified"}',
                         '"Temperature": {"value": 278.15, "state": "calculated"}')
        edited = self.edit({FEED_TEMPERATURE: 290.0})
        for options in ((), ("--force",)):
            with self.subTest(options=options):
                done = self.apply(edited, *options)
                self.assertEqual(done.returncode, 6, done.stdout + done.stderr)
                self.assertIn("the case calculates \"Temperature\" of the Stream \"Inlet-Gas\" "
                              "now (the workbook shows it as specified)", done.stderr)
        partial = self.apply(edited, "--partial")
        self.assertEqual(partial.returncode, 0, partial.stderr)
        self.assertIn("1 edited cell of the workbook was not applied and skipped (--partial)",
                      partial.stderr)
        self.assertIn("no changes", partial.stdout)

    def test_rows_inserted_above_a_table_are_found_and_nothing_is_written(self):
        edited = self.edit({FRACTION: 0.7},
                           change=lambda book: book["Feed components"].insert_rows(1))
        done = self.apply(edited)
        self.assertEqual(done.returncode, 7, done.stdout + done.stderr)
        self.assertIn(MOVED % "A2", done.stderr)

    def test_every_kind_of_move_is_found_with_its_first_moved_cell(self):
        def swap_rows(sheet, a, b):  # a sort: the labels go with their rows
            for column in range(1, sheet.max_column + 1):
                first, second = sheet.cell(a, column), sheet.cell(b, column)
                first.value, second.value = second.value, first.value

        moves = [
            ("a row inserted inside the table", lambda s: s.insert_rows(5), "A5"),
            ("a row deleted inside the table", lambda s: s.delete_rows(5), "A5"),
            ("a column inserted before column A", lambda s: s.insert_cols(1), "A2"),
            ("the table sorted", lambda s: swap_rows(s, 4, 6), "A4"),
            ("the table cut and pasted lower", lambda s: s.move_range("A1:F8", rows=10), "A2"),
        ]
        for name, move, first in moves:
            with self.subTest(move=name):
                edited = self.edit({}, change=lambda book: move(book["Feed components"]))
                done = self.apply(edited)
                self.assertEqual(done.returncode, 7, done.stdout + done.stderr)
                self.assertIn(MOVED % first, done.stderr)

    def test_partial_applies_the_other_sheets_and_lists_the_moved_one(self):
        edited = self.edit({FRACTION: 0.7, FEED_PRESSURE: 6100.0},
                           change=lambda book: book["Feed components"].insert_rows(1))
        done = self.apply(edited, "--partial")
        self.assertEqual(done.returncode, 0, done.stdout + done.stderr)
        self.assertIn("the cells they concern were skipped (--partial)", done.stderr)
        self.assertIn(MOVED % "A2", done.stderr)
        self.assertIn(FEED_PRESSURE, done.stdout)
        self.assertIn("1 value changed", done.stdout)
        new = self.new_case()
        self.assertIn('"Pressure": {"value": 6100, "state": "specified"}', new)
        self.assertIn("[0.80, 0.08, 0.05, 0.03, 0.015, 0.025]", new)

    def test_a_workbook_of_the_first_form_still_applies_with_a_warning(self):
        edited = self.edit({FEED_PRESSURE: 6100.0}, bindings=first_form)
        self.assertEqual(bindings_sheet.read(openpyxl.load_workbook(edited)).version, 1)
        done = self.apply(edited)
        self.assertEqual(done.returncode, 0, done.stdout + done.stderr)
        self.assertIn("warning: the workbook was made by an earlier telm-workbook, whose bindings "
                      "do not record where its labels and titles stand", done.stderr)
        self.assertIn('"Pressure": {"value": 6100, "state": "specified"}', self.new_case())


if __name__ == "__main__":
    unittest.main()
