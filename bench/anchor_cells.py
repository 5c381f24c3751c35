"""What the Python anchors share: reading the cells files that telm-benchmark
writes (bench/AnchorCells.h describes them) and building the bindings text in
the bindings form (src/xlsx/bindings/BindingsForm.h), as the front end builds it.
"""

_ESCAPES = {ord("\\"): "\\\\", ord("\t"): "\\t", ord("\n"): "\\n", ord("\r"): "\\r"}
_ESCAPES.update({c: "\\x%02X" % c for c in list(range(0x20)) + [0x7F, ord("|")]
                 if c not in _ESCAPES})
SEPARATOR = "|"
_UNESCAPES = {"t": "\t", "n": "\n", "r": "\r"}
_HEX_DIGITS = "0123456789abcdefABCDEF"

BINDINGS_SHEET = "TelmBindings"
BINDINGS_NOTE = "Which variable of the case each cell shows; read by telm-workbook apply. Do not edit."
CELL_UNITS = 32000  # the most UTF-16 units a bindings cell holds


def unescaped(field):
    if "\\" not in field:
        return field
    out, i = [], 0
    while i < len(field):
        c = field[i]
        if c != "\\" or i + 1 == len(field):
            out.append(c)
            i += 1
            continue
        following = field[i + 1]
        if following == "x":
            digits = field[i + 2:i + 4]
            if len(digits) == 2 and all(d in _HEX_DIGITS for d in digits):
                out.append(chr(int(digits, 16)))
                i += 4
            else:
                out.append("\\x")  # as the C++ reader keeps it
                i += 2
            continue
        out.append(_UNESCAPES.get(following, following))
        i += 2
    return "".join(out)


def lines(path):
    """The unescaped fields of every line of `path`."""
    with open(path, encoding="utf-8", newline="\n") as cells:
        for line in cells:
            yield [unescaped(field) for field in line[:-1].split(SEPARATOR)]


def visible_rows(path):
    """Yields ("sheet", name) and then ("row", row, [values from column 0 ...])
    for every row of it that has cells, in order; None for a gap."""
    row, values = None, None
    for fields in lines(path):
        kind = fields[0]
        if kind == "sheet":
            if values is not None:
                yield "row", row, values
            row, values = None, None
            yield "sheet", fields[1]
            continue
        at, column = int(fields[1]), int(fields[2])
        value = float(fields[3]) if kind == "n" else fields[3]
        if at != row:
            if values is not None:
                yield "row", row, values
            row, values = at, []
        if column > len(values):
            values.extend([None] * (column - len(values)))
        values.append(value)
    if values is not None:
        yield "row", row, values


def _units(text):
    return len(text) if text.isascii() else len(text) + sum(1 for c in text if ord(c) > 0xFFFF)


class BindingsText:
    """The bindings' lines, cut into the texts of the sheet's cells as they come."""

    def __init__(self, case, unit_set):
        self.texts = []
        self._last_units = 0
        self._details = {}
        self._sheets = 0
        self._line("telm-bindings", "2")
        self._line("case", case)
        self._line("unit-set", unit_set)

    def add_sheet(self, name):
        self._sheets += 1
        self._line("sheet", str(self._sheets), name)
        return self._sheets

    def details_number(self, details):
        number = self._details.get(details)
        if number is None:
            number = self._details[details] = len(self._details) + 1
            self._line("details", str(number), *details)
        return number

    def add_cell(self, sheet, cell, details, moniker, internal, shown, *path_objects):
        self._line("cell", sheet, cell, str(details), moniker, internal, shown, *path_objects)

    def add_layout_row(self, sheet, row, column, digests):
        self._line("layout", sheet, row, column, digests)

    def _line(self, *fields):
        line = SEPARATOR.join(field.translate(_ESCAPES) for field in fields) + "\n"
        units = _units(line)
        if self.texts and self._last_units + units <= CELL_UNITS:
            self.texts[-1] += line
            self._last_units += units
            return
        while line:
            take = self._prefix_within(line)
            self.texts.append(line[:take])
            self._last_units = _units(line[:take])
            line = line[take:]

    @staticmethod
    def _prefix_within(line):
        if _units(line) <= CELL_UNITS:
            return len(line)
        taken = 0
        for end, c in enumerate(line):
            taken += 2 if ord(c) > 0xFFFF else 1
            if taken > CELL_UNITS:
                return end
        return len(line)


def bindings_texts(path):
    """The bindings sheet's texts, for cells A2, A3 ..., from a bindings facts file."""
    case, unit_set, text = "", "", None
    for fields in lines(path):
        kind = fields[0]
        if kind == "cell":
            details = text.details_number((fields[3], fields[4], fields[5], fields[6], fields[7]))
            text.add_cell(fields[1], fields[2], details, fields[8], fields[9], fields[10],
                          *fields[11:])
        elif kind == "layout":
            text.add_layout_row(*fields[1:5])
        elif kind == "sheet":
            text = text or BindingsText(case, unit_set)
            text.add_sheet(fields[1])
        elif kind == "case":
            case = fields[1]
        elif kind == "unit-set":
            unit_set = fields[1]
    return (text or BindingsText(case, unit_set)).texts
