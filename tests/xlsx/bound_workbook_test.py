"""Workbooks holding bindings, written by openpyxl and re-saved by LibreOffice,
read back by the reader (through bound_workbook_dump) and by openpyxl: both
must read the same bindings and the same bound cells.
"""
import datetime
import json
import os
import shutil
import subprocess
import tempfile
import unittest
import zipfile

import openpyxl
from openpyxl.styles import Alignment, Font, PatternFill
from openpyxl.utils.datetime import from_excel
from test_clients import resave_with_libreoffice

DUMP = os.environ["TELM_DUMP"]
BINDINGS_SHEET = "TelmBindings"
# openpyxl cannot write rich text: the cell written with this text is given
# runs, and a phonetic run that is not part of its text, once it is saved.
RICH_MARKER = "rich-text-to-be"
RICH_RUNS = ('<r><rPr><b/></rPr><t xml:space="preserve">Hot </t></r><r><t>oil</t></r>'
             '<rPh sb="0" eb="3"><t>ホット</t></rPh>')

NUMBER = ("number", "specified", "Temperature", "K", "input")
TEXT = ("text", "calculated", "", "", "calculated")

# (sheet, cell, value written, details): every kind a bound cell can hold.
# openpyxl reads no _xHHHH_ escapes, so the texts hold none (the unit tests
# cover those).
BOUND = [
    ("Feed Stream", "B2", 42, NUMBER),
    ("Feed Stream", "B3", 0.1, NUMBER),
    ("Feed Stream", "B4", -2.5e-10, NUMBER),
    ("Feed Stream", "B5", 123456789012345, NUMBER),
    ("Feed Stream", "B6", datetime.datetime(2024, 3, 1, 12, 30), NUMBER),
    ("Feed Stream", "C2", "plain", TEXT),
    ("Feed Stream", "C3", "Ünïcödé 中文 😀", TEXT),
    ("Feed Stream", "C4", "  spaced  ", TEXT),
    ("Feed Stream", "C5", "line\nfeed\tand tab", TEXT),
    ("Feed Stream", "C6", '<&> "quoted" \\ back', TEXT),
    ("Feed Stream", "C7", RICH_MARKER, TEXT),
    ("Feed Stream", "D2", True, TEXT),
    ("Feed Stream", "D3", False, TEXT),
    ("Feed Stream", "E2", "#N/A", TEXT),
    ("Feed Stream", "E3", "#DIV/0!", TEXT),
    ("Feed Stream", "F2", "=1+2", NUMBER),
    ("Feed Stream", "F3", '="a"&"b"', TEXT),
    ("Feed Stream", "F4", "=1/0", NUMBER),
    ("Feed Stream", "F5", "=B2>1", TEXT),
    ("Feed Stream", "H9", None, TEXT),
    ("Products", "A1", 7.25, NUMBER),
    ("Products", "AB1000", "far down", TEXT),
    ("Gone", "A1", None, NUMBER),
]


def escaped(field):
    """A field as the bindings' form writes it."""
    out = []
    for c in field:
        if c in "\\\t\n\r":
            out.append({"\\": "\\\\", "\t": "\\t", "\n": "\\n", "\r": "\\r"}[c])
        elif ord(c) < 0x20 or ord(c) == 0x7F:
            out.append("\\x%02X" % ord(c))
        else:
            out.append(c)
    return "".join(out)


def bindings_document():
    """The bindings of BOUND, as the dump shows them."""
    sheets, details, cells = [], [], []
    for sheet, cell, value, kind in BOUND:
        if sheet not in sheets:
            sheets.append(sheet)
        if kind not in details:
            details.append(kind)
        internal = "" if value is None else str(value)
        cells.append({"sheet": sheet, "cell": cell, "details": details.index(kind) + 1,
                      "moniker": "/%s:%s" % (sheet.replace(" ", "-"), cell),
                      "internal": internal + "\tx\\y", "shown": ""})
    return {
        "version": 1, "case": "Gas\tplant", "unit-set": "Field", "sheets": sheets,
        "details": [dict(zip(("kind", "state", "quantity", "unit", "access"), d))
                    for d in details],
        "cells": cells,
    }


def bindings_text(document):
    def line(*fields):
        return "\t".join(escaped(str(f)) for f in fields) + "\n"
    text = line("telm-bindings", document["version"])
    text += line("case", document["case"]) + line("unit-set", document["unit-set"])
    for number, sheet in enumerate(document["sheets"], 1):
        text += line("sheet", number, sheet)
    for number, d in enumerate(document["details"], 1):
        text += line("details", number, d["kind"], d["state"], d["quantity"], d["unit"],
                     d["access"])
    for c in document["cells"]:
        text += line("cell", document["sheets"].index(c["sheet"]) + 1, c["cell"], c["details"],
                     c["moniker"], c["internal"], c["shown"])
    return text


def write_workbook(path, document):
    book = openpyxl.Workbook()
    products = book.active
    products.title = "Products"
    bindings = book.create_sheet(BINDINGS_SHEET)
    bindings.sheet_state = "hidden"
    feed = book.create_sheet("Feed Stream")
    sheets = {"Products": products, "Feed Stream": feed}
    for number, (sheet, cell, value, _) in enumerate(BOUND):
        if value is None or sheet not in sheets:
            continue
        target = sheets[sheet][cell]
        target.value = value
        if number % 3 == 0:
            target.font = Font(bold=True, color="FF0000")
        if number % 4 == 0:
            target.fill = PatternFill("solid", fgColor="DDEEFF")
        if isinstance(value, float):
            target.number_format = "0.000E+00"
        target.alignment = Alignment(wrap_text=number % 2 == 0)
    feed["A1"] = "not bound"
    # The bindings in pieces, down column A from row 2 and then down column B.
    text = bindings_text(document)
    pieces = [text[i:i + 300] for i in range(0, len(text), 300)]
    half = (len(pieces) + 1) // 2
    bindings["A1"] = "The bindings of this workbook; do not change them."
    for row, piece in enumerate(pieces[:half], 2):
        bindings.cell(row=row, column=1, value=piece)
    for row, piece in enumerate(pieces[half:], 2):
        bindings.cell(row=row, column=2, value=piece)
    book.save(path)
    give_rich_text(path)


def give_rich_text(path):
    """Rewrites the inline string RICH_MARKER as rich-text runs."""
    with zipfile.ZipFile(path) as source:
        parts = [(info, source.read(info)) for info in source.infolist()]
    marker = ("<t>%s</t>" % RICH_MARKER).encode()
    replaced = 0
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as out:
        for info, data in parts:
            replaced += data.count(marker)
            out.writestr(info, data.replace(marker, RICH_RUNS.encode()))
    assert replaced == 1, "openpyxl wrote the marker %d times" % replaced


def openpyxl_content(book, formulas, sheet, cell):
    """What openpyxl reads in the cell (its value from `book`, its formula from
    `formulas`, the same workbook read for its formulas), as the dump shows it."""
    if sheet not in book.sheetnames:
        return {"kind": "missing-sheet"}
    content = openpyxl_value(book[sheet][cell])
    formula = formulas[sheet][cell]
    if formula.data_type == "f":
        if content["kind"] == "empty":
            content = {"kind": "uncalculated"}  # saved without its calculated value
        content["formula"] = formula.value[1:]
    return content


def openpyxl_value(read):
    value = read.value
    if value is None:
        return {"kind": "empty"}
    if read.data_type == "e":
        return {"kind": "error", "text": value}
    if isinstance(value, bool):
        return {"kind": "boolean", "value": value}
    if isinstance(value, datetime.datetime):
        return {"kind": "date", "date": value}  # a number with a date's format
    if isinstance(value, (int, float)):
        return {"kind": "number", "number": float(value)}
    return {"kind": "text", "text": value}


class BoundWorkbook(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix="telm-roundtrip-test-")
        self.document = bindings_document()
        self.written = os.path.join(self.folder, "book.xlsx")
        write_workbook(self.written, self.document)

    def tearDown(self):
        shutil.rmtree(self.folder, ignore_errors=True)

    def dump(self, book):
        run = subprocess.run([DUMP, book], capture_output=True, text=True, check=False)
        self.assertEqual(run.returncode, 0, run.stderr)
        return json.loads(run.stdout)

    def check_reads_as_openpyxl(self, book):
        dump = self.dump(book)
        self.assertEqual(dump["bindings"], self.document)
        read = openpyxl.load_workbook(book, data_only=True)
        formulas = openpyxl.load_workbook(book)
        expected = [openpyxl_content(read, formulas, sheet, cell) for sheet, cell, _, _ in BOUND]
        for (sheet, cell, _, _), got, want in zip(BOUND, dump["cells"], expected):
            if want["kind"] == "date" and got["kind"] == "number":
                # as openpyxl reads the number: to the microsecond
                got = {"kind": "date", "date": from_excel(got["number"])}
            self.assertEqual(got, want, "%s!%s" % (sheet, cell))
        self.assertEqual(len(dump["cells"]), len(expected))
        return dict(zip(((s, c) for s, c, _, _ in BOUND), dump["cells"]))

    def test_written_by_openpyxl(self):
        cells = self.check_reads_as_openpyxl(self.written)
        self.assertEqual(cells[("Feed Stream", "C7")], {"kind": "text", "text": "Hot oil"})
        # never calculated
        self.assertEqual(cells[("Feed Stream", "F2")], {"kind": "uncalculated", "formula": "1+2"})

    def test_resaved_by_libreoffice(self):
        resaved = resave_with_libreoffice(self, self.written, self.folder)
        with zipfile.ZipFile(resaved) as package:
            self.assertIn("xl/sharedStrings.xml", package.namelist())
        cells = self.check_reads_as_openpyxl(resaved)
        # LibreOffice calculated the formulas and kept the rich text's runs.
        self.assertEqual(cells[("Feed Stream", "F2")],
                         {"kind": "number", "number": 3.0, "formula": "1+2"})
        self.assertEqual(cells[("Feed Stream", "F3")],
                         {"kind": "text", "text": "ab", "formula": '"a"&"b"'})
        self.assertEqual(cells[("Feed Stream", "F4")],
                         {"kind": "error", "text": "#DIV/0!", "formula": "1/0"})
        self.assertEqual(cells[("Feed Stream", "C7")], {"kind": "text", "text": "Hot oil"})
        self.assertEqual(cells[("Gone", "A1")], {"kind": "missing-sheet"})


if __name__ == "__main__":
    unittest.main()
