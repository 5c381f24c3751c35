"""The bindings sheet of a workbook the front end wrote, read with openpyxl as
a script would (docs/front-end.md, "The bindings sheet"): its cells from A2
down, then from B2 down and on, joined, are lines of fields separated by "|"
(by tabs in form 1).

The reading is strict, as the program's own is: a line that does not follow
the form fails the test that reads it.
"""
import collections

SHEET = "TelmBindings"
ESCAPES = {"\\": "\\", "t": "\t", "n": "\n", "r": "\r"}

Details = collections.namedtuple("Details", "kind state quantity unit access")
_BindingFields = collections.namedtuple(
    "Binding", "sheet cell kind state quantity unit access moniker internal shown")


class Binding(_BindingFields):
    """One bound cell; `path_objects`, besides the fields, names the objects its
    moniker's attachment steps led to (form 2; none in form 1)."""
    path_objects = ()


def _binding(sheet, cell, details, moniker, internal, shown, *path_objects):
    binding = Binding(sheet, cell, *details, moniker, internal, shown)
    binding.path_objects = tuple(path_objects)
    return binding


Layout = collections.namedtuple("Layout", "sheet row column digests")
Bindings = collections.namedtuple("Bindings", "version case unit_set sheets cells layout")
SEPARATORS = {"1": "\t", "2": "|"}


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
    raw = text[:-1].split("\n")
    version = next((v for v, separator in SEPARATORS.items()
                    if raw[0] == "telm-bindings" + separator + v), None)
    if version is None:
        raise ValueError("not bindings of form 1 or 2: %r" % raw[0])
    lines = [[unescaped(field) for field in line.split(SEPARATORS[version])] for line in raw]
    case = unit_set = None
    sheets, details, cells, layout = {}, {}, [], []
    for fields in lines[1:]:
        kind, rest = fields[0], fields[1:]
        expected = {"case": 1, "unit-set": 1, "sheet": 2, "details": 6, "layout": 4}
        if kind in expected and len(rest) != expected[kind]:
            raise ValueError("a %s line with %d fields: %r" % (kind, len(rest), fields))
        if kind == "cell" and (len(rest) < 6 or (version == "1" and len(rest) != 6)):
            raise ValueError("a cell line with %d fields: %r" % (len(rest), fields))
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
        elif kind == "layout" and version != "1":
            layout.append(rest)
    bound = [_binding(sheets[int(fields[0])], fields[1], details[int(fields[2])], *fields[3:])
             for fields in cells]
    rows = [Layout(sheets[int(sheet)], int(row), int(column), digests)
            for sheet, row, column, digests in layout]
    return Bindings(int(version), case, unit_set, [sheets[n] for n in sorted(sheets)], bound, rows)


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
