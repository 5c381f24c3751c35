"""The XlsxWriter anchor: writes the cells telm-benchmark hands it with
XlsxWriter in constant-memory mode, each row written to disk as it is done.

    python3 xlsxwriter_anchor.py VISIBLE_CELLS OUTPUT [BINDING_FACTS]

With BINDING_FACTS it also writes the hidden bindings sheet, as the generated
workbook carries it.
"""
import sys

import xlsxwriter

from anchor_cells import BINDINGS_NOTE, BINDINGS_SHEET, bindings_texts, visible_rows


def main():
    visible, output = sys.argv[1], sys.argv[2]
    workbook = xlsxwriter.Workbook(output, {"constant_memory": True})
    sheet = None
    for record in visible_rows(visible):
        if record[0] == "sheet":
            # XlsxWriter keeps every sheet's temporary file open until the
            # workbook closes, which thousands of sheets exceed the open-file
            # limit with: each is closed when done, and reopened to be saved.
            if sheet is not None:
                sheet._opt_close()
            sheet = workbook.add_worksheet(record[1])
            continue
        _, row, values = record
        for column, value in enumerate(values):
            if value.__class__ is float:
                sheet.write_number(row, column, value)
            elif value is not None:
                sheet.write_string(row, column, value)
    if sheet is not None:
        sheet._opt_close()
    if len(sys.argv) > 3:
        bindings = workbook.add_worksheet(BINDINGS_SHEET)
        bindings.write_string(0, 0, BINDINGS_NOTE)
        for row, text in enumerate(bindings_texts(sys.argv[3]), 1):
            bindings.write_string(row, 0, text)
        bindings.hide()
    workbook.close()


if __name__ == "__main__":
    main()
