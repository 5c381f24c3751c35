"""Writes `cells` cells with openpyxl, in the three input styles, for comparison.

    python3 openpyxl_floor.py CELLS PATH
"""
import sys

import openpyxl
from openpyxl.styles import Font, PatternFill, Protection


def main():
    cells, path = int(sys.argv[1]), sys.argv[2]
    workbook = openpyxl.Workbook()
    sheet = workbook.active
    styles = [
        (PatternFill("solid", fgColor="FFF8DC"), Protection(locked=False), Font()),
        (PatternFill("solid", fgColor="E8F5E9"), Protection(locked=False), Font(italic=True)),
        (PatternFill("solid", fgColor="EEEEEE"), Protection(locked=True), Font()),
    ]
    width = 50
    for index in range(cells):
        cell = sheet.cell(row=index // width + 1, column=index % width + 1, value=index * 0.5)
        fill, protection, font = styles[index % 3]
        cell.fill, cell.protection, cell.font = fill, protection, font
    sheet.protection.sheet = True
    workbook.save(path)


if __name__ == "__main__":
    main()
