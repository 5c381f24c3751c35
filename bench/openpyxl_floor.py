"""Writes `cells` cells with openpyxl, in the three input styles, for comparison.

    python3 openpyxl_floor.py CELLS PATH [workbook|visible]

"workbook" (the default) also writes what the generated workbook carries
besides its visible cells: a hidden sheet with a row for every cell (its
sheet, cell reference, moniker and modify state). "visible" writes only the
cells themselves.
"""
import sys

import openpyxl
from openpyxl.styles import Font, PatternFill, Protection
from openpyxl.utils import get_column_letter

STATES = ("Specified", "Adjustable", "Calculated")


def main():
    cells, path = int(sys.argv[1]), sys.argv[2]
    with_bindings = (sys.argv[3] if len(sys.argv) > 3 else "workbook") == "workbook"
    workbook = openpyxl.Workbook()
    sheet = workbook.active
    sheet.title = "Plant"
    bindings = workbook.create_sheet("Bindings") if with_bindings else None
    if bindings is not None:
        bindings.append(["Sheet", "Cell", "Moniker", "ModifyState"])
        bindings.sheet_state = "hidden"
    styles = [
        (PatternFill("solid", fgColor="FFF2CC"), Protection(locked=False), Font()),
        (PatternFill("solid", fgColor="E2EFDA"), Protection(locked=False), Font(italic=True)),
        (PatternFill("solid", fgColor="F2F2F2"), Protection(locked=True), Font()),
    ]
    width = 50
    for index in range(cells):
        row, column = index // width + 1, index % width + 1
        cell = sheet.cell(row=row, column=column, value=index * 0.5)
        fill, protection, font = styles[index % 3]
        cell.fill, cell.protection, cell.font = fill, protection, font
        if bindings is not None:
            bindings.append(["Plant", "%s%d" % (get_column_letter(column), row),
                             "/Stream-%d/Outlet:ComponentMolarFraction[%d]" % (index // 20, index % 20),
                             STATES[index % 3]])
    sheet.protection.sheet = True
    workbook.save(path)


if __name__ == "__main__":
    main()
