"""The bindings sheet of a workbook the front end wrote, read with openpyxl as
a script would (docs/front-end.md, "The bindings sheet"): its cells from A2
down, then from B2 down and on, joined, are lines of tab-separated fields.

The reading is strict, as the program's own is: a line that does not follow
the form fails the test that reads it.
"""
import collections

SHEET = "TelmBindings"
ESCAPES = {"\\": "\\", "t": "\t", "n": "\n", "r": "\r"}

Details = collections.namedtuple("Details", "kind state quantity unit access")
Binding = collections.namedtuple(
    "Binding", "sheet cell kind state quantity unit access moniker internal shown")
Bindings = collections.namedtuple("Bindings", "version case unit_set sheets cells")


def joined_text(book):
    """The text of the bindings cells of openpyxl workbook `book`, joined in order."""
    sheet = book[SHEET]
    return "".join(value for column in sheet.iter_cols(min_row=2, values_only=True)
                   for value in column if value is not None)


def unescaped(field):
    out = []
    i = 0
    while i < len(field):
        c = field[i]
        if c == "\\" and i + 1 < len(field):
            following = field[i + 1]
            if following == "x" and i + 3 < len(field):
                out.append(chr(int(field[i + 2:i + 4], 16)))
                i += 4
                continue
            out.append(ESCAPES.get(following, following))
            i += 2
            continue
        out.append(c)
        i += 1
    return "".join(out)


def parse(text):
    """The Bindings of a joined bindings text; raises ValueError for one off the form."""
    if not text.endswith("\n"):
        raise ValueError("the bindings do not end with a line feed: %r" % text[-40:])
    lines = [[unescaped(field) for field in line.split("\t")] for line in text[:-1].split("\n")]
    if lines[0] != ["telm-bindings", "1"]:
        raise ValueError("not bindings of form 1: %r" % lines[0])
    case = unit_set = None
    sheets, details, cells = {}, {}, []
    for fields in lines[1:]:
        kind, rest = fields[0], fields[1:]
        expected = {"case": 1, "unit-set": 1, "sheet": 2, "details": 6, "cell": 6}
        if kind in expected and len(rest) != expected[kind]:
            raise ValueError("a %s line with %d fields: %r" % (kind, len(rest), fields))
        if kind == "case":
            case = rest[0]
        elif kind == "unit-set":
            unit_set = rest[0]
        elif kind == "sheet":
            sheets[int(rest[0])] = rest[1]
        elif kind == "details":
            details[int(rest[0])] = Details(*rest[1:])
        elif kind == "cell":
            cells.append(rest)
    bound = [Binding(sheets[int(sheet)], cell, *details[int(number)], moniker, internal, shown)
             for sheet, cell, number, moniker, internal, shown in cells]
    return Bindings(1, case, unit_set, [sheets[n] for n in sorted(sheets)], bound)


def read(book):
    """The Bindings of openpyxl workbook `book`."""
    return parse(joined_text(book))


def by_moniker(book):
    """{moniker: the first Binding of it} of openpyxl workbook `book`."""
    found = {}
    for binding in read(book).cells:
        found.setdefault(binding.moniker, binding)
    return found


def cell_of(book, binding):
    """The openpyxl cell that `binding` names."""
    return book[binding.sheet][binding.cell]
