"""docs/template.xsd against the templates and the template reader.

The schema is only worth something while it says what the reader reads: the
examples must validate, every element, attribute and word the reader knows
must be accepted where the reader reads it (and the list of them here is
checked against the reader's source, so that a name added to the reader
alone fails this test), and the mistakes the reader would pass over in
silence must be refused.
"""
import os
import re
import subprocess
import tempfile
import unittest
import xml.etree.ElementTree as ElementTree

from test_clients import PROJECT, require_program

SCHEMA = os.path.join(PROJECT, "docs", "template.xsd")
EXAMPLES = os.path.join(PROJECT, "examples", "templates")
# The demo writes these when the installed examples are missing.
BUILT_IN_TEMPLATES = os.path.join(PROJECT, "app", "ExampleTemplates.cpp")
# Where the reader of templates reads element names, attributes and words.
READER_SOURCES = [
    os.path.join(PROJECT, "src", "layout"),
    os.path.join(PROJECT, "src", "binding"),
    os.path.join(PROJECT, "src", "xml", "TemplateKeywords.cpp"),
    os.path.join(PROJECT, "src", "driver", "InterfaceGenerator.cpp"),
]

PLACEMENT = {"Location": "Side", "Spacing": "2", "VerticalSpacing": "1",
             "HorizontalSpacing": "-1", "DisplayVariable": "NumberOfStages",
             "DisplayValue": "5"}
FILTER = {"PathFilter": "Temperature", "PathFilterValue": "300", "FilterText": "Peng",
          "FilterType": "G"}
LEVEL = dict(FILTER, SubObject="Feed")
DATA = dict(FILTER, Label="Flow", LabelMoniker=":Name", RowMonikerLabel=":Name",
            UseParentObjectName="NO", ViewOnly="YES", IsVarNameDescriptive="NO", VarLabel="Q")

# Every element the reader knows, with every attribute it reads on it and a
# value it takes.
VOCABULARY = {
    "WorkSheet": {"Name": "Feed", "Top": "2", "Left": "1"},
    "Message": {"Top": "0", "Left": "3", "VisibleName": "Title"},
    "SUBSECTION": PLACEMENT,
    "TABLE": dict(PLACEMENT, **LEVEL, Title="Feed", Header="BOTH", Units="ROW",
                  Orientation="Vertical", OneColumn="True", LabelMoniker=":Name",
                  UniqueTag="KeySpec"),
    "SUBTABLE": LEVEL,
    "DATA": DATA,
    "RAWMONIKER": DATA,
    "UNIQUETAG": {"RowLabelMoniker": ":Name"},
    "DATAGROUP": {"Label": "Temperature", "LabelMoniker": ":Name", "MergeType": "COLUMN",
                  "ShouldInvert": "YES"},
}
DOCUMENT_ELEMENTS = ["Workbook", "Book", "Template", "Templates", "WorkSheets", "Sheets"]

YES_NO = (["YES", "NO", "yes", "No"], ["Y", "TRUE", " YES", "NO "])
WHOLE_NUMBER = (["0", "7", "-3", "2147483647", "-2147483648", " 12 "],
                ["abc", "7px", "2.7", "2147483648", ""])
SHEET_INDEX = (["0", "7", "2147483647"], ["-1", "abc", "7px", "2.7", ""])
# Every word and number the reader reads: values the schema takes, and values
# it refuses, which the reader would read as something else than meant (or
# as nothing at all).
VALUES = {
    "Location": (["Below", "Side", "side", "BELOW"], ["Beside", "Right", " Side", "S", ""]),
    "Header": (["NONE", "ROW", "COLUMN", "BOTH", "row", "Both"], ["ROWS", "Columns", ""]),
    "Units": (["NONE", "ROW", "COLUMN", "BOTH", "column"], ["COLUMNS", "Yes"]),
    "Orientation": (["Horizontal", "Vertical", "VERTICAL", "horizontal"], ["V", "vert", " Vertical", ""]),
    "OneColumn": (["True", "False", "true", "FALSE"], ["Yes", "1", ""]),
    "FilterType": (["G", "Greater", "GREATER", "L", "Less", "N", "NotEqual", "E", "Equal"],
                   ["greater", "less", "g", "Bigger", ""]),
    "MergeType": (["ROW", "COLUMN", "row", "Column"], ["ROWS", "Line", ""]),
    "UseParentObjectName": YES_NO,
    "ViewOnly": YES_NO,
    "IsVarNameDescriptive": YES_NO,
    "ShouldInvert": YES_NO,
    "Spacing": WHOLE_NUMBER,
    "VerticalSpacing": WHOLE_NUMBER,
    "HorizontalSpacing": WHOLE_NUMBER,
    "DisplayValue": WHOLE_NUMBER,
    "Top": SHEET_INDEX,
    "Left": SHEET_INDEX,
    "PathFilterValue": (["300", "0.04", "3.5e2", "-32767", "-32767.0", "+1", ".5"],
                        ["abc", "300K", "1e400", "INF", "NaN", ""]),
}

# Each element of VOCABULARY in one place the reader reads it; {NAME} is
# where that element's attributes go.
SKELETON = """<Workbook>
  <WorkSheet{WorkSheet}>
    <Message{Message}>Feed streams</Message>
    <SUBSECTION{SUBSECTION}>
      <TABLE><DATA>Temperature</DATA></TABLE>
    </SUBSECTION>
    <TABLE{TABLE}>
      <DATA{DATA}>Temperature</DATA>
      <RAWMONIKER{RAWMONIKER}>:Pressure</RAWMONIKER>
      <SUBTABLE{SUBTABLE}><DATA>Temperature</DATA></SUBTABLE>
      <UNIQUETAG{UNIQUETAG}>KeySpec</UNIQUETAG>
      <DATAGROUP{DATAGROUP}><DATA>Feed:Temperature</DATA></DATAGROUP>
    </TABLE>
  </WorkSheet>
</Workbook>
"""


def skeleton(**attributes):
    """SKELETON with the given attributes, `{"TABLE": {"Title": "x"}}`, on their elements."""
    text = {}
    for element in VOCABULARY:
        text[element] = "".join(' %s="%s"' % item for item in attributes.get(element, {}).items())
    return SKELETON.format(**text)


def sheet(body):
    return "<Workbook><WorkSheet>%s</WorkSheet></Workbook>" % body


# Where the reader finds elements, beyond the one place of SKELETON.
ACCEPTED_STRUCTURES = [
    ("a worksheet inside elements of the author's own, at any depth",
     "<Workbook><Area a='1'>text<Unit><WorkSheet/></Unit></Area><WorkSheet/></Workbook>"),
    ("the schema named on the document element",
     '<Workbook xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance" '
     'xsi:noNamespaceSchemaLocation="template.xsd"><WorkSheet/></Workbook>'),
    ("messages in sections, tables, sub-tables and data groups",
     sheet("<SUBSECTION><Message>a</Message></SUBSECTION><TABLE><Message>b</Message>"
           "<SUBTABLE><Message>c</Message></SUBTABLE>"
           "<DATAGROUP><Message>d</Message><DATA>T</DATA></DATAGROUP></TABLE>")),
    ("a message with child elements and xml:space",
     sheet('<Message Top="1" Left="1" xml:space="preserve">Part <b>one</b> and two</Message>')),
    ("sections in sections, and tables in them",
     sheet('<SUBSECTION><SUBSECTION Location="Side"><TABLE/></SUBSECTION><TABLE/></SUBSECTION>')),
    ("sub-tables in sub-tables, with data groups and unique tags",
     sheet("<TABLE><SUBTABLE SubObject='Feed'><SUBTABLE><DATAGROUP><RAWMONIKER>:T</RAWMONIKER>"
           "</DATAGROUP><UNIQUETAG>KeySpec</UNIQUETAG></SUBTABLE></SUBTABLE></TABLE>")),
    ("the text of DATA on several lines", sheet("<TABLE><DATA>\n  Feed:Temperature\n</DATA></TABLE>")),
] + [("the document element " + name, "<%s><WorkSheet/></%s>" % (name, name))
     for name in DOCUMENT_ELEMENTS]

# Mistakes the reader passes over, each with what xmllint's message names.
MISTAKES = [
    ("a misspelt attribute", skeleton(TABLE={"Titel": "Feed"}), "'Titel'"),
    ("an attribute in the wrong case", skeleton(SUBSECTION={"displayvariable": "X"}),
     "'displayvariable'"),
    ("an attribute of the table on a sub-table", skeleton(SUBTABLE={"Title": "x"}), "'Title'"),
    ("a sub-object on a data group, which reads none",
     skeleton(DATAGROUP={"SubObject": "Feed"}), "'SubObject'"),
    ("a filter on a data group, which reads none",
     skeleton(DATAGROUP={"PathFilter": "Temperature"}), "'PathFilter'"),
    ("RowLabelMoniker on DATA (there it is RowMonikerLabel)",
     skeleton(DATA={"RowLabelMoniker": ":Name"}), "'RowLabelMoniker'"),
    ("RowMonikerLabel on UNIQUETAG (there it is RowLabelMoniker)",
     skeleton(UNIQUETAG={"RowMonikerLabel": ":Name"}), "'RowMonikerLabel'"),
    ("a misspelt element", sheet("<TABEL><DATA>T</DATA></TABEL>"), "'TABEL'"),
    ("an element in another case than documented", sheet("<TABLE><Data>T</Data></TABLE>"),
     "'Data'"),
    ("a message spelt in capitals", sheet("<MESSAGE>x</MESSAGE>"), "'MESSAGE'"),
    ("a table inside an element of the author's own", sheet("<Group><TABLE/></Group>"),
     "'Group'"),
    ("a data element straight in the worksheet", sheet("<DATA>T</DATA>"), "'DATA'"),
    ("a sub-table in a data group, which it ignores",
     sheet("<TABLE><DATAGROUP><SUBTABLE/></DATAGROUP></TABLE>"), "'SUBTABLE'"),
    ("a worksheet inside a worksheet", sheet("<WorkSheet/>"), "'WorkSheet'"),
    ("a variable name as text of the table", sheet("<TABLE>Temperature</TABLE>"),
     "Character content"),
    ("an empty DATA", sheet("<TABLE><DATA> </DATA></TABLE>"), "'DATA'"),
    ("a message inside DATA", sheet("<TABLE><DATA>T<Message>x</Message></DATA></TABLE>"),
     "'DATA'"),
    ("a document element of another name", "<Sheet1><WorkSheet/></Sheet1>",
     "No matching global declaration"),
]

STRING_OR_COMMENT = re.compile(r'"(?:\\.|[^"\\])*"|\'(?:\\.|[^\'\\])*\'|//[^\n]*|/\*.*?\*/', re.S)
# An attribute name: the literal after an attribute map, or the first
# argument of a call whose name speaks of attributes.
ATTRIBUTE_READ = re.compile(
    r'\(\s*(?:attributes|[\w.>-]*GetAttributes\(\))\s*,\s*"(\w+)"|\w*Attribute\w*\(\s*"(\w+)"')
# An element name: compared with an element's name, or searched for.
ELEMENT_COMPARED = re.compile(r'\b\w*[Nn]ame(?:_|\(\))?\s*[!=]=\s*"(\w+)"'
                              r'|GetElementsByTagName\(\s*"(\w+)"')
# A word: any other text or letter an attribute's value is compared with.
WORD_COMPARED = re.compile(r'[!=]=\s*"(\w+)"|starts_with\(\s*["\'](\w+)["\']\s*\)'
                           r'|[!=]=\s*\'(\w)\'|\bcase\s+\'(\w)\'\s*:')


def reader_code():
    """The reader's sources without their comments (they quote names freely)."""
    files = []
    for source in READER_SOURCES:
        if os.path.isdir(source):
            files += [os.path.join(source, name) for name in sorted(os.listdir(source))
                      if name.endswith((".cpp", ".h"))]
        else:
            files.append(source)
    code = []
    for path in files:
        with open(path, encoding="utf-8") as source:
            code.append(STRING_OR_COMMENT.sub(
                lambda m: "" if m.group(0).startswith("/") else m.group(0), source.read()))
    return "\n".join(code)


def found(pattern, code):
    return {next(group for group in match.groups() if group) for match in pattern.finditer(code)}


def validate(documents):
    """{name: (valid, xmllint's messages)} for each of {name: template text}."""
    with tempfile.TemporaryDirectory() as folder:
        paths = {}
        for index, (name, text) in enumerate(documents.items()):
            paths[name] = os.path.join(folder, "case-%04d.xml" % index)
            with open(paths[name], "w", encoding="utf-8") as out:
                out.write(text)
        return validate_files(paths)


def validate_files(paths):
    """{name: (valid, xmllint's messages)} for each of {name: file path}, in one xmllint run."""
    run = subprocess.run(["xmllint", "--noout", "--schema", SCHEMA] + list(paths.values()),
                         capture_output=True, text=True, check=False)
    lines = (run.stdout + run.stderr).splitlines()
    schema_errors = [line for line in lines if line.startswith(SCHEMA)]
    assert not schema_errors, "the schema itself has errors:\n" + "\n".join(schema_errors)
    results = {}
    for name, path in paths.items():
        said = [line for line in lines if line.startswith(path + ":")]
        results[name] = (path + " validates" in lines, "\n".join(said))
    return results


class ExampleTemplates(unittest.TestCase):
    def setUp(self):
        require_program(self, "xmllint", "the templates against docs/template.xsd")

    def test_every_example_template_validates(self):
        names = sorted(name for name in os.listdir(EXAMPLES) if name.endswith(".xml"))
        self.assertGreaterEqual(len(names), 7, names)
        results = validate_files({name: os.path.join(EXAMPLES, name) for name in names})
        for name, (valid, said) in results.items():
            with self.subTest(template=name):
                self.assertTrue(valid, said)

    def test_the_demos_built_in_templates_validate(self):
        with open(BUILT_IN_TEMPLATES, encoding="utf-8") as source:
            texts = re.findall(r'R"\((<\?xml.*?)\)"', source.read(), re.S)
        self.assertGreaterEqual(len(texts), 3)
        for index, (valid, said) in validate(dict(enumerate(texts))).items():
            with self.subTest(template=index):
                self.assertTrue(valid, said)


class ReaderVocabulary(unittest.TestCase):
    """The names and words here, the reader's and the schema's are the same."""

    def test_the_elements_and_attributes_listed_are_those_the_reader_reads(self):
        code = reader_code()
        attributes = {name for element in VOCABULARY.values() for name in element}
        self.assertEqual(found(ATTRIBUTE_READ, code), attributes,
                         "the reader reads other attributes than VOCABULARY lists: "
                         "declare them in docs/template.xsd and list them here")
        self.assertEqual(found(ELEMENT_COMPARED, code), set(VOCABULARY),
                         "the reader looks for other elements than VOCABULARY lists")

    def test_every_word_the_reader_compares_has_a_value_listed(self):
        code = reader_code()
        # Element names are compared the same way as words.
        elements = {name.upper() for name in VOCABULARY}
        words = {word for word in found(WORD_COMPARED, code) if word.upper() not in elements}
        self.assertTrue(words, "no word found in the reader: the scan is broken")
        listed = [value.upper() for accepted, _ in VALUES.values() for value in accepted]
        for word in sorted(words):
            with self.subTest(word=word):
                self.assertTrue(any(value.startswith(word) for value in listed),
                                "the reader knows the word %s, which no accepted value in "
                                "VALUES spells: add it to docs/template.xsd and here" % word)
        read = {name for element in VOCABULARY.values() for name in element}
        self.assertLessEqual(set(VALUES), read)

    def test_the_schema_declares_those_names_and_no_others(self):
        namespace = "{http://www.w3.org/2001/XMLSchema}"
        schema = ElementTree.parse(SCHEMA).getroot()
        declared_elements = {e.get("name") for e in schema.iter(namespace + "element")}
        declared_attributes = {a.get("name") for a in schema.iter(namespace + "attribute")}
        self.assertEqual(declared_elements, set(VOCABULARY) | set(DOCUMENT_ELEMENTS))
        self.assertEqual(declared_attributes,
                         {name for element in VOCABULARY.values() for name in element})


class SchemaAccepts(unittest.TestCase):
    """What the reader reads is accepted where it reads it."""

    def setUp(self):
        require_program(self, "xmllint", "the templates against docs/template.xsd")

    def check_all_valid(self, documents):
        for name, (valid, said) in validate(documents).items():
            with self.subTest(case=name):
                self.assertTrue(valid, said)

    def test_every_attribute_on_every_element_that_reads_it(self):
        documents = {"no attributes": skeleton(), "all attributes at once": skeleton(**VOCABULARY)}
        for element, attributes in VOCABULARY.items():
            for name, value in attributes.items():
                documents["%s %s" % (element, name)] = skeleton(**{element: {name: value}})
        self.check_all_valid(documents)

    def test_every_value_listed_on_every_element_that_reads_it(self):
        documents = {}
        for element, attributes in VOCABULARY.items():
            for name in attributes:
                for value in VALUES.get(name, ([], []))[0]:
                    documents["%s %s=%r" % (element, name, value)] = skeleton(
                        **{element: {name: value}})
        self.assertGreater(len(documents), 100)
        self.check_all_valid(documents)

    def test_elements_wherever_the_reader_finds_them(self):
        self.check_all_valid(dict(ACCEPTED_STRUCTURES))


class SchemaRefuses(unittest.TestCase):
    """Mistakes the reader would pass over in silence are errors."""

    def setUp(self):
        require_program(self, "xmllint", "the templates against docs/template.xsd")

    def check_all_refused(self, cases):
        documents = {what: text for what, text, _ in cases}
        results = validate(documents)
        for what, _, named in cases:
            valid, said = results[what]
            with self.subTest(mistake=what):
                self.assertFalse(valid, "accepted")
                self.assertIn(named, said)

    def test_misspelt_or_misplaced_names(self):
        self.check_all_refused(MISTAKES)

    def test_values_the_reader_reads_otherwise_than_meant(self):
        cases = []
        for element, attributes in VOCABULARY.items():
            for name in attributes:
                for value in VALUES.get(name, ([], []))[1]:
                    cases.append(("%s %s=%r" % (element, name, value),
                                  skeleton(**{element: {name: value}}),
                                  "attribute '%s'" % name))
        self.assertGreater(len(cases), 50)
        self.check_all_refused(cases)


if __name__ == "__main__":
    unittest.main()
