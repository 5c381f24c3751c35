"""Workbooks written by the front end, read back with openpyxl.

The front end is called through a small harness (FRONTEND_HARNESS), which
reads a description file and prints the statuses, or through the
telm-workbook program, which is the host and so gives values.
"""
import os
import resource
import shutil
import signal
import subprocess
import tempfile
import unittest
import zipfile
from xml.sax.saxutils import escape, quoteattr

import openpyxl
from test_clients import check_against_schemas

HARNESS = os.environ["TELM_HARNESS"]
FRONTEND = os.environ["TELM_FRONTEND"]
PROGRAM = os.environ["TELM_PROGRAM"]
EXAMPLES = os.environ["TELM_EXAMPLES"]
# A compound file, as vbaProject.bin is one, starts with these bytes.
COMPOUND_FILE_SIGNATURE = b"\xd0\xcf\x11\xe0\xa1\xb1\x1a\xe1"


def cell(moniker, state="Specified", values=()):
    possible = "".join("<PossibleValue>%s</PossibleValue>" % escape(v) for v in values)
    return '<Cell><Moniker ModifyState="%s">%s</Moniker>%s</Cell>' % (
        state, escape(moniker), possible)


def table(top, left, cells, vertical="True", title=None, labels=None, heading=None):
    attributes = 'Vertical="%s" Top="%s" Left="%s"' % (vertical, top, left)
    if title is not None:
        attributes += " Title=%s" % quoteattr(title)
    body = ""
    if labels is not None:
        body += "<LabelColumn>%s</LabelColumn>" % "".join(
            "<Label>%s</Label>" % escape(label) for label in labels)
    column_label = "" if heading is None else " Label=%s" % quoteattr(heading)
    body += "<Column%s>%s</Column>" % (column_label, "".join(cells))
    return "<Table %s>%s</Table>" % (attributes, body)


def message(text, top=None, left=None):
    attributes = ' Object="/X/"'
    if top is not None:
        attributes += ' Top="%s"' % top
    if left is not None:
        attributes += ' Left="%s"' % left
    return "<Message%s>%s</Message>" % (attributes, escape(text))


def sheet(name, *children):
    return "<WorkSheet Name=%s>%s</WorkSheet>" % (quoteattr(name), "".join(children))


def description(*sheets):
    return ('<?xml version="1.0"?><OrvexToExcelWorkbook CaseName="Harness" ProcID="1">'
            + "".join(sheets) + "</OrvexToExcelWorkbook>")


class FrontEndCase(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix="telm-frontend-test-")

    def tearDown(self):
        shutil.rmtree(self.folder, ignore_errors=True)

    def path(self, name):
        return os.path.join(self.folder, name)

    def generate(self, text, stem="book", pid=None, env=None, refuse_writes=False):
        """Runs the front end on the description; returns [(thread, status)]."""
        source = self.path("description.xml")
        with open(source, "w", encoding="utf-8") as out:
            out.write(text)
        arguments = [HARNESS, FRONTEND, source, self.path(stem)]
        if pid is not None:
            arguments.append(pid)

        def no_file_writes():
            signal.signal(signal.SIGXFSZ, signal.SIG_IGN)
            resource.setrlimit(resource.RLIMIT_FSIZE, (0, 0))

        run = subprocess.run(arguments, capture_output=True, text=True, check=False,
                             env=dict(os.environ, **(env or {})),
                             preexec_fn=no_file_writes if refuse_writes else None)
        self.assertEqual(run.returncode, 0, run.stderr)
        statuses = [tuple(line.split("\t", 1)) for line in run.stdout.splitlines()]
        self.assertEqual(statuses[-1], ("caller", "<empty>"), statuses)
        return statuses

    def book(self, name="book.xlsx"):
        return openpyxl.load_workbook(self.path(name))

    def leftovers(self):
        return [name for name in os.listdir(self.folder) if ".tmp-" in name]


def bindings(book):
    rows = list(book["TelmBindings"].iter_rows(values_only=True))
    return rows[0], rows[1:]


class Values(FrontEndCase):
    def run_program(self, template, obj, stem="host"):
        run = subprocess.run(
            [PROGRAM, "generate", "--case", os.path.join(EXAMPLES, "gas-plant.case.json"),
             "--template", os.path.join(EXAMPLES, "templates", template), "--object", obj,
             "--output", self.path(stem + ".xlsx"), "--quiet"],
            capture_output=True, text=True, check=False)
        self.assertEqual(run.returncode, 0, run.stderr + run.stdout)
        return openpyxl.load_workbook(self.path(stem + ".xlsx"))

    def bound(self, book, moniker):
        for sheet_name, reference, bound_moniker, _ in bindings(book)[1]:
            if bound_moniker == moniker:
                return book[sheet_name][reference]
        self.fail("no cell bound to " + moniker)

    def test_numbers_are_numbers_with_their_unit_in_the_format(self):
        book = self.run_program("layouts.xml", "Inlet-Gas")
        temperature = self.bound(book, "/Inlet-Gas:Temperature")
        self.assertEqual(temperature.data_type, "n")
        self.assertAlmostEqual(temperature.value, 278.15)
        self.assertEqual(temperature.number_format, 'General" K"')

    def test_texts_are_texts(self):
        book = self.run_program("labels.xml", "E-100")
        description_cell = self.bound(book, "/E-100:Description")
        self.assertEqual(description_cell.data_type, "s")
        self.assertEqual(description_cell.value, "Sales gas heater")

    def test_without_the_host_cells_show_their_monikers_as_text(self):
        self.generate(description(sheet("S", table(0, 0, [cell("/A:T"), cell("=1+2")]))))
        book = self.book()
        self.assertEqual(book["S"]["A3"].value, "/A:T")
        self.assertEqual(book["S"]["A4"].value, "=1+2")
        self.assertEqual(book["S"]["A4"].data_type, "s")

    def test_description_texts_are_never_formulas(self):
        self.generate(description(sheet(
            "S", message("=SUM(A1:A3)", 0, 0),
            table(2, 0, [cell("/A:T")], title="=1", labels=["=2"], heading="=3"))))
        values = [c for row in self.book()["S"].iter_rows() for c in row if c.value]
        self.assertTrue(all(c.data_type == "s" for c in values), values)
        self.assertIn("=SUM(A1:A3)", [c.value for c in values])


class Locking(FrontEndCase):
    def test_inputs_are_unlocked_results_locked_and_the_sheet_protected(self):
        self.generate(description(sheet("S", table(0, 0, [
            cell("/A:S", "Specified"), cell("/A:A", "Adjustable"), cell("/A:C", "Calculated")]))))
        book = self.book()
        ws = book["S"]
        specified, adjustable, calculated = ws["A3"], ws["A4"], ws["A5"]
        self.assertFalse(specified.protection.locked)
        self.assertFalse(adjustable.protection.locked)
        self.assertTrue(calculated.protection.locked)
        fills = {c.fill.fgColor.rgb for c in (specified, adjustable, calculated)}
        self.assertEqual(len(fills), 3, "each modify state looks different")
        self.assertTrue(ws.protection.sheet)
        self.assertFalse(ws.protection.password)

    def test_titles_labels_and_messages_are_locked(self):
        self.generate(description(sheet("S", message("Note", 0, 3),
                                        table(0, 0, [cell("/A:S")], title="T", labels=["L"]))))
        ws = self.book()["S"]
        for reference in ("D1", "A1", "A3"):
            self.assertTrue(ws[reference].protection.locked, reference)


class DropDowns(FrontEndCase):
    def validations(self, ws):
        return {str(v.sqref): v for v in ws.data_validations.dataValidation}

    def test_a_short_list_is_inline(self):
        self.generate(description(sheet("S", table(0, 0, [cell("/A:M", values=["Ideal", "PR"])]))))
        validation = self.validations(self.book()["S"])["A3"]
        self.assertEqual(validation.type, "list")
        self.assertEqual(validation.formula1, '"Ideal,PR"')

    def test_long_multibyte_many_item_and_comma_lists_are_ranges_on_the_hidden_sheet(self):
        lists = {
            "A3": ["\u00c4" * 20 + str(i) for i in range(8)],  # over 255 bytes, multi-byte
            "A4": ["v%d" % i for i in range(300)],              # over 255 items
            "A5": ["a,b", "c"],                                  # a comma in an item
            "A6": ["x", ""],                                     # an empty item
        }
        cells = [cell("/A:M%d" % i, values=items) for i, items in enumerate(lists.values())]
        statuses = self.generate(description(sheet("S", table(0, 0, cells))))
        book = self.book()
        validations = self.validations(book["S"])
        lists_sheet = book["TelmLists"]
        self.assertEqual(lists_sheet.sheet_state, "hidden")
        for reference, items in lists.items():
            formula = validations[reference].formula1
            self.assertTrue(formula.startswith("'TelmLists'!$"), formula)
            column_range = formula.split("!")[1].replace("$", "")
            got = [c.value if c.value is not None else "" for row in lists_sheet[column_range]
                   for c in row]
            self.assertEqual(got, items, reference)
        self.assertIn(("worker", "Saving the workbook %s (1 worksheet, 4 cells, 4 drop-down lists)"
                       % self.path("book.xlsx")), statuses)

    def test_the_same_list_twice_shares_its_range_and_calculated_cells_get_none(self):
        many = ["v%d" % i for i in range(120)]
        self.generate(description(sheet("S", table(0, 0, [
            cell("/A:1", values=many), cell("/A:2", "Adjustable", values=many),
            cell("/A:3", "Calculated", values=["a", "b"])]))))
        validations = self.validations(self.book()["S"])
        self.assertEqual(validations["A3"].formula1, validations["A4"].formula1)
        self.assertNotIn("A5", validations)


class HiddenSheets(FrontEndCase):
    def test_the_bindings_sheet_maps_every_cell_to_its_variable(self):
        self.generate(description(
            sheet("First", table(0, 1, [cell("/A:X", "Specified"), cell("/A:Y", "Calculated")],
                                 labels=["x", "y"])),
            sheet("Second", table(4, 0, [cell("/B:Z", "Adjustable")], vertical="False",
                                  heading="z"))))
        book = self.book()
        self.assertEqual(book.sheetnames, ["First", "Second", "TelmBindings"])
        self.assertEqual([ws.sheet_state for ws in book.worksheets],
                         ["visible", "visible", "hidden"])
        heading, rows = bindings(book)
        self.assertEqual(heading, ("Sheet", "Cell", "Moniker", "ModifyState"))
        self.assertEqual(rows, [("First", "C3", "/A:X", "Specified"),
                                ("First", "C4", "/A:Y", "Calculated"),
                                ("Second", "B7", "/B:Z", "Adjustable")])
        self.assertEqual(book["Second"]["A7"].value, "z")
        self.assertEqual(book["Second"]["B7"].value, "/B:Z")

    def test_thousands_of_bindings_keep_their_order_across_the_sheet(self):
        monikers = ["/S%d:T" % i for i in range(10000)]
        self.generate(description(sheet("Big", table(0, 0, [cell(m) for m in monikers]))))
        heading, rows = bindings(self.book())
        self.assertEqual([moniker for _, _, moniker, _ in rows], monikers)
        self.assertEqual(rows[-1][:2], ("Big", "A10002"))

    def test_a_moniker_longer_than_a_cell_holds_goes_on_after_its_state(self):
        long = "/" + "/".join("Step%d" % i for i in range(5000)) + ":Temperature"
        self.assertGreater(len(long), 32767)
        self.generate(description(sheet("S", table(0, 0, [cell(long), cell("/A:1")]))))
        binding = self.book()["TelmBindings"]
        self.assertEqual(len(binding["C2"].value), 32767)
        self.assertEqual(binding["D2"].value, "Specified")
        self.assertEqual(binding["C2"].value + binding["E2"].value, long)
        self.assertIsNone(binding["E3"].value)

    def test_a_description_without_sheets_still_makes_a_valid_workbook(self):
        self.generate(description())
        book = self.book()
        self.assertEqual(book.sheetnames, ["Sheet1", "TelmBindings"])


class SheetNames(FrontEndCase):
    def test_names_that_break_the_rules_are_adjusted_and_reported(self):
        wanted = ["A/B:C", "x" * 40, "", "History", "Feed", "FEED", "TelmBindings", "'q'"]
        statuses = self.generate(description(*[sheet(name) for name in wanted]))
        self.assertEqual(self.book().sheetnames[:-1], [
            "A_B_C", "x" * 31, "Sheet3", "History (2)", "Feed", "FEED (2)",
            "TelmBindings (2)", "_q_"])
        reported = [text for who, text in statuses if "written as" in text]
        self.assertEqual(len(reported), 7, reported)
        self.assertIn('Warning: worksheet renamed: "A/B:C" written as "A_B_C": '
                      "characters [ ] : * ? / \\ replaced by _", reported)


    def test_sheets_of_one_name_are_named_after_their_objects(self):
        def stream(obj):
            return sheet("Stream", message("title", 0, 0).replace('Object="/X/"',
                                                                  'Object="/%s/"' % obj))
        statuses = self.generate(description(
            stream("S-1"), stream("S-456"), stream("S-456"),
            sheet("Stream", table(0, 0, [cell("/S-789:Temperature")])),
            sheet("A long name that fills the sheet", table(0, 0, [cell("/Unit-12:X")])),
            sheet("A long name that fills the sheet", table(0, 0, [cell("/Unit-13:X")]))))
        self.assertEqual(self.book().sheetnames[:-1], [
            "Stream", "Stream S-456", "Stream (2)", "Stream S-789",
            "A long name that fills the sheet"[:31], "A long name that fills Unit-13"])
        reported = [text for _, text in statuses if "written as" in text]
        self.assertIn('Warning: worksheet renamed: "Stream" written as "Stream S-456": the name is '
                      "taken, so the sheet is named after its object", reported)


class Positions(FrontEndCase):
    def test_positions_off_the_sheet_are_skipped_counted_and_reported(self):
        statuses = self.generate(description(sheet(
            "S",
            message("none"), message("unset", -2147483648, 0), message("far", 2000000, 0),
            message("wide", 0, 20000), message("negative", -1, 0), message("ok", 0, 0),
            '<Message Top="abc" Left="1">bad</Message>',
            '<Table Vertical="True" Top="x" Left="0"><Column>%s</Column></Table>' % cell("/A:1"),
            table(1048574, 16383, [cell("/A:2"), cell("/A:3")], title="edge",
                  labels=["a", "b"]),
            '<Table Vertical="True" Top="5" Left="5"/>', "<Chart/>")))
        ws = self.book()["S"]
        self.assertEqual(ws["A1"].value, "ok")
        self.assertEqual(ws["XFD1048575"].value, "edge")
        texts = [text for who, text in statuses]
        for expected in ("3 messages without a position", "3 messages outside the sheet",
                         "1 table without a valid Top or Left", "1 empty table",
                         "1 unknown element", "2 labels outside the sheet",
                         "2 cells outside the sheet"):
            self.assertIn("Warning: left out or defaulted: " + expected, texts)

    def test_a_table_written_over_another_wins_and_is_counted(self):
        statuses = self.generate(description(sheet(
            "S", table(0, 0, [cell("/A:1"), cell("/A:2")]),
            table(1, 0, [cell("/B:1")], title="second"))))
        ws = self.book()["S"]
        self.assertEqual([ws["A1"].value, ws["A2"].value, ws["A3"].value, ws["A4"].value],
                         [None, "second", "/A:1", "/B:1"])
        self.assertIn("Warning: left out or defaulted: 1 cell written over by a later one",
                      [text for _, text in statuses])

    def test_statuses_come_from_a_worker_and_end_with_the_empty_one(self):
        statuses = self.generate(description(sheet("S", table(0, 0, [cell("/A:1")]))))
        self.assertTrue(all(who == "worker" for who, _ in statuses[:-1]), statuses)
        self.assertIn(("worker", "Writing worksheet 1 of 1: S (1 cell)"), statuses)


class Saving(FrontEndCase):
    simple = description(sheet("S", table(0, 0, [cell("/A:1")])))

    def test_the_workbook_replaces_an_old_one_through_a_temporary_file(self):
        with open(self.path("book.xlsx"), "wb") as old:
            old.write(b"old")
        statuses = self.generate(self.simple)
        self.assertNotIn(("worker", "FailedSave"), statuses)
        self.assertEqual(self.book()["S"]["A3"].value, "/A:1")
        self.assertEqual(self.leftovers(), [])

    def test_a_refused_write_fails_the_save_and_keeps_the_old_workbook(self):
        with open(self.path("book.xlsx"), "wb") as old:
            old.write(b"old workbook")
        statuses = self.generate(self.simple, refuse_writes=True)
        self.assertIn(("worker", "FailedSave"), statuses)
        with open(self.path("book.xlsx"), "rb") as kept:
            self.assertEqual(kept.read(), b"old workbook")
        self.assertEqual(self.leftovers(), [])

    def test_a_target_that_is_a_folder_fails_the_save(self):
        os.mkdir(self.path("book.xlsx"))
        statuses = self.generate(self.simple)
        self.assertIn(("worker", "FailedSave"), statuses)
        self.assertTrue(os.path.isdir(self.path("book.xlsx")))
        self.assertEqual(self.leftovers(), [])

    def test_a_missing_folder_fails_the_save(self):
        statuses = self.generate(self.simple, stem="no-such-folder/book")
        self.assertIn(("worker", "FailedSave"), statuses)

    def test_a_vba_project_makes_an_xlsm_with_it_embedded(self):
        project = self.path("vbaProject.bin")
        with open(project, "wb") as out:
            out.write(COMPOUND_FILE_SIGNATURE + b"\0" * 504)
        self.generate(self.simple, env={"TELM_VBA_PROJECT": project})
        self.assertFalse(os.path.exists(self.path("book.xlsx")))
        with zipfile.ZipFile(self.path("book.xlsm")) as archive:
            self.assertIn("xl/vbaProject.bin", archive.namelist())

    def test_only_a_plausible_vba_project_is_embedded_else_nothing_is_written(self):
        def project(name, content):
            with open(self.path(name), "wb") as out:
                out.write(content)
            return self.path(name)
        cases = {
            "missing": (self.path("missing.bin"), "cannot be read"),
            "the environment": ("/proc/self/environ", "not a file a VBA project can be in"),
            "a folder": (self.folder, "not a file a VBA project can be in"),
            "too small": (project("small.bin", COMPOUND_FILE_SIGNATURE), "8 bytes long"),
            "not a project": (project("text.bin", b"x" * 600), "is not a VBA project"),
        }
        for what, (path, reason) in cases.items():
            with self.subTest(what):
                statuses = self.generate(self.simple, env={"TELM_VBA_PROJECT": path})
                texts = [text for _, text in statuses]
                self.assertIn("FailedSave", texts)
                self.assertTrue(any(text.startswith("Error: the VBA project " + path) and reason
                                    in text for text in texts), texts)
                self.assertFalse(os.path.exists(self.path("book.xlsx")))
                self.assertFalse(os.path.exists(self.path("book.xlsm")))


class Program(FrontEndCase):
    def test_the_demo_writes_a_workbook_with_values_units_and_drop_downs(self):
        run = subprocess.run([PROGRAM, "demo", self.path("demo")], capture_output=True,
                             text=True, check=False)
        self.assertEqual(run.returncode, 0, run.stderr)
        book = openpyxl.load_workbook(self.path("demo/gas-plant.xlsx"))
        rows = bindings(book)[1]
        self.assertGreater(len(rows), 100)
        numbers = [book[s][r] for s, r, _, _ in rows if book[s][r].data_type == "n"]
        self.assertTrue(any('"' in c.number_format for c in numbers))
        inputs = [book[s][r] for s, r, _, state in rows if state != "Calculated"]
        self.assertTrue(all(not c.protection.locked for c in inputs))
        drop_downs = sum(len(ws.data_validations.dataValidation) for ws in book.worksheets)
        self.assertGreater(drop_downs, 0)
        check_against_schemas(self, self.path("demo/gas-plant.xlsx"))


class UnitSets(FrontEndCase):
    def test_a_chosen_unit_set_shows_its_values_and_units(self):
        run = subprocess.run([PROGRAM, "generate", "--case",
                              os.path.join(EXAMPLES, "gas-plant.case.json"), "--template",
                              os.path.join(EXAMPLES, "templates", "layouts.xml"), "--object",
                              "Inlet-Gas", "--output", self.path("book.xlsx"), "--unit-set",
                              "Field", "--quiet"], capture_output=True, text=True, check=False)
        self.assertEqual(run.returncode, 0, run.stderr)
        book = self.book()
        cells = {moniker: book[s][r] for s, r, moniker, _ in bindings(book)[1]}
        temperature = cells["/Inlet-Gas:Temperature"]
        self.assertAlmostEqual(temperature.value, 278.15 * 1.8 - 459.67, places=6)
        self.assertIn('" F"', temperature.number_format)
        labels = [c.value for ws in book.worksheets for row in ws.iter_rows() for c in row
                  if isinstance(c.value, str) and c.value.startswith("Temperature [")]
        self.assertIn("Temperature [F]", labels)


class Numbers(FrontEndCase):
    def test_numbers_a_sheet_cannot_hold_are_left_empty_locked_and_reported(self):
        with open(os.path.join(EXAMPLES, "gas-plant.case.json"), encoding="utf-8") as source:
            text = source.read()
        text = text.replace('"Pressure": {"value": 6000,', '"Pressure": {"value": 1e308,', 1)
        text = text.replace('"Temperature": {"value": 278.15,',
                            '"Temperature": {"value": 9.99999999999999e307,', 1)
        case = self.path("plant.case.json")
        with open(case, "w", encoding="utf-8") as out:
            out.write(text)
        run = subprocess.run([PROGRAM, "generate", "--case", case, "--template",
                              os.path.join(EXAMPLES, "templates", "layouts.xml"), "--object",
                              "Inlet-Gas", "--output", self.path("book.xlsx")],
                             capture_output=True, text=True, check=False)
        self.assertEqual(run.returncode, 0, run.stderr)
        self.assertIn("numbers a sheet cannot hold (left empty and locked)", run.stderr)
        book = self.book()
        cells = {moniker: book[s][r] for s, r, moniker, _ in bindings(book)[1]}
        pressure = cells["/Inlet-Gas:Pressure"]
        self.assertIsNone(pressure.value)
        self.assertTrue(pressure.protection.locked)
        self.assertEqual(cells["/Inlet-Gas:Temperature"].value, 9.99999999999999e307)


if __name__ == "__main__":
    unittest.main()
