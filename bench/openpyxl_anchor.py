"""The openpyxl anchor: writes the cells telm-benchmark hands it with openpyxl
in write-only mode, the mode openpyxl offers for large workbooks.

    python3 openpyxl_anchor.py VISIBLE_CELLS OUTPUT [BINDING_FACTS]

With BINDING_FACTS it also writes the hidden bindings sheet, as the generated
workbook carries it.
"""
import sys

import openpyxl

from anchor_cells import BINDINGS_NOTE, BINDINGS_SHEET, bindings_texts, visible_rows


def main():
    visible, output = sys.argv[1], sys.argv[2]
    workbook = openpyxl.Workbook(write_only=True)
    sheet, next_row = None, 0
    for record in visible_rows(visible):
        if record[0] == "sheet":
            if sheet is not None:
                sheet.close()  # its temporary file, or thousands stay open
            sheet, next_row = workbook.create_sheet(record[1]), 0
            continue
        _, row, values = record
        for _ in range(row - next_row):
            sheet.append([])
        sheet.append(values)
        next_row = row + 1
    if sheet is not None:
        sheet.close()
    if len(sys.argv) > 3:
        bindings = workbook.create_sheet(BINDINGS_SHEET)
        bindings.sheet_state = "hidden"
        bindings.append([BINDINGS_NOTE])
        for text in bindings_texts(sys.argv[3]):
            bindings.append([text])
    workbook.save(output)


if __name__ == "__main__":
    main()
