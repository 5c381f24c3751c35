"""Writes `cells` cells with openpyxl, in the three input styles, for comparison.

    python3 openpyxl_floor.py CELLS PATH [workbook|visible]

"workbook" (the default) also writes what the generated workbook carries
besides its visible cells: the hidden bindings sheet, a line for every cell
(its sheet, cell reference, details, moniker and values) in the form the
front end writes (docs/front-end.md), cut into cells down column A.
"visible" writes only the cells themselves.
"""
import sys

import openpyxl
from openpyxl.styles import Font, PatternFill, Protection
from openpyxl.utils import get_column_letter

STATES = ("specified", "adjustable", "calculated")
CELL_TEXT = 32000  # characters of the bindings' text a cell holds


def bindings_cells(lines):
    """The bindings' lines joined and cut, at line ends, into cells' texts."""
    texts, current, length = [], [], 0
    for line in lines:
        if current and length + len(line) > CELL_TEXT:
            texts.append("".join(current))
            current, length = [], 0
        current.append(line)
        length += len(line)
    texts.append("".join(current))
    return texts


def main():
    cells, path = int(sys.argv[1]), sys.argv[2]
    with_bindings = (sys.argv[3] if len(sys.argv) > 3 else "workbook") == "workbook"
    workbook = openpyxl.Workbook()
    sheet = workbook.active
    sheet.title = "Plant"
    bindings = workbook.create_sheet("TelmBindings") if with_bindings else None
    lines = ["telm-bindings\t1\n", "case\tPlant\n", "unit-set\tSI\n", "sheet\t1\tPlant\n"]
    lines += ["details\t%d\tnumber\t%s\tMoleFraction\t\t%s\n"
              % (i + 1, state, "calculated" if state == "calculated" else "input")
              for i, state in enumerate(STATES)]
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
            value = repr(index * 0.5)
            lines.append("cell\t1\t%s%d\t%d\t/Stream-%d/Outlet:ComponentMolarFraction[%d]\t%s\t%s\n"
                         % (get_column_letter(column), row, index % 3 + 1, index // 20, index % 20,
                            value, value))
    if bindings is not None:
        bindings["A1"] = "The bindings"
        for row, text in enumerate(bindings_cells(lines), start=2):
            bindings.cell(row=row, column=1, value=text)
        bindings.sheet_state = "hidden"
        bindings.protection.sheet = True
    sheet.protection.sheet = True
    workbook.save(path)


if __name__ == "__main__":
    main()
