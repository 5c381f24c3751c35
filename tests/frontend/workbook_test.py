"""Workbooks written by the front end, read back with openpyxl.

The front end is called through a small harness (FRONTEND_HARNESS), which
reads a description file and prints the statuses, or through the
telm-workbook program, which is the host and so gives values. The harness is
a host too when it is given variables (FrontEndCase.generate's `host`).
"""
import datetime
import os
import re
import resource
import shutil
import signal
import subprocess
import sys
import tempfile
import unittest
import zipfile
from xml.etree import ElementTree
from xml.sax.saxutils import escape, quoteattr

import openpyxl
import bindings_sheet
from test_clients import PROJECT, check_against_schemas, pdf_pages, print_with_libreoffice

HARNESS = os.environ["TELM_HARNESS"]
FRONTEND = os.environ["TELM_FRONTEND"]
PROGRAM = os.environ["TELM_PROGRAM"]
EXAMPLES = os.environ["TELM_EXAMPLES"]
BINDINGS_DUMP = os.environ["TELM_BINDINGS_DUMP"]
VERSION = os.environ["TELM_VERSION"]
FRONT_PAGE = "About this workbook"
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


def number(internal, quantity="", unit="", scale=1.0, offset=0.0, decimals=-1):
    """A number variable of the harness's host; `internal` None for no value, `decimals` -1 when
    the host does not say (a plain number)."""
    return ("number", "" if internal is None else repr(internal), quantity, unit, repr(scale),
            repr(offset), str(decimals))


def text(value, kind="text"):
    """A text, enumeration or attachment variable of the harness's host."""
    return (kind, value)


def host_lines(variables, unit_set, settings=None, first_form=False):
    def field(value):
        return value.replace("\\", "\\\\").replace("\n", "\\n")
    lines = ["unit-set\t" + field(unit_set)]
    if first_form:
        lines.append("details-size\tfirst")
    lines += ["setting\t%s\t%s" % (field(name), field(value))
              for name, value in (settings or {}).items()]
    lines += ["\t".join(field(f) for f in (moniker,) + fields)
              for moniker, fields in variables.items()]
    return "\n".join(lines) + "\n"


def sheet(name, *children):
    return "<WorkSheet Name=%s>%s</WorkSheet>" % (quoteattr(name), "".join(children))


def description(*sheets):
    return ('<?xml version="1.0"?><OrvexToExcelWorkbook CaseName="Harness" ProcID="1">'
            + "".join(sheets) + "</OrvexToExcelWorkbook>")


def fitted_to_width(ws):
    """Whether openpyxl worksheet `ws` prints fitted to its pages."""
    return bool(ws.sheet_properties.pageSetUpPr and ws.sheet_properties.pageSetUpPr.fitToPage)


class FrontEndCase(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix="telm-frontend-test-")

    def tearDown(self):
        shutil.rmtree(self.folder, ignore_errors=True)

    def path(self, name):
        return os.path.join(self.folder, name)

    def generate(self, text, stem="book", pid=None, env=None, refuse_writes=False, host=None,
                 unit_set="SI", settings=None, first_form=False):
        """Runs the front end on the description; returns [(thread, status)]. With `host`
        ({moniker: number(...) or text(...)}) the harness answers for those variables, as a
        host of the details' first form (without decimals) when `first_form`, and with
        `settings` ({name: value}) for the host's settings."""
        if settings is not None and host is None:
            host = {}
        source = self.path("description.xml")
        with open(source, "w", encoding="utf-8") as out:
            out.write(text)
        arguments = [HARNESS, FRONTEND, source, self.path(stem)]
        if host is not None:
            variables = self.path("host.tsv")
            with open(variables, "w", encoding="utf-8") as out:
                out.write(host_lines(host, unit_set, settings, first_form))
            env = dict(env or {}, TELM_HARNESS_HOST=variables)
            pid = "self" if pid is None else pid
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
        binding = bindings_sheet.by_moniker(book).get(moniker)
        self.assertIsNotNone(binding, "no cell bound to " + moniker)
        return bindings_sheet.cell_of(book, binding)

    def test_numbers_are_numbers_with_their_unit_in_the_format(self):
        book = self.run_program("layouts.xml", "Inlet-Gas")
        temperature = self.bound(book, "/Inlet-Gas:Temperature")
        self.assertEqual(temperature.data_type, "n")
        self.assertAlmostEqual(temperature.value, 278.15)
        self.assertEqual(temperature.number_format, '0.00" K"')  # the case's precision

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
            cell("/A:S", "Specified"), cell("/A:A", "Adjustable"), cell("/A:C", "Calculated")]))),
            host={"/A:S": number(1.5), "/A:A": number(2.5), "/A:C": number(3.5)})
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
        self.assertTrue(book.security.lockStructure)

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
        self.generate(description(sheet("S", table(0, 0, [cell("/A:M", values=["Ideal", "PR"])]))),
                      host={"/A:M": text("PR", "enumeration")})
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
        statuses = self.generate(description(sheet("S", table(0, 0, cells))),
                                 host={"/A:M%d" % i: text(items[0], "enumeration")
                                       for i, items in enumerate(lists.values())})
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
            cell("/A:3", "Calculated", values=["a", "b"])]))),
            host={"/A:%d" % i: text("v1", "enumeration") for i in (1, 2, 3)})
        validations = self.validations(self.book()["S"])
        self.assertEqual(validations["A3"].formula1, validations["A4"].formula1)
        self.assertNotIn("A5", validations)


class HiddenSheets(FrontEndCase):
    def test_the_bindings_sheet_maps_every_cell_to_its_variable(self):
        self.generate(description(
            sheet("First", table(0, 1, [cell("/A:X", "Specified"), cell("/A:Y", "Calculated")],
                                 labels=["x", "y"])),
            sheet("Second", table(4, 0, [cell("/B:Z", "Adjustable")], vertical="False",
                                  heading="z"))),
            host={"/A:X": number(1.25, "Pressure", "kPa"), "/A:Y": text("Feed"),
                  "/B:Z": number(2.0)}, unit_set="Field")
        book = self.book()
        self.assertEqual(book.sheetnames, [FRONT_PAGE, "First", "Second", "TelmBindings"])
        self.assertEqual([ws.sheet_state for ws in book.worksheets],
                         ["visible", "visible", "visible", "hidden"])
        binding = book["TelmBindings"]
        self.assertTrue(binding.protection.sheet)
        self.assertIn("docs/front-end.md", binding["A1"].value)
        read = bindings_sheet.read(book)
        self.assertEqual((read.case, read.unit_set, read.sheets),
                         ("Harness case", "Field", ["First", "Second"]))
        B = bindings_sheet.Binding
        self.assertEqual(read.cells, [
            B("First", "C3", "number", "specified", "Pressure", "kPa", "input", "/A:X", "1.25",
              "1.25"),
            B("First", "C4", "text", "calculated", "", "", "calculated", "/A:Y", "Feed", ""),
            B("Second", "B7", "number", "adjustable", "", "", "input", "/B:Z", "2", "2")])
        self.assertEqual(book["Second"]["A7"].value, "z")
        self.assertEqual(book["Second"]["B7"].value, 2)

    def test_thousands_of_bindings_keep_their_order_across_the_sheet(self):
        monikers = ["/S%d:T" % i for i in range(10000)]
        self.generate(description(sheet("Big", table(0, 0, [cell(m) for m in monikers]))))
        cells = bindings_sheet.read(self.book()).cells
        self.assertEqual([binding.moniker for binding in cells], monikers)
        self.assertEqual((cells[-1].sheet, cells[-1].cell), ("Big", "A10002"))
        self.assertTrue(all(binding.access == "moniker" for binding in cells))

    def test_the_text_goes_on_in_the_next_cells_and_keeps_its_last_line_feed(self):
        monikers = ["/Stream-%d:Temperature" % i for i in range(3000)]
        self.generate(description(sheet("Big", table(0, 0, [cell(m) for m in monikers]))))
        book = self.book()
        texts = [c.value for c in book["TelmBindings"]["A"][1:]]
        self.assertGreater(len(texts), 2, "more than one cell of text")
        self.assertTrue(all(len(t) <= 32000 for t in texts))
        self.assertTrue(all(t.endswith("\n") for t in texts), "cut between lines")
        # The program's own reader reads what openpyxl gives, cell for cell.
        joined = bindings_sheet.joined_text(book)
        run = subprocess.run([BINDINGS_DUMP], input=joined.encode("utf-8"),
                             capture_output=True, check=False)
        self.assertEqual(run.returncode, 0, run.stdout)
        dumped = run.stdout.decode("utf-8").splitlines()
        self.assertEqual(dumped[0], "2\tHarness case\t")
        self.assertEqual([line.split("\t")[7] for line in dumped[1:]], monikers)

    def test_a_moniker_longer_than_a_cell_holds_is_bound_whole(self):
        long = "/" + "/".join("Step%d" % i for i in range(5000)) + ":Temperature"
        self.assertGreater(len(long), 32767)
        self.generate(description(sheet("S", table(0, 0, [cell(long), cell("/A:1")]))))
        book = self.book()
        self.assertEqual(book["S"]["A3"].value, long[:32767])
        cells = bindings_sheet.read(book).cells
        self.assertEqual([(b.cell, b.moniker, b.access) for b in cells],
                         [("A3", long, "moniker"), ("A4", "/A:1", "moniker")])

    def test_a_description_without_sheets_still_makes_a_valid_workbook(self):
        self.generate(description())
        book = self.book()
        self.assertEqual(book.sheetnames, [FRONT_PAGE, "TelmBindings"])
        read = bindings_sheet.read(book)
        self.assertEqual((read.sheets, read.cells), ([], []))


class SheetNames(FrontEndCase):
    def test_names_that_break_the_rules_are_adjusted_and_reported(self):
        wanted = ["A/B:C", "x" * 40, "", "History", "Feed", "FEED", "TelmBindings", "'q'"]
        statuses = self.generate(description(*[sheet(name) for name in wanted]))
        self.assertEqual(self.book().sheetnames[1:-1], [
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
        self.assertEqual(self.book().sheetnames[1:-1], [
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

    def test_more_worksheets_than_a_workbook_holds_are_refused_before_any_is_written(self):
        with open(self.path("book.xlsx"), "wb") as old:
            old.write(b"old workbook")
        many = description(*(sheet("S%d" % i) for i in range(65001)))
        statuses = self.generate(many)
        self.assertIn(("worker", "Error: the description has 65001 worksheets, and a workbook "
                                 "can be written with at most 65000; write the objects into "
                                 "several workbooks; no workbook was written"), statuses)
        self.assertIn(("worker", "FailedSave"), statuses)
        with open(self.path("book.xlsx"), "rb") as kept:
            self.assertEqual(kept.read(), b"old workbook")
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
            # Macros find the sheets by their code names, which every sheet has.
            sheets = [name for name in archive.namelist() if name.startswith("xl/worksheets/sheet")]
            self.assertGreater(len(sheets), 1)
            for name in sheets:
                number = name[len("xl/worksheets/sheet"):-len(".xml")]
                self.assertIn(b'<sheetPr codeName="Sheet%s"' % number.encode(), archive.read(name),
                              name)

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
        read = bindings_sheet.read(book)
        self.assertEqual(read.case, "Gas plant")
        self.assertEqual(read.unit_set, "SI")
        rows = read.cells
        self.assertGreater(len(rows), 100)
        numbers = [bindings_sheet.cell_of(book, b) for b in rows if b.kind == "number"]
        self.assertTrue(all(c.data_type == "n" for c in numbers if c.value is not None))
        self.assertTrue(any('"' in c.number_format for c in numbers))
        inputs = [bindings_sheet.cell_of(book, b) for b in rows if b.access == "input"]
        self.assertGreater(len(inputs), 10)
        self.assertTrue(all(not c.protection.locked for c in inputs))
        others = [bindings_sheet.cell_of(book, b) for b in rows if b.access != "input"]
        self.assertTrue(all(c.protection.locked for c in others))
        self.assertEqual({b.access for b in rows if b.state == "calculated"}, {"calculated"})
        drop_downs = sum(len(ws.data_validations.dataValidation) for ws in book.worksheets)
        self.assertGreater(drop_downs, 0)
        check_against_schemas(self, self.path("demo/gas-plant.xlsx"))
        facts, _, listed = front_page(book)
        self.assertEqual((facts["Case"], facts["Case file"], facts["Unit set"]),
                         ("Gas plant", os.path.normpath(os.path.join(
                             os.path.dirname(PROGRAM), "..", "share", "telm-workbook",
                             "examples", "gas-plant.case.json")), "SI"))
        self.assertEqual([name for name, *_ in listed], book.sheetnames[1:-1])

    def test_generate_tells_the_page_what_the_run_read_and_no_front_page_leaves_it_out(self):
        def run(*extra):
            done = subprocess.run(
                [PROGRAM, "generate", "--case", "gas-plant.case.json", "--template",
                 os.path.join("templates", "layouts.xml"), "--object", "Inlet-Gas",
                 "--unit-set", "Field", "--case-name", "Revamp study",
                 "--output", self.path("book.xlsx"), "--quiet"] + list(extra),
                cwd=EXAMPLES, capture_output=True, text=True, check=False)
            self.assertEqual(done.returncode, 0, done.stderr)
            return self.book()
        book = run()
        facts, _, _ = front_page(book)
        self.assertEqual({k: v for k, v in facts.items() if k != "Written"}, {
            "Case": "Revamp study", "Name in the case file": "Gas plant",
            "Case file": os.path.join(EXAMPLES, "gas-plant.case.json"), "Unit set": "Field",
            "Program": "telm-workbook " + VERSION})
        self.assertEqual(bindings_sheet.read(book).case, "Gas plant", "apply checks this name")

        book = run("--no-front-page")
        self.assertNotIn(FRONT_PAGE, book.sheetnames)
        self.assertEqual(book.properties.title, "Revamp study")
        self.assertEqual(custom_properties(self.path("book.xlsx")),
                         {"Case name": "Revamp study", "Unit set": "Field",
                          "telm-workbook version": VERSION})


class UnitSets(FrontEndCase):
    def test_a_chosen_unit_set_shows_its_values_and_units(self):
        run = subprocess.run([PROGRAM, "generate", "--case",
                              os.path.join(EXAMPLES, "gas-plant.case.json"), "--template",
                              os.path.join(EXAMPLES, "templates", "layouts.xml"), "--object",
                              "Inlet-Gas", "--output", self.path("book.xlsx"), "--unit-set",
                              "Field", "--quiet"], capture_output=True, text=True, check=False)
        self.assertEqual(run.returncode, 0, run.stderr)
        book = self.book()
        found = bindings_sheet.by_moniker(book)
        cells = {moniker: bindings_sheet.cell_of(book, b) for moniker, b in found.items()}
        temperature = cells["/Inlet-Gas:Temperature"]
        self.assertEqual(temperature.value, 41.0)  # 278.15 K, without the conversion's noise
        self.assertIn('" F"', temperature.number_format)
        self.assertEqual(bindings_sheet.read(book).unit_set, "Field")
        binding = found["/Inlet-Gas:Temperature"]
        self.assertEqual((binding.quantity, binding.unit, binding.internal),
                         ("Temperature", "F", "278.15"))
        self.assertEqual(float(binding.shown), temperature.value)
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
        found = bindings_sheet.by_moniker(book)
        cells = {moniker: bindings_sheet.cell_of(book, b) for moniker, b in found.items()}
        pressure = cells["/Inlet-Gas:Pressure"]
        self.assertIsNone(pressure.value)
        self.assertTrue(pressure.protection.locked)
        self.assertEqual(found["/Inlet-Gas:Pressure"][6:], ("out-of-range", "/Inlet-Gas:Pressure",
                                                             "1e+308", ""))
        self.assertEqual(cells["/Inlet-Gas:Temperature"].value, 9.99999999999999e307)
        self.assertEqual(found["/Inlet-Gas:Temperature"].access, "input")


class Bindings(FrontEndCase):
    """What each binding records, and which cells take a value back."""

    def validations(self, ws):
        return {str(v.sqref) for v in ws.data_validations.dataValidation}

    def test_each_cell_records_its_details_values_and_whether_it_takes_a_value_back(self):
        long_text = "x" * 40000
        #  moniker: (state, host variable, cell value, kind, quantity, unit, access, internal, shown)
        cases = {
            "/N:T": ("Specified", number(300.15, "Temperature", "F", 1.8, -459.67), 80.6,
                     "number", "Temperature", "F", "input", "300.15", "80.6"),
            "/N:Digits": ("Adjustable", number(0.30000000000000004), 0.3,
                          "number", "", "", "input", "0.30000000000000004", "0.3"),
            "/N:Duty": ("Calculated", number(-1234.5678901234567, "Power", "kW"),
                        -1234.56789012346, "number", "Power", "kW", "calculated",
                        "-1234.5678901234567", "-1234.56789012346"),
            "/N:Empty": ("Specified", number(None, "Pressure", "kPa"), None,
                         "number", "Pressure", "kPa", "input", "", ""),
            "/N:Huge": ("Specified", number(1e308), None,
                        "number", "", "", "out-of-range", "1e+308", ""),
            "/N:Scaled": ("Specified", number(1e300, "", "", 1e10), None,
                          "number", "", "", "out-of-range", "1e+300", ""),
            "/N:Long": ("Specified", text(long_text), long_text[:32767],
                        "text", "", "", "cut", long_text, ""),
            "/N:Model": ("Specified", text("Peng-Robinson", "enumeration"), "Peng-Robinson",
                         "enumeration", "", "", "input", "Peng-Robinson", ""),
            "/N:Feed": ("Calculated", text("S-1", "attachment"), "S-1",
                        "attachment", "", "", "calculated", "S-1", ""),
            "/N:Note": ("Specified", text(""), None, "text", "", "", "input", "", ""),
            "/N:Missing": ("Specified", None, None, "unknown", "", "", "unknown", "", ""),
        }
        monikers = list(cases)
        host = {m: c[1] for m, c in cases.items() if c[1] is not None}
        cells = [cell(m, cases[m][0], values=["Peng-Robinson", "SRK"]) for m in monikers]
        statuses = self.generate(description(sheet("S", table(0, 0, cells))), host=host)
        book = self.book()
        ws = book["S"]
        found = bindings_sheet.by_moniker(book)
        drop_downs = self.validations(ws)
        for row, moniker in enumerate(monikers, start=3):
            (state, _, value, kind, quantity, unit, access, internal, shown) = cases[moniker]
            with self.subTest(moniker):
                binding = found[moniker]
                self.assertEqual(binding.cell, "A%d" % row)
                self.assertEqual(binding, bindings_sheet.Binding(
                    "S", "A%d" % row, kind, state.lower(), quantity, unit, access, moniker,
                    internal, shown))
                self.assertEqual(ws.cell(row, 1).value, value)
                self.assertEqual(ws.cell(row, 1).protection.locked, access != "input")
                self.assertEqual("A%d" % row in drop_downs,
                                 access == "input" and state != "Calculated")
        texts = [t for _, t in statuses]
        for told in ("2 numbers a sheet cannot hold (left empty and locked)",
                     "1 cell whose moniker names no variable (left empty and locked)",
                     "1 text cut to 32767 characters"):
            self.assertIn("Warning: left out or defaulted: " + told, texts)

    def test_without_a_host_cells_show_their_monikers_locked_and_without_drop_downs(self):
        self.generate(description(sheet("S", table(0, 0, [
            cell("/A:S", "Specified", values=["a", "b"]), cell("/A:C", "Calculated")]))))
        book = self.book()
        read = bindings_sheet.read(book)
        self.assertEqual(read.unit_set, "")
        self.assertEqual([(b.cell, b.kind, b.state, b.access, b.internal, b.shown)
                          for b in read.cells],
                         [("A3", "unknown", "specified", "moniker", "", ""),
                          ("A4", "unknown", "calculated", "moniker", "", "")])
        ws = book["S"]
        self.assertEqual(ws["A3"].value, "/A:S")
        self.assertTrue(ws["A3"].protection.locked)
        self.assertEqual(self.validations(ws), set())

    def test_a_bound_cell_is_an_input_only_while_a_value_typed_there_can_go_back(self):
        # A specified number stays an input; the same cell with a cut text does not.
        self.generate(description(sheet("S", table(0, 0, [cell("/A:1"), cell("/A:2")]))),
                      host={"/A:1": text("y" * 32767), "/A:2": text("y" * 32768)})
        found = bindings_sheet.by_moniker(self.book())
        self.assertEqual((found["/A:1"].access, found["/A:2"].access), ("input", "cut"))


    def test_the_documented_example_prints_every_binding(self):
        with open(os.path.join(PROJECT, "docs", "front-end.md"), encoding="utf-8") as docs:
            section = docs.read().split("## The bindings sheet", 1)[1]
        example = section.split("```python\n", 1)[1].split("```", 1)[0]
        script = self.path("bindings.py")
        with open(script, "w", encoding="utf-8") as out:
            out.write(example)
        self.generate(description(sheet("Feed \u00e9", table(0, 0, [
            cell("/F:T"), cell("/F:Note\\x", "Calculated")]))),
            host={"/F:T": number(300.15, "Temperature", "C", 1.0, -273.15),
                  "/F:Note\\x": text("two\nlines")})
        run = subprocess.run([sys.executable, script, self.path("book.xlsx")],
                             capture_output=True, text=True, check=False)
        self.assertEqual(run.returncode, 0, run.stderr)
        self.assertEqual(run.stdout.splitlines(), [
            "Feed \u00e9!A3\t/F:T\tinput\t300.15\tC\tnow: 27",
            "Feed \u00e9!A4\t/F:Note\\x\tcalculated\ttwo", "lines\t\tnow: two", "lines"])


class Overwrites(FrontEndCase):
    """A binding and a drop-down belong to what is finally written in a cell."""

    def test_a_label_written_over_a_bound_cell_takes_its_binding_and_drop_down(self):
        host = {"/X-1:Temp": number(300.0, "Temperature", "K"),
                "/X-1:Model": text("PR", "enumeration"), "/X-2:Temp": number(310.0)}
        self.generate(description(sheet(
            "S", table(0, 0, [cell("/X-1:Model", values=["PR", "SRK"]),
                              cell("/X-1:Temp", values=["1", "2"])]),
            table(1, 0, [cell("/X-2:Temp")], labels=["Tiny"]))), host=host)
        book = self.book()
        ws = book["S"]
        self.assertEqual(ws["A4"].value, "Tiny")
        self.assertEqual(ws["B4"].value, 310)
        cells = [(b.cell, b.moniker) for b in bindings_sheet.read(book).cells]
        self.assertEqual(cells, [("A3", "/X-1:Model"), ("B4", "/X-2:Temp")])
        drop_downs = {str(v.sqref) for v in ws.data_validations.dataValidation
                      if v.type == "list"}
        self.assertEqual(drop_downs, {"A3"})

    def test_two_tables_at_one_place_bind_each_cell_once_to_the_later_table(self):
        self.generate(description(sheet(
            "S", table(0, 0, [cell("/A:1"), cell("/A:2")]),
            table(0, 0, [cell("/B:1"), cell("/B:2", "Calculated")]))),
            host={"/A:1": number(1), "/A:2": number(2), "/B:1": number(3), "/B:2": number(4)})
        book = self.book()
        read = bindings_sheet.read(book)
        self.assertEqual([(b.cell, b.moniker, b.access) for b in read.cells],
                         [("A3", "/B:1", "input"), ("A4", "/B:2", "calculated")])
        self.assertEqual([book["S"]["A3"].value, book["S"]["A4"].value], [3, 4])
        self.assertTrue(book["S"]["A4"].protection.locked)


class Escapes(FrontEndCase):
    """A text that looks like a character code (_x0041_) shows as written."""

    def test_character_codes_in_every_text_show_as_written(self):
        code = "_x0041_ _X00e9_ _x00FF_"
        moniker = "/Tag_x0041_:Name"
        self.generate(description(sheet(
            "S", message("note " + code, 0, 4),
            table(0, 0, [cell(moniker, values=["a" + code, "b"])], title="title " + code,
                  labels=["label " + code], heading="heading " + code))),
            host={moniker: text("value " + code)})
        book = self.book()
        ws = book["S"]
        self.assertEqual(ws["E1"].value, "note " + code)
        self.assertEqual(ws["A1"].value, "title " + code)
        self.assertEqual(ws["A3"].value, "label " + code)
        self.assertEqual(ws["B2"].value, "heading " + code)
        self.assertEqual(ws["B3"].value, "value " + code)
        [binding] = bindings_sheet.read(book).cells
        self.assertEqual((binding.moniker, binding.internal), (moniker, "value " + code))
        lists = [c.value for row in book["TelmLists"].iter_rows() for c in row]
        self.assertIn("a" + code, lists)
        with zipfile.ZipFile(self.path("book.xlsx")) as archive:
            strings = archive.read("xl/sharedStrings.xml").decode("utf-8")
        self.assertIn("value _x005F_x0041_ _x005F_X00e9_ _x005F_x00FF_", strings)
        self.assertIn("a_x005F_x0041_ _x005F_X00e9_ _x005F_x00FF_", strings)
        self.assertNotIn("_x005F_x005F_x0041_", strings, "escaped once, not twice")

    def test_an_escaped_underscore_is_escaped_again(self):
        # openpyxl takes out every "x005F_" it reads, so this one is seen in the XML.
        self.generate(description(sheet("S", message("_x005F_ x005F_ _x12_ _x0041", 0, 0))))
        with zipfile.ZipFile(self.path("book.xlsx")) as archive:
            strings = archive.read("xl/sharedStrings.xml").decode("utf-8")
        self.assertIn("<t>_x005F_x005F_ x005F_ _x12_ _x0041</t>", strings)

    def test_a_text_that_grows_when_escaped_is_cut_to_what_a_cell_holds(self):
        long = "_x0041_" * 5000  # 35,000 characters as shown, 65,000 as written
        self.generate(description(sheet("S", table(0, 0, [cell("/A:1")]))),
                      host={"/A:1": text(long[:32760])})
        book = self.book()
        shown = book["S"]["A3"].value
        self.assertTrue(long.startswith(shown))
        self.assertLess(len(shown), 32760)
        [binding] = bindings_sheet.read(book).cells
        self.assertEqual((binding.access, binding.internal), ("cut", long[:32760]))


def front_page(book):
    """The front page of openpyxl workbook `book` read as a person reads it: its facts
    {label: value}, its legend's sample cells {text: cell}, and its list of sheets, a tuple
    (name, object, bound cells, inputs, link location) a row."""
    rows = list(book[FRONT_PAGE].iter_rows())
    first = [row[0].value for row in rows]
    legend_at, sheets_at, heading_at = (first.index(text)
                                        for text in ("Cell colours", "Sheets", "Sheet"))
    facts = {row[0].value: row[1].value for row in rows[2:legend_at] if row[0].value}
    legend = {row[0].value: row[0] for row in rows[legend_at + 1:sheets_at] if row[0].value}
    listed = [(row[0].value, row[1].value, row[2].value, row[3].value,
               row[0].hyperlink.location if row[0].hyperlink else None)
              for row in rows[heading_at + 1:] if row[0].value is not None]
    return facts, legend, listed


def link_target(location):
    """(sheet, cell) of an internal link's location, 'It''s here'!A1."""
    match = re.fullmatch(r"'((?:[^']|'')+)'!([A-Z]+[0-9]+)", location)
    if match is None:
        raise ValueError("not a quoted sheet's cell: %r" % location)
    return match.group(1).replace("''", "'"), match.group(2)


def package_part(path, part):
    with zipfile.ZipFile(path) as archive:
        return ElementTree.fromstring(archive.read(part))


def custom_properties(path):
    """{name: text} of the workbook's custom document properties (docProps/custom.xml)."""
    try:
        root = package_part(path, "docProps/custom.xml")
    except KeyError:
        return {}
    return {p.get("name"): "".join(p.itertext()) for p in root}


def app_properties(path):
    """{element: text} of docProps/app.xml's simple elements (Application, AppVersion ...)."""
    root = package_part(path, "docProps/app.xml")
    return {child.tag.split("}")[1]: child.text for child in root if len(child) == 0}


class FrontPage(FrontEndCase):
    """The first sheet: what the workbook shows, its colours, and a linked list of its sheets."""

    host = {"/F:T": number(300.0, "Temperature", "K"), "/F:G": number(0.5),
            "/F:D": text("Feed"), "/Q:A": number(2.0), "/Tag_x0041_:X": number(1.0)}
    settings = {"CaseName": "Plant in its file", "CaseFile": "/data/plant.case.json",
                "ProgramVersion": "9.8.7"}

    def plant(self):
        return description(
            sheet("Feed", table(0, 0, [cell("/F:T", "Specified"), cell("/F:G", "Adjustable"),
                                       cell("/F:D", "Calculated"),
                                       cell("/F:Missing", "Specified")]),
                  table(6, 0, [cell("/F:T", "Calculated")])),
            sheet("It's a sheet", table(0, 0, [cell("/Q:A", "Adjustable")])),
            sheet("Notes", message("no cells", 0, 0).replace(' Object="/X/"', "")),
            sheet(FRONT_PAGE, table(0, 0, [cell("/Tag_x0041_:X", "Specified")])))

    def test_the_page_tells_the_case_and_links_every_sheet_with_its_counts(self):
        statuses = self.generate(self.plant(), host=self.host, unit_set="Field",
                                 settings=self.settings, env={"TZ": "XST-05:30"})
        book = self.book()
        # A sheet's name cannot escape a character code, so the object's is broken by a space.
        self.assertEqual(book.sheetnames, [FRONT_PAGE, "Feed", "It's a sheet", "Notes",
                                           FRONT_PAGE + " Tag x0041_", "TelmBindings"])
        self.assertEqual(book.active.title, FRONT_PAGE)
        page = book[FRONT_PAGE]
        self.assertEqual(page.sheet_state, "visible")
        self.assertTrue(page.protection.sheet)
        self.assertIn('Warning: worksheet renamed: "%s" written as "%s Tag x0041_": the name is '
                      "taken, so the sheet is named after its object" % (FRONT_PAGE, FRONT_PAGE),
                      [t for _, t in statuses])

        facts, _, listed = front_page(book)
        written = facts.pop("Written")
        self.assertEqual(facts, {"Case": "Harness case", "Name in the case file":
                                 "Plant in its file", "Case file": "/data/plant.case.json",
                                 "Unit set": "Field", "Program": "telm-workbook 9.8.7"})
        self.assertRegex(written, r"^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d \+05:30$")
        when = datetime.datetime.strptime(written, "%Y-%m-%d %H:%M:%S %z")
        self.assertLess(abs(datetime.datetime.now(datetime.timezone.utc) - when),
                        datetime.timedelta(hours=1), "the time of writing, in local time")

        bound = bindings_sheet.read(book).cells
        expected = []
        for name in book.sheetnames[1:-1]:
            on_sheet = [b for b in bound if b.sheet == name]
            expected.append((name, len(on_sheet), sum(b.access == "input" for b in on_sheet)))
        self.assertEqual(expected, [("Feed", 5, 2), ("It's a sheet", 1, 1), ("Notes", 0, 0),
                                    (FRONT_PAGE + " Tag x0041_", 1, 1)])
        self.assertEqual([(name, count, inputs) for name, _, count, inputs, _ in listed],
                         expected)
        self.assertEqual([obj for _, obj, _, _, _ in listed], ["F", "Q", None, "Tag_x0041_"])
        self.assertEqual(listed[1][4], "'It''s a sheet'!A1")
        for name, _, _, _, location in listed:
            with self.subTest(name):
                self.assertEqual(link_target(location), (name, "A1"))
                self.assertIn(name, book.sheetnames)
        check_against_schemas(self, self.path("book.xlsx"))

    def test_the_legend_looks_as_the_sheets_cells_do(self):
        self.generate(self.plant(), host=self.host, settings=self.settings)
        book = self.book()
        _, legend, _ = front_page(book)
        found = bindings_sheet.by_moniker(book)
        real = {"Specified": "/F:T", "Adjustable": "/F:G", "Calculated": "/F:D"}
        self.assertEqual(sorted(legend), sorted(real))

        def look(c):
            return (c.fill.fill_type, c.fill.fgColor.rgb, c.font.color and c.font.color.rgb,
                    c.font.b, c.font.i, c.border.left.style, c.border.left.color.rgb,
                    c.border.top.style, c.border.right.style, c.border.bottom.style,
                    c.protection.locked)
        for sample, moniker in real.items():
            with self.subTest(sample):
                self.assertEqual(look(legend[sample]), look(bindings_sheet.cell_of(book,
                                                                                   found[moniker])))
        self.assertEqual(len({look(c) for c in legend.values()}), 3, "three looks")

    def test_without_a_host_the_page_tells_what_the_call_and_the_front_end_know(self):
        self.generate(description(sheet("S", table(0, 0, [cell("/A:1")]))))
        book = self.book()
        facts, legend, listed = front_page(book)
        self.assertEqual(sorted(facts), ["Case", "Program", "Written"])
        self.assertEqual((facts["Case"], facts["Program"]),
                         ("Harness case", "telm-workbook " + VERSION))
        self.assertEqual(len(legend), 3)
        self.assertEqual(listed, [("S", "A", 1, 0, "'S'!A1")])

    def test_front_page_no_leaves_it_out(self):
        cases = {
            "sheets": (description(sheet("S", table(0, 0, [cell("/A:1")]))), ["S"]),
            "no sheets": (description(), ["Sheet1"]),
        }
        for what, (text, visible) in cases.items():
            with self.subTest(what):
                self.generate(text, settings={"FrontPage": "no"})
                book = self.book()
                self.assertEqual(book.sheetnames, visible + ["TelmBindings"])
                self.assertEqual(book.active.title, visible[0])


class DocumentProperties(FrontEndCase):
    def test_the_properties_carry_the_case_unit_set_and_version_and_name_this_program(self):
        self.generate(description(sheet("S", table(0, 0, [cell("/A:1")]))),
                      host={"/A:1": number(1.0)}, unit_set="Field",
                      settings={"ProgramVersion": "1.2.3"})
        book = self.path("book.xlsx")
        self.assertEqual(custom_properties(book), {"Case name": "Harness case",
                                                   "Unit set": "Field",
                                                   "telm-workbook version": "1.2.3"})
        self.assertEqual(self.book().properties.title, "Harness case")
        app = app_properties(book)
        self.assertEqual((app["Application"], app["AppVersion"]), ("telm-workbook", "01.0203"))
        check_against_schemas(self, book)

    def test_without_a_host_what_is_not_known_is_left_out(self):
        self.generate(description(sheet("S")))
        book = self.path("book.xlsx")
        self.assertEqual(custom_properties(book), {"Case name": "Harness case",
                                                   "telm-workbook version": VERSION})
        self.assertEqual(app_properties(book)["Application"], "telm-workbook")
        self.assertRegex(app_properties(book)["AppVersion"], r"^\d\d+\.\d{4}$")

    def test_a_version_that_has_no_xx_yyyy_form_leaves_app_version_out(self):
        self.generate(description(sheet("S")), settings={"ProgramVersion": "2.0-beta"})
        book = self.path("book.xlsx")
        self.assertEqual(custom_properties(book)["telm-workbook version"], "2.0-beta")
        app = app_properties(book)
        self.assertEqual(app["Application"], "telm-workbook")
        self.assertNotIn("AppVersion", app)
        check_against_schemas(self, book)


class Formats(FrontEndCase):
    """Numbers show their quantity's decimals and their unit as written; texts typed stay text."""

    def test_numbers_show_their_decimals_and_their_unit_escaped_not_altered(self):
        long_unit = "u" * 250
        #  moniker: (host variable, number format)
        cases = {
            "/A:T": (number(300.15, "Temperature", "K", decimals=2), '0.00" K"'),
            "/A:P": (number(6000.0, "Pressure", "kPa", decimals=0), '0" kPa"'),
            "/A:Fine": (number(1.25, "Length", "m", decimals=15), '0.%s" m"' % ("0" * 15)),
            "/A:Inch": (number(1.5, "Length", 'in"', decimals=3), '0.000" in"\\"'),
            "/A:Slash": (number(2.0, "Strain", "kg\\m", decimals=3), '0.000" kg"\\\\"m"'),
            "/A:Code": (number(3.0, "Odd", "_x0041_", decimals=1), '0.0" _"\\x"0041_"'),
            "/A:Fraction": (number(0.62069, "Fraction", "", decimals=4), "0.0000"),
            "/A:Plain": (number(0.003226), "General"),
            "/A:Long": (number(4.0, "Long", long_unit, decimals=3), "General"),
            "/A:Lines": (number(5.0, "Lines", "a\nb", decimals=3), "General"),
        }
        monikers = list(cases)
        statuses = self.generate(description(sheet("S", table(0, 0, [cell(m) for m in monikers]))),
                                 host={m: c[0] for m, c in cases.items()})
        book = self.book()
        ws = book["S"]
        found = bindings_sheet.by_moniker(book)
        for row, moniker in enumerate(monikers, start=3):
            variable, number_format = cases[moniker]
            with self.subTest(moniker):
                self.assertEqual(ws.cell(row, 1).number_format, number_format)
                # Only what the cell shows changes: its value and its binding do not.
                self.assertEqual(ws.cell(row, 1).value, float(variable[1]))
                self.assertEqual(found[moniker].unit, variable[3])
                self.assertEqual(float(found[moniker].shown), float(variable[1]))
        warnings = [t for _, t in statuses if t.startswith("Warning: unit not shown: ")]
        self.assertEqual(len(warnings), 2, warnings)
        self.assertIn("a number format holds 255 characters, and with this unit it would take 258",
                      warnings[0])
        self.assertIn("its numbers are shown without it (as General)", warnings[0])
        self.assertIn("a line break or a tab", warnings[1])

    def test_a_host_of_the_first_form_of_the_details_shows_numbers_as_general(self):
        # Such a host writes no decimals; the front end tells so from the size it returns.
        self.generate(description(sheet("S", table(0, 0, [cell("/A:T")]))),
                      host={"/A:T": number(300.15, "Temperature", "K", decimals=2)},
                      first_form=True)
        ws = self.book()["S"]
        self.assertEqual((ws["A3"].value, ws["A3"].number_format), (300.15, 'General" K"'))

    def test_text_inputs_keep_what_is_typed_as_text(self):
        self.generate(description(sheet("S", table(0, 0, [
            cell("/A:Tag"), cell("/A:Empty"), cell("/A:Model", values=["PR", "SRK"]),
            cell("/A:Feed"), cell("/A:Result", "Calculated"), cell("/A:T")]))),
            host={"/A:Tag": text("00123"), "/A:Empty": text(""),
                  "/A:Model": text("PR", "enumeration"), "/A:Feed": text("S-1", "attachment"),
                  "/A:Result": text("x"), "/A:T": number(1.0, "Temperature", "K", decimals=1)})
        ws = self.book()["S"]
        self.assertEqual(ws["A3"].value, "00123")
        self.assertEqual([ws["A%d" % row].number_format for row in range(3, 9)],
                         ["@", "@", "@", "@", "General", '0.0" K"'])

    def test_the_sample_case_shows_its_precisions(self):
        run = subprocess.run(
            [PROGRAM, "generate", "--case", os.path.join(EXAMPLES, "gas-plant.case.json"),
             "--template", os.path.join(EXAMPLES, "templates", "layouts.xml"), "--object",
             "Inlet-Gas", "--output", self.path("book.xlsx"), "--unit-set", "Field", "--quiet"],
            capture_output=True, text=True, check=False)
        self.assertEqual(run.returncode, 0, run.stderr)
        book = self.book()
        cells = {moniker: bindings_sheet.cell_of(book, b)
                 for moniker, b in bindings_sheet.by_moniker(book).items()}
        self.assertEqual(cells["/Inlet-Gas:Temperature"].number_format, '0.00" F"')
        self.assertEqual(cells["/Inlet-Gas:Pressure"].number_format, '0.0" psia"')
        self.assertEqual(cells["/Inlet-Gas:VapourFraction"].number_format, '0.0000" mol/mol"')


class Inputs(FrontEndCase):
    """Number inputs take numbers only, or nothing; each names what it takes."""

    def validations(self, ws, kind):
        return {str(v.sqref): v for v in ws.data_validations.dataValidation if v.type == kind}

    def test_number_inputs_take_numbers_or_a_blank_and_say_their_unit(self):
        self.generate(description(sheet("S", table(0, 0, [
            cell("/A:T"), cell("/A:Guess", "Adjustable"), cell("/A:Ratio"),
            cell("/A:Result", "Calculated"), cell("/A:Note"), cell("/A:Empty"),
            cell("/A:Huge")]))),
            host={"/A:T": number(300.0, "Temperature", "F", 1.8, -459.67, decimals=1),
                  "/A:Guess": number(2.0, "Pressure", "psia", decimals=1),
                  "/A:Ratio": number(0.5), "/A:Result": number(1.0, "Temperature", "F"),
                  "/A:Note": text("n"), "/A:Empty": number(None, "Pressure", "psia", decimals=1),
                  "/A:Huge": number(1e308)})
        decimals = self.validations(self.book()["S"], "decimal")
        self.assertEqual(sorted(decimals), ["A3", "A4", "A5", "A8"])
        t = decimals["A3"]
        self.assertEqual((t.promptTitle, t.prompt), ("Temperature",
                                                     "A number in F; leave empty for no value"))
        self.assertTrue(t.allow_blank)
        self.assertTrue(t.showInputMessage)
        self.assertTrue(t.showErrorMessage)
        self.assertIn(t.operator, (None, "between"))  # between is the default
        self.assertEqual((t.formula1, t.formula2),
                         ("-9.99999999999999E+307", "9.99999999999999E+307"))
        self.assertEqual(decimals["A4"].prompt, "A number in psia; leave empty for no value")
        self.assertEqual((decimals["A5"].promptTitle, decimals["A5"].prompt),
                         ("Number", "A number; leave empty for no value"))
        self.assertEqual(decimals["A8"].prompt, "A number in psia; leave empty for no value")

    def test_inputs_of_one_quantity_side_by_side_share_one_validation(self):
        def column(label, monikers):
            return '<Column Label="%s">%s</Column>' % (label, "".join(cell(m) for m in monikers))
        rows = ["T", "T2", "P", "X"]
        streams = ["S1", "S2", "S3"]
        body = "".join(column(s, ["/%s:%s" % (s, r) for r in rows]) for s in streams)
        host = {}
        for s in streams:
            host.update({"/%s:T" % s: number(300.0, "Temperature", "K", decimals=2),
                         "/%s:T2" % s: number(310.0, "Temperature", "K", decimals=2),
                         "/%s:P" % s: number(100.0, "Pressure", "kPa", decimals=1),
                         "/%s:X" % s: number(0.5)})
        host["/S2:X"] = text("x")
        self.generate(description(sheet("S", '<Table Vertical="True" Top="0" Left="0">%s</Table>'
                                        % body)), host=host)
        decimals = self.validations(self.book()["S"], "decimal")
        self.assertEqual({sqref: v.promptTitle for sqref, v in decimals.items()},
                         {"A3:C4": "Temperature", "A5:C5": "Pressure", "A6": "Number",
                          "C6": "Number"})

    def test_an_enumeration_of_numbers_is_listed_on_the_lists_sheet_as_text(self):
        self.generate(description(sheet("S", table(0, 0, [
            cell("/A:Stages", values=["10", "20", "30"]), cell("/A:Model", values=["PR", "SRK"]),
            cell("/A:Mode", values=["On", "TRUE"])]))),
            host={"/A:Stages": text("20", "enumeration"), "/A:Model": text("PR", "enumeration"),
                  "/A:Mode": text("On", "enumeration")})
        book = self.book()
        ws = book["S"]
        lists = self.validations(ws, "list")
        self.assertEqual(lists["A4"].formula1, '"PR,SRK"')
        for reference, items in (("A3", ["10", "20", "30"]), ("A5", ["On", "TRUE"])):
            formula = lists[reference].formula1
            self.assertTrue(formula.startswith("'TelmLists'!$"), formula)
            listed = [c.value for row in book["TelmLists"][formula.split("!")[1].replace("$", "")]
                      for c in row]
            self.assertEqual(listed, items)
            self.assertTrue(all(isinstance(v, str) for v in listed), listed)
        self.assertEqual((ws["A3"].value, ws["A3"].data_type, ws["A3"].number_format),
                         ("20", "s", "@"))


class Printing(FrontEndCase):
    """Column widths fit the tables; sheets print landscape when wide, fitted when it reads."""

    def test_titles_and_messages_overflow_instead_of_widening_their_column(self):
        self.generate(description(sheet("S", message("A message far longer than any cell", 0, 0),
                                        table(2, 0, [cell("/A:1")], title="A long title " * 4,
                                              labels=["Temperature"]),
                                        table(2, 3, [cell("/B:1")], heading="A long heading"))))
        ws = self.book()["S"]
        self.assertEqual(ws.column_dimensions["A"].width, 13.7109375)  # "Temperature"
        self.assertEqual(ws.column_dimensions["D"].width, 16.7109375)  # "A long heading"

    def layout(self, rows, columns, width_text="x"):
        """A sheet of `rows` by `columns` cells, each `width_text` wide, printed."""
        body = "".join('<Column Label="%s">%s</Column>' % (
            width_text, "".join(cell("/C%d:R%d" % (j, i)) for i in range(rows)))
            for j in range(columns))
        self.generate(description(sheet(
            "S", '<Table Vertical="True" Top="0" Left="0" Title="T">%s</Table>' % body)))
        return self.book()["S"]

    def test_the_orientation_and_fit_follow_the_sheets_shape(self):
        #  (rows, columns, heading): (orientation, fitted to one page wide)
        cases = {
            (200, 2, "x"): ("portrait", True),          # tall and narrow
            (10, 6, "x" * 10): ("landscape", True),      # wide and short, fits at 100 %
            (10, 12, "x" * 10): ("landscape", True),     # shrunk to about 75 %
            (10, 30, "x" * 10): ("landscape", False),    # 30 %: over pages at full size
        }
        for (rows, columns, heading), (orientation, fitted) in cases.items():
            with self.subTest(rows=rows, columns=columns):
                ws = self.layout(rows, columns, heading)
                self.assertEqual(ws.page_setup.orientation, orientation)
                self.assertEqual(fitted_to_width(ws), fitted)
                if fitted:
                    self.assertEqual((ws.page_setup.fitToWidth, ws.page_setup.fitToHeight),
                                     (None, 0))  # one page wide (the default), any number tall

    def test_each_page_repeats_the_first_tables_title_and_headings_and_names_the_case(self):
        self.generate(description(sheet(
            "S", message("note", 0, 0),
            table(9, 1, [cell("/B:1")], title="Later", heading="h"),
            table(2, 1, [cell("/A:%d" % i) for i in range(100)], title="First", heading="h"))),
            host={"/A:%d" % i: number(float(i)) for i in range(100)}, settings={"FrontPage": "no"})
        ws = self.book()["S"]
        self.assertEqual(ws.print_title_rows, "$3:$4")
        self.assertEqual((ws.oddHeader.left.text, ws.oddHeader.right.text),
                         ("Harness case", "&A"))
        self.assertEqual(ws.oddFooter.center.text, "Page &P of &N")
        pages = pdf_pages(self, print_with_libreoffice(self, self.path("book.xlsx"), self.folder))
        self.assertGreater(len(pages), 1)
        for page_number, (width, height, page) in enumerate(pages, start=1):
            lines = [" ".join(line.split()) for line in page.splitlines() if line.strip()]
            self.assertLess(width, height, "a tall sheet prints upright")
            top = ["Harness case S"] + (["note"] if page_number == 1 else []) + ["First", "h"]
            self.assertEqual(lines[:len(top)], top, page_number)
            self.assertEqual(lines[-1], "Page %d of %d" % (page_number, len(pages)))

    def test_a_message_on_the_last_row_uses_only_its_own_cell_of_that_row(self):
        self.generate(description(sheet(
            "S", table(0, 0, [cell("/A:1")], title="T"), message("the end", 1048575, 1))),
            settings={"FrontPage": "no"})
        with zipfile.ZipFile(self.path("book.xlsx")) as archive:
            part = archive.read("xl/worksheets/sheet1.xml").decode("utf-8")
        self.assertIn('<dimension ref="A1:B1048576"/>', part)
        self.assertNotIn("16384", part)  # no column format to the sheet's end
        self.assertNotIn("customFormat", part)  # nor a row format
        ws = self.book()["S"]
        self.assertEqual(ws.dimensions, "A1:B1048576")
        # Printed, the empty rows between make no pages.
        pages = pdf_pages(self, print_with_libreoffice(self, self.path("book.xlsx"), self.folder))
        self.assertLessEqual(len(pages), 3)

    def test_the_demo_prints_each_sheet_as_its_page_setup_says(self):
        run = subprocess.run([PROGRAM, "demo", self.path("demo")], capture_output=True,
                             text=True, check=False)
        self.assertEqual(run.returncode, 0, run.stderr)
        workbook = self.path("demo/gas-plant.xlsx")
        check_against_schemas(self, workbook)
        book = openpyxl.load_workbook(workbook)
        sheets = {ws.title: ws for ws in book.worksheets if ws.sheet_state == "visible"}
        pages = pdf_pages(self, print_with_libreoffice(self, workbook, self.folder))
        # Each page's header names the case and its sheet, its footer counts it.
        pages_of = {}
        for number, (width, height, page) in enumerate(pages, start=1):
            header = page.lstrip("\n").split("\n", 1)[0]
            self.assertTrue(header.startswith("Gas plant"), header)
            title = header[len("Gas plant"):].strip()
            pages_of.setdefault(title, []).append(number)
            self.assertIn("Page %d of %d" % (number, len(pages)), page)
            self.assertEqual("landscape" if width > height else "portrait",
                             sheets[title].page_setup.orientation, title)
        self.assertEqual(sorted(pages_of), sorted(sheets))
        self.assertIn("landscape", {ws.page_setup.orientation for ws in sheets.values()})
        fitted = {title: fitted_to_width(ws) for title, ws in sheets.items()}
        self.assertIn(False, fitted.values(), "some sheet of the demo is too wide to fit")
        for title, pages_of_sheet in pages_of.items():
            with self.subTest(title):
                if fitted[title]:
                    self.assertEqual(len(pages_of_sheet), 1)
                else:
                    self.assertGreater(len(pages_of_sheet), 1)
        # The title of the first worksheet no longer widens its column.
        self.assertLess(book["Column T-100"].column_dimensions["B"].width, 30)

    def test_the_header_names_the_case_and_the_sheet_as_written(self):
        with open(os.path.join(EXAMPLES, "gas-plant.case.json"), encoding="utf-8") as source:
            case = source.read().replace('"name": "Gas plant"', '"name": "Plant &_x0041_ &P"', 1)
        with open(self.path("plant.case.json"), "w", encoding="utf-8") as out:
            out.write(case)
        with open(self.path("sheet.xml"), "w", encoding="utf-8") as out:
            out.write('<Workbook><WorkSheet Name="Tag_x0041_"><TABLE Title="T">'
                      "<DATA>Temperature</DATA></TABLE></WorkSheet></Workbook>")
        run = subprocess.run([PROGRAM, "generate", "--case", self.path("plant.case.json"),
                              "--template", self.path("sheet.xml"), "--object", "Inlet-Gas",
                              "--output", self.path("book.xlsx"), "--no-front-page"],
                             capture_output=True, text=True, check=False)
        self.assertEqual(run.returncode, 0, run.stderr)
        self.assertIn('"Tag_x0041_" written as "Tag x0041_"', run.stderr)
        [(_, _, page)] = pdf_pages(self, print_with_libreoffice(self, self.path("book.xlsx"),
                                                               self.folder))
        self.assertEqual(page.strip().split("\n")[0].split(), ["Plant", "&_x0041_", "&P",
                                                               "Tag", "x0041_"])

    def test_units_print_as_written(self):
        self.generate(description(sheet("S", table(0, 0, [cell("/A:1"), cell("/A:2"), cell("/A:3"),
                                                          cell("/A:4")]))),
                      host={"/A:1": number(1.5, "Length", 'in"', decimals=2),
                            "/A:2": number(2.0, "Strain", "kg\\m", decimals=1),
                            "/A:3": number(3.0, "Odd", "_x0041_ [%]", decimals=0),
                            "/A:4": number(0.123456, "Fraction", "", decimals=3)},
                      settings={"FrontPage": "no"})
        [(_, _, page)] = pdf_pages(self, print_with_libreoffice(self, self.path("book.xlsx"),
                                                               self.folder))
        lines = [line.strip() for line in page.splitlines()]
        for shown in ('1.50 in"', "2.0 kg\\m", "3 _x0041_ [%]", "0.123"):
            self.assertIn(shown, lines)



# The time of writing, the one thing two runs on one description may differ
# in: in the document's properties and on the front page.
WRITTEN_AT = re.compile(
    rb"(<dcterms:(created|modified) xsi:type=\"dcterms:W3CDTF\">)[^<]*(</dcterms:\2>)")
FRONT_PAGE_WRITTEN_AT = re.compile(
    rb"(<si><t>Written</t></si><si><t>)[0-9]{4}-[0-9:+ -]+(</t></si>)")


def untimed(content):
    return FRONT_PAGE_WRITTEN_AT.sub(rb"\1\2", WRITTEN_AT.sub(rb"\1\3", content))


SAVE_PROGRESS = re.compile(r"Saving the workbook .*: [0-9.]+ [KMG]?B written$")


class Streamed(FrontEndCase):
    """The entry that takes the description a page at a time, as the plug-in hands it over
    while it assembles the next, writes the workbook the whole description's entry writes."""

    def parts(self, name):
        with zipfile.ZipFile(self.path(name)) as book:
            return {part: untimed(book.read(part)) for part in book.namelist()}

    def test_the_streamed_entry_writes_the_same_workbook_part_for_part(self):
        source = self.path("job.xml")
        run = subprocess.run(
            [PROGRAM, "describe", "--job", os.path.join(EXAMPLES, "gas-plant.job.json"),
             "--output", source, "--quiet"], capture_output=True, text=True, check=False)
        self.assertEqual(run.returncode, 0, run.stderr)
        with open(source, encoding="utf-8") as description:
            text = description.read()
        whole = self.generate(text, stem="whole")
        streamed = self.generate(text, stem="streamed", env={"TELM_HARNESS_STREAMED": "1"})
        # The save's own progress comes by the clock, as often as the save takes.
        def steps(statuses, stem):
            return [(thread, status.replace(stem, "BOOK")) for thread, status in statuses
                    if not SAVE_PROGRESS.match(status)]
        self.assertEqual(steps(streamed, "streamed"), steps(whole, "whole"))
        whole_parts, streamed_parts = self.parts("whole.xlsx"), self.parts("streamed.xlsx")
        self.assertEqual(sorted(whole_parts), sorted(streamed_parts))
        for part, content in whole_parts.items():
            self.assertEqual(streamed_parts[part], content, part)


if __name__ == "__main__":
    unittest.main()
