"""Edits input number cells of a workbook the front end wrote, for timing `apply`.

    edit_inputs.py WORKBOOK EDITED COUNT

Adds 1 to COUNT number inputs spread evenly over the workbook, found through
its bindings sheet, by rewriting their <v> in the sheets' XML (openpyxl would
take minutes to load and save a million cells; only the sheets that hold an
edit are parsed). Prints the number of edits made.
"""
import os
import re
import sys
import zipfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests",
                                "support"))
import openpyxl  # noqa: E402
import bindings_sheet  # noqa: E402


def bindings_of(path):
    sheet = openpyxl.load_workbook(path, read_only=True)[bindings_sheet.SHEET]
    rows = list(sheet.iter_rows(min_row=2, values_only=True))
    width = max((len(row) for row in rows), default=0)
    text = "".join(row[column] for column in range(width) for row in rows
                   if column < len(row) and row[column])
    return bindings_sheet.parse(text)


def sheet_parts(archive):
    """{sheet name: its part's name} from the workbook part and its relationships."""
    workbook = archive.read("xl/workbook.xml").decode()
    relationships = archive.read("xl/_rels/workbook.xml.rels").decode()
    targets = {}
    for relationship in re.findall(r"<Relationship [^>]*>", relationships):
        identity = re.search(r'Id="([^"]*)"', relationship).group(1)
        targets[identity] = re.search(r'Target="([^"]*)"', relationship).group(1)
    parts = {}
    for sheet in re.findall(r"<sheet [^>]*>", workbook):
        name = re.search(r'name="([^"]*)"', sheet).group(1)
        identity = re.search(r'r:id="([^"]*)"', sheet).group(1)
        name = name.replace("&quot;", '"').replace("&lt;", "<").replace("&gt;", ">")
        parts[name.replace("&amp;", "&")] = "xl/" + targets[identity]
    return parts


def main(source, target, count):
    inputs = [b for b in bindings_of(source).cells if b.access == "input" and b.kind == "number"]
    chosen = inputs[::max(1, len(inputs) // count)][:count]
    with zipfile.ZipFile(source) as archive:
        parts = sheet_parts(archive)
        edits = {}
        for binding in chosen:
            edits.setdefault(parts[binding.sheet], []).append(binding)
        with zipfile.ZipFile(target, "w", zipfile.ZIP_DEFLATED) as out:
            for info in archive.infolist():
                data = archive.read(info.filename)
                if info.filename in edits:
                    xml = data.decode()
                    for binding in edits[info.filename]:
                        xml, found = re.subn(
                            r'(<c r="%s"[^>]*>)<v>[^<]*</v>' % binding.cell,
                            lambda match, b=binding: "%s<v>%r</v>" % (match.group(1),
                                                                       float(b.shown) + 1),
                            xml)
                        if found != 1:
                            sys.exit("%s!%s: no number cell to edit" % (binding.sheet, binding.cell))
                    data = xml.encode()
                out.writestr(info, data)
    print(len(chosen))


if __name__ == "__main__":
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    main(sys.argv[1], sys.argv[2], int(sys.argv[3]))
