"""The preview page telm-workbook writes, against the workbook of the same run.

Agreement: the cells of the page (its grids, and the JSON of sheets it draws
when they are opened) equal the cells openpyxl reads from the workbook, for
the job file of the example plant and for each example template on its own.
Browser: the page in headless Chromium (its DOM after the page's script ran).
Watch: telm-workbook watch as a process, following edits of its inputs.
Recorded: the page of a few sheets, notes, lists and reports, byte for byte
as recorded (the page's own style and script left out), alone and beside
its workbook; TELM_RECORD_PAGE=1 records it anew.
"""
import html.parser
import json
import os
import pathlib
import queue
import re
import shutil
import signal
import subprocess
import tempfile
import threading
import time
import unittest

import openpyxl
import bindings_sheet
from test_clients import require_program

PROGRAM = os.environ["TELM_PROGRAM"]
EXAMPLES = os.environ["TELM_EXAMPLES"]
JOB = os.path.join(EXAMPLES, "gas-plant.job.json")
DATA = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "preview")
# The workbook's first sheet, which the page does not draw.
FRONT_PAGE = "About this workbook"
# The longest any run or browser may take before a test gives up on it.
PATIENCE = 120


def letters(column):
    text = ""
    n = column + 1
    while n > 0:
        text = chr(65 + (n - 1) % 26) + text
        n = (n - 1) // 26
    return text


class PageCell:
    def __init__(self, text, value, classes, title, cell_id):
        self.text, self.value, self.classes, self.title, self.id = (
            text, value, classes, title, cell_id)


class Page:
    """A preview page read as a browser reads it: sheets in order, each {A1: PageCell}."""

    def __init__(self):
        self.names = []           # of the sheets, from the index, in order
        self.cells = {}           # sheet number (from 1) -> {reference: PageCell}
        self.shown = []           # the numbers of the sheets shown (after the script ran)
        self.drawn = {}           # sheet number -> whether its grid is in the document
        self.reports = []         # the text of each report
        self.report_links = []    # the links of each report
        self.notes = []
        self.style = ""
        self.elements = {}        # tag -> count
        self.scripts = []         # the type of each script element: "json" or "code"
        self.root = {}            # attributes of <html>

    def role_background(self, cell):
        """The background the page's style gives the role of `cell`; None for none."""
        for name in cell.classes:
            found = re.search(r"td\.%s, [^{]*\{([^}]*)\}" % re.escape(name), self.style)
            if found and "background:" in found.group(1):
                return re.search(r"background:#([0-9A-F]{6})", found.group(1)).group(1)
        return None


class PageReader(html.parser.HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.page = Page()
        self.sheet = None
        self.cell = None
        self.text = None      # collecting the text of an element
        self.script = None    # "json" or "code" while in a script
        self.in_style = False
        self.in_reports = self.in_notes = self.in_nav = False
        self.links = None
        self.drawn_by_script = False  # the sheet being read was drawn from its JSON

    def handle_starttag(self, tag, attrs):
        a = dict(attrs)
        self.page.elements[tag] = self.page.elements.get(tag, 0) + 1
        classes = set((a.get("class") or "").split())
        if tag == "html":
            self.page.root = a
        elif tag == "style":
            self.in_style = True
        elif tag == "script":
            self.script = "json" if a.get("type") == "application/json" else "code"
            self.page.scripts.append(self.script)
            self.text = []
        elif tag == "section" and "sheet" in classes:
            self.sheet = int(a["id"][len("sheet-"):])
            self.page.cells[self.sheet] = {}
            self.page.drawn[self.sheet] = False
            self.drawn_by_script = "data-drawn" in a
            if "shown" in classes:
                self.page.shown.append(self.sheet)
        elif tag == "section" and a.get("id") in ("reports", "notes"):
            self.in_reports = a["id"] == "reports"
            self.in_notes = a["id"] == "notes"
        elif tag == "nav":
            self.in_nav = True
        elif tag == "a" and self.in_nav:
            self.text = []
        elif tag == "a" and self.links is not None:
            self.links.append(a.get("href"))
        elif tag == "li" and (self.in_reports or self.in_notes):
            self.text = []
            self.links = []
        elif tag == "table" and self.sheet is not None:
            self.page.drawn[self.sheet] = True
        elif tag == "td" and "data-ref" in a:
            self.cell = (a["data-ref"], a.get("data-v"), classes, a.get("title", ""), a.get("id"))
            self.text = []

    def handle_endtag(self, tag):
        if tag == "style":
            self.in_style = False
        elif tag == "script":
            if self.script == "json" and self.sheet is not None:
                self.json_cells("".join(self.text))
            self.script = self.text = None
        elif tag == "section":
            self.sheet = None
            self.in_reports = self.in_notes = False
        elif tag == "nav":
            self.in_nav = False
        elif tag == "a" and self.in_nav and self.text is not None:
            self.page.names.append("".join(self.text))
            self.text = None
        elif tag == "li" and self.links is not None:
            (self.page.reports if self.in_reports else self.page.notes).append("".join(self.text))
            if self.in_reports:
                self.page.report_links.append(self.links)
            self.text = self.links = None
        elif tag == "td" and self.cell is not None:
            reference, value, classes, title, cell_id = self.cell
            self.page.cells[self.sheet][reference] = PageCell(
                "".join(self.text), value, classes, title, cell_id)
            self.cell = self.text = None

    def handle_data(self, data):
        if self.in_style:
            self.page.style += data
        if self.text is not None:
            self.text.append(data)

    def json_cells(self, text):
        """A sheet kept as JSON, read as the page's script draws it."""
        sheet = json.loads(text)
        if self.drawn_by_script:
            return  # the grid the script drew is what the page shows
        cells = self.page.cells[self.sheet]
        for row, column, kind, shown, value, moniker, tip, marks in sheet["cells"]:
            reference = letters(column) + str(row + 1)
            title = moniker + "\n" + sheet["tips"][tip] if moniker else ""
            if marks:
                title += ("\n" if title else "") + marks
            classes = set(sheet["classes"][kind].split())
            cells[reference] = PageCell(shown, value, classes, title,
                                        "s%d-%s" % (self.sheet, reference) if marks else None)


def read_page(path):
    reader = PageReader()
    with open(path, encoding="utf-8") as page:
        reader.feed(page.read())
    reader.close()
    return reader.page


def read_dom(text):
    reader = PageReader()
    reader.feed(text)
    reader.close()
    return reader.page


def run_program(test, *arguments, status=0):
    run = subprocess.run([PROGRAM, *arguments], capture_output=True, text=True,
                         timeout=PATIENCE, check=False)
    test.assertEqual(run.returncode, status, run.stdout + run.stderr)
    return run


def browser_dom(test, page, fragment="", *options):
    """The DOM of `page` once Chromium has loaded it and its script has run."""
    chromium = require_program(test, "chromium", "the preview page in a browser")
    with tempfile.TemporaryDirectory(prefix="telm-chromium-") as profile:
        arguments = [chromium, "--headless", "--user-data-dir=" + profile, "--disable-gpu",
                     "--no-first-run", "--no-default-browser-check",
                     "--disable-background-networking", "--disable-component-update",
                     "--disable-sync", "--disable-default-apps", "--disable-extensions",
                     "--disable-breakpad", "--dump-dom", *options]
        if os.geteuid() == 0:
            arguments.append("--no-sandbox")  # Chromium's sandbox refuses to run as root
        run = subprocess.run(arguments + [pathlib.Path(page).as_uri() + fragment],
                             capture_output=True, text=True, timeout=PATIENCE, check=False)
    test.assertEqual(run.returncode, 0, run.stderr[-2000:])
    test.assertIn("</html>", run.stdout, run.stderr[-2000:])
    return read_dom(run.stdout)


def workbook_cells(sheet):
    """{A1: cell} of the cells of an openpyxl sheet that hold a value or have a fill."""
    cells = {}
    for row in sheet.iter_rows():
        for cell in row:
            if cell.value is not None or cell.fill.fill_type == "solid":
                cells[cell.coordinate] = cell
    return cells


def assert_page_matches_workbook(test, page, book_path, only=None):
    """Every cell of the page is the workbook's: same sheets, places, values, looks, bindings.
    `only`: the sheet numbers to compare (the others must still be named alike)."""
    book = openpyxl.load_workbook(book_path)
    visible = [s.title for s in book.worksheets if s.sheet_state == "visible"]
    # The front page is the workbook's own, not a template's: the page's top tells the same.
    test.assertEqual(visible[:1], [FRONT_PAGE])
    visible = visible[1:]
    test.assertEqual(page.names, visible)
    bound = {}
    for binding in bindings_sheet.read(book).cells:
        bound[(binding.sheet, binding.cell)] = binding
    for number, name in enumerate(visible, start=1):
        if only is not None and number not in only:
            continue
        shown = page.cells[number]
        cells = workbook_cells(book[name])
        with_value = {r for r, c in cells.items() if c.value is not None}
        with_text = {r for r, c in shown.items() if c.text != ""}
        test.assertEqual(with_text, with_value, "sheet %s: the cells that show something" % name)
        for reference, cell in cells.items():
            where = "%s!%s" % (name, reference)
            test.assertIn(reference, shown, where)
            mine = shown[reference]
            if isinstance(cell.value, (int, float)):
                test.assertEqual(float(mine.value), float(cell.value), where)
                test.assertIn("n", mine.classes, where)
                unit = re.search(r'"([^"]*)"', cell.number_format or "")
                if unit:
                    test.assertTrue(mine.text.endswith(unit.group(1)), (where, mine.text))
            elif cell.value is not None:
                test.assertEqual(mine.text, cell.value, where)
                test.assertIsNone(mine.value, where)
            if cell.fill.fill_type == "solid":
                test.assertEqual(page.role_background(mine), cell.fill.fgColor.rgb[-6:], where)
            is_input = bool(mine.classes & {"c-specified", "c-adjustable"})
            test.assertEqual(is_input, not cell.protection.locked, where)
            binding = bound.get((name, reference))
            if binding is None:
                test.assertFalse(mine.title.startswith("/"), (where, mine.title))
                continue
            lines = mine.title.split("\n")
            test.assertEqual(lines[0], binding.moniker, where)
            test.assertTrue(lines[1].lower().startswith(binding.state), (where, lines[1]))
            test.assertTrue(lines[2].startswith("Kind: " + binding.kind), (where, lines[2]))
        for reference in shown:
            test.assertIn(reference, cells, "%s!%s is on the page only" % (name, reference))


def job_choices():
    """Each sheet of the example job file as the command-line options that lay it out."""
    with open(JOB, encoding="utf-8") as job:
        sheets = json.load(job)["sheets"]
    runs = []
    for sheet in sheets:
        template = os.path.join(EXAMPLES, sheet["template"])
        if "type" in sheet:
            arguments = ["--template", template, "--type", sheet["type"]]
        elif "match" in sheet:
            arguments = ["--template", template, "--match", sheet["match"]]
        else:
            objects = sheet["objects"]
            arguments = []
            for obj in [objects] if isinstance(objects, str) else objects:
                arguments += ["--template", template, "--object", obj]
        runs.append((sheet["template"], ["--case", os.path.join(EXAMPLES, "gas-plant.case.json")]
                     + arguments))
    return runs


# A template of hostile texts and awkward layouts: markup in every text, sheet
# names the workbook must change, two sheets of one name, tables placed over
# each other (the later write wins), and a moniker that names nothing.
HOSTILE_TEMPLATE = """<Workbook>
  <WorkSheet Name="&lt;/script&gt;&lt;b&gt;x">
    <Message Top="0" Left="0">&lt;/script&gt;&lt;script&gt;alert(1)&lt;/script&gt; &amp;amp; "q" 'a'</Message>
    <Message Top="0" Left="3">_x0041_ &lt;!-- --&gt;</Message>
    <TABLE Title="&lt;img src=x onerror=alert(2)&gt;">
      <DATA>Note</DATA>
      <RAWMONIKER Label="nothing">:NoSuchVariable</RAWMONIKER>
    </TABLE>
    <TABLE Title="Over" Spacing="-3"><DATA>Values</DATA></TABLE>
  </WorkSheet>
  <WorkSheet Name="Twice"><Message Top="1" Left="1">first</Message></WorkSheet>
  <WorkSheet Name="twice"><Message Top="1" Left="1">second</Message></WorkSheet>
</Workbook>
"""
HOSTILE_NOTE = "</script><script>alert(3)</script> & <img src=x onerror=alert(4)> \"'"
LARGE_POINTS = 20100


def write_large_case(folder):
    """A case of one object with LARGE_POINTS temperatures and a hostile note; its path."""
    case = {
        "name": "Large <case> & \"co\"",
        "unitSets": ["SI"], "defaultUnitSet": "SI",
        "quantities": [{"name": "Temperature", "units": {"SI": "K"}}],
        "variables": [{"name": "Values", "type": "Temperature", "dimensions": ["Point"]},
                      {"name": "Note", "type": "Text", "state": "specified"}],
        "types": [{"name": "Profile", "variables": ["Values", "Note"]}],
        "objects": [{"name": "P-1", "type": "Profile", "values": {
            "Values": [250 + i / 8 for i in range(LARGE_POINTS)], "Note": HOSTILE_NOTE}}],
    }
    path = os.path.join(folder, "large.case.json")
    with open(path, "w", encoding="utf-8") as out:
        json.dump(case, out)
    return path


class Folder(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix="telm-preview-test-")

    def tearDown(self):
        shutil.rmtree(self.folder, ignore_errors=True)

    def path(self, name):
        return os.path.join(self.folder, name)

    def write(self, name, text):
        with open(self.path(name), "w", encoding="utf-8") as out:
            out.write(text)
        return self.path(name)

    def preview(self, arguments, stem="page", workbook=True):
        """Runs preview (with the workbook of the same run); returns the page's path."""
        extra = ["--workbook", self.path(stem + ".xlsx")] if workbook else []
        run_program(self, "preview", *arguments, "--output", self.path(stem + ".html"), *extra,
                    "--quiet")
        return self.path(stem + ".html")

    def hostile_run(self):
        """The large case with the hostile template twice, one run; the page's path."""
        case = write_large_case(self.folder)
        template = self.write("hostile.xml", HOSTILE_TEMPLATE)
        return self.preview(["--case", case, "--template", template, "--object", "P-1",
                             "--template", template, "--object", "P-1"])


class Agreement(Folder):
    def test_every_example_shows_what_its_workbook_holds_with_or_without_the_workbook(self):
        runs = [("the job file", ["--job", JOB])] + job_choices()
        for number, (what, arguments) in enumerate(runs):
            with self.subTest(what):
                stem = "run%d" % number
                page = self.preview(arguments, stem)
                assert_page_matches_workbook(self, read_page(page), self.path(stem + ".xlsx"))
                alone = self.preview(arguments, stem + "-alone", workbook=False)
                self.assertFalse(os.path.exists(self.path(stem + "-alone.xlsx")))
                with open(page, "rb") as a, open(alone, "rb") as b:
                    self.assertEqual(a.read(), b.read(), "the page alone differs")

    def test_overwrites_renames_markup_and_reports_agree_with_the_workbook(self):
        page_path = self.hostile_run()
        page = read_page(page_path)
        assert_page_matches_workbook(self, page, self.path("page.xlsx"))
        self.assertEqual(page.scripts.count("code"), 2, "the page's own scripts only")
        self.assertNotIn("img", page.elements)
        self.assertEqual(page.names[:2], ["<_script><b>x", "Twice"])
        first = page.cells[1]
        self.assertEqual(first["A1"].text,
                         "</script><script>alert(1)</script> &amp; \"q\" 'a'")
        self.assertEqual(first["D1"].text, "_x0041_ <!-- -->")
        notes = [c for c in first.values() if c.title.startswith("/P-1:Note\n")]
        self.assertEqual([c.text for c in notes], [HOSTILE_NOTE])
        self.assertIn("c-specified", notes[0].classes)
        # The table placed over the first: reported, and marked at its title on both sheets
        # of the object; the moniker that names nothing, marked at its cell.
        overlap = [i for i, text in enumerate(page.reports) if "is placed over" in text]
        unbound = [i for i, text in enumerate(page.reports) if ":NoSuchVariable" in text]
        self.assertEqual(len(overlap), 1, page.reports)
        self.assertEqual(len(unbound), 1, page.reports)
        self.assertRegex(page.reports[overlap[0]], r"^.*hostile\.xml:\d+: ")
        for report, cell_text in ((overlap[0], "Over"), (unbound[0], "")):
            links = page.report_links[report]
            self.assertEqual(len(links), 2, links)
            for link in links:
                sheet, reference = re.match(r"#s(\d+)-([A-Z]+\d+)$", link).groups()
                cell = page.cells[int(sheet)][reference]
                self.assertIn("marked", cell.classes)
                self.assertEqual(cell.id, link[1:])
                self.assertIn("Report %d: " % (report + 1), cell.title)
                if cell_text:
                    self.assertEqual(cell.text, cell_text)
                else:
                    self.assertTrue(cell.title.startswith("/P-1:NoSuchVariable\n"), cell.title)
        self.assertTrue(any("cells written over by a later one" in n for n in page.notes),
                        page.notes)


class Browser(Folder):
    def test_the_example_page_in_a_browser(self):
        page_path = self.preview(["--job", JOB])
        dom = browser_dom(self, page_path)
        self.assertIn("js", dom.root.get("class", ""))
        self.assertEqual(dom.shown, [1], "the first sheet is the one shown")
        assert_page_matches_workbook(self, dom, self.path("page.xlsx"))
        book = openpyxl.load_workbook(self.path("page.xlsx"))
        temperature = bindings_sheet.by_moniker(book)["/V-100/Feed:Temperature"]
        cell = dom.cells[dom.names.index(temperature.sheet) + 1][temperature.cell]
        self.assertEqual(cell.text, "278.15 K")
        self.assertIn("c-specified", cell.classes)
        self.assertEqual(dom.role_background(cell), "FFF2CC")
        self.assertIn("\nSpecified (the user sets it)\nKind: number, in K", cell.title)
        choices = [c for cells in dom.cells.values() for c in cells.values()
                   if "\nEntries: " in c.title]
        self.assertTrue(choices, "a drop-down's entries are in its title")
        for choice in choices:
            self.assertIn(choice.text, choice.title.split("\nEntries: ")[1].split(" | "))
        self.assertEqual(len(dom.reports), 2, dom.reports)
        self.assertTrue(dom.reports[0].startswith(
            os.path.join(EXAMPLES, "templates", "placement-and-sections.xml") + ":93: "),
            dom.reports[0])
        self.assertIn("did you mean `StageTemperature`?", dom.reports[0])

    def test_a_large_sheet_is_drawn_when_it_is_opened(self):
        page_path = self.hostile_run()
        static = read_page(page_path)
        large = [n for n, cells in static.cells.items() if len(cells) > LARGE_POINTS]
        self.assertEqual(static.scripts, ["code"] + ["json"] * len(large) + ["code"])
        self.assertEqual(len(large), 2, "the hostile sheet, once for each --template")
        small = static.names.index("Twice") + 1
        loaded = browser_dom(self, page_path, "#sheet-%d" % small)
        self.assertEqual(loaded.shown, [small])
        self.assertEqual([n for n in large if loaded.drawn[n]], [])
        opened = browser_dom(self, page_path, "#sheet-%d" % large[0])
        self.assertEqual(opened.shown, [large[0]])
        self.assertTrue(opened.drawn[large[0]])
        self.assertFalse(opened.drawn[large[1]])
        self.assertEqual(opened.scripts.count("code"), 2)
        self.assertNotIn("img", opened.elements)
        assert_page_matches_workbook(self, opened, self.path("page.xlsx"), only={large[0]})

    def test_an_updated_page_reloads_itself_and_keeps_its_sheet_and_place(self):
        watching = Watching(self, ["--job", JOB, "--output", self.path("page.html")])
        watching.wait_for_line("updated ")
        watching.interrupt()
        page = read_page(self.path("page.html"))
        own = int(page.root["data-stamp"])
        # The sheet of the most rows, so that there is room to scroll whatever the window.
        rows = {n: len({re.sub(r"^[A-Z]+", "", r) for r in cells}) for n, cells in page.cells.items()}
        tallest = max(rows, key=rows.get)
        # Read the first time, the stamp says the page is out of date (and scrolls it a
        # little); read again after the reload, it says it is not, and marks the page.
        self.write(page.root["data-stamp-file"], """
            if (window.name !== 'reloaded') {
              window.name = 'reloaded';
              window.scrollTo(0, 60);
              window.telmStamp = %d;
            } else {
              window.telmStamp = %d;
              document.documentElement.setAttribute('data-after-reload', String(window.scrollY));
            }""" % (own + 1, own))
        dom = browser_dom(self, self.path("page.html"), "#sheet-%d" % tallest,
                          "--window-size=800,300", "--virtual-time-budget=10000")
        self.assertEqual(dom.root.get("data-after-reload"), "60")
        self.assertEqual(dom.shown, [tallest])


def without_assets(page):
    """The page with its own style sheet and script (the same on every page) left out: what
    the sheets make of it stays, the role rules of its style included."""
    style = page.index(b"<style>") + len(b"<style>")
    rules = page.find(b"table.grid td.c-", style)
    script = page.rindex(b"<script>") + len(b"<script>")
    return (page[:style] + b"[the page's style]\n" + page[rules if rules >= 0 else page.index(b"</style>"):script]
            + b"[the page's script]" + page[page.index(b"</script>", script):])


class Recorded(Folder):
    RECORDING = os.path.join(DATA, "several-sheets.html")

    def test_a_page_of_several_sheets_notes_and_lists_is_the_one_recorded(self):
        # Run where the template is, so that the reports name it as the recording does.
        template = "several-sheets.xml"
        arguments = ["--case", os.path.join(EXAMPLES, "gas-plant.case.json")]
        for obj in ("V-100", "E-100"):
            arguments += ["--template", template, "--object", obj]
        for alone in (True, False):
            with self.subTest("alone" if alone else "beside its workbook"):
                extra = [] if alone else ["--workbook", self.path("page.xlsx")]
                run = subprocess.run([PROGRAM, "preview", *arguments, "--output",
                                      self.path("page.html"), *extra, "--quiet"], cwd=DATA,
                                     capture_output=True, text=True, timeout=PATIENCE,
                                     check=False)
                self.assertEqual(run.returncode, 0, run.stderr)
                with open(self.path("page.html"), "rb") as page:
                    written = without_assets(page.read())
                if os.environ.get("TELM_RECORD_PAGE") == "1":
                    with open(self.RECORDING, "wb") as out:
                        out.write(written)
                with open(self.RECORDING, "rb") as recorded:
                    self.maxDiff = None
                    self.assertEqual(written.decode("utf-8"), recorded.read().decode("utf-8"),
                                     "the page differs from the one recorded; if it is meant "
                                     "to, record it anew with TELM_RECORD_PAGE=1")
                self.assertEqual(sorted(os.listdir(self.folder)),
                                 ["page.html"] if alone else ["page.html", "page.xlsx"],
                                 "nothing else is left beside the page")


class Watching:
    """telm-workbook watch as a process: its output read line by line as it comes."""

    def __init__(self, test, arguments, folder=None):
        self.test = test
        self.process = subprocess.Popen([PROGRAM, "watch", "--quiet", *arguments], cwd=folder,
                                        stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        self.lines = queue.Queue()
        self.seen = []
        for stream, name in ((self.process.stdout, "out"), (self.process.stderr, "err")):
            threading.Thread(target=self.read, args=(stream, name), daemon=True).start()
        test.addCleanup(self.stop)

    def read(self, stream, name):
        for line in stream:
            self.lines.put((name, line.rstrip("\n")))

    def wait_for_line(self, part, stream="out"):
        """The next line of `stream` that holds `part`; fails after PATIENCE seconds."""
        due = time.monotonic() + PATIENCE
        while True:
            try:
                name, line = self.lines.get(timeout=max(0.0, due - time.monotonic()))
            except queue.Empty:
                self.test.fail("watch never said %r; it said:\n%s" % (part, "\n".join(self.seen)))
            self.seen.append(name + ": " + line)
            if name == stream and part in line:
                return line

    def interrupt(self):
        self.process.send_signal(signal.SIGINT)
        return self.process.wait(timeout=PATIENCE)

    def stop(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()
        self.process.stdout.close()
        self.process.stderr.close()


def wait_until(test, condition, what):
    """Waits for `condition` to hold, looking often; fails after PATIENCE seconds."""
    due = time.monotonic() + PATIENCE
    while not condition():
        if time.monotonic() > due:
            test.fail("waited in vain for " + what)
        time.sleep(0.01)


def replace_file(path, text):
    """Saves `text` as an editor does: a new file renamed over the old."""
    with open(path + ".new", "w", encoding="utf-8") as out:
        out.write(text)
    os.replace(path + ".new", path)


class Watch(Folder):
    def test_watch_follows_edits_keeps_the_last_good_page_and_ends_with_ctrl_c(self):
        os.mkdir(self.path("templates"))
        shutil.copy(os.path.join(EXAMPLES, "gas-plant.case.json"), self.folder)
        for name in ("layouts.xml", "labels.xml"):
            shutil.copy(os.path.join(EXAMPLES, "templates", name), self.path("templates"))
        job = {"case": "gas-plant.case.json",
               "sheets": [{"template": "templates/layouts.xml", "objects": "Inlet-Gas"}]}
        self.write("plant.job.json", json.dumps(job))
        page = self.path("templates/page.html")  # beside a template: its own writes are no edit
        watching = Watching(self, ["--job", "plant.job.json", "--output", page],
                            folder=self.folder)
        watching.wait_for_line("updated ")
        first = read_page(page)
        # The page names its stamp file: beside it, under a name nobody else could foresee.
        self.assertRegex(first.root["data-stamp-file"], r"^page\.html\.stamp-[0-9a-f]{32}\.js$")
        stamp = os.path.join(os.path.dirname(page), first.root["data-stamp-file"])
        self.assertTrue(os.path.exists(stamp))
        self.assertEqual(first.names[:1], ["By position"])

        def stamp_text():
            with open(stamp, encoding="utf-8") as text:
                return text.read()

        def changed_from(before):
            return lambda: os.path.exists(stamp) and stamp_text() != before

        # An edited template, saved by rename: the page and its stamp follow.
        before = stamp_text()
        layouts = self.path("templates/layouts.xml")
        with open(layouts, encoding="utf-8") as text:
            good = text.read().replace('Name="By position"', 'Name="Placed &lt;by&gt; hand"')
        replace_file(layouts, good)
        wait_until(self, changed_from(before), "the stamp after the template changed")
        self.assertEqual(read_page(page).names[0], "Placed <by> hand")
        self.assertRegex(stamp_text(), r"^window\.telmStamp = \d+;\n$")
        self.assertGreater(int(re.search(r"\d+", stamp_text()).group()),
                           int(re.search(r"\d+", before).group()))
        self.assertEqual(read_page(page).root["data-stamp"], re.search(r"\d+", stamp_text()).group())

        # A sheet added to the job file: its template is read, and watched from then on.
        before = stamp_text()
        job["sheets"].append({"template": "templates/labels.xml", "type": "Heater"})
        replace_file(self.path("plant.job.json"), json.dumps(job))
        wait_until(self, changed_from(before), "the stamp after the job file changed")
        self.assertIn("Labels", read_page(page).names)

        # A template broken mid-edit: the error shows, the last good page stays.
        with open(page, "rb") as text:
            good_page = text.read()
        before = stamp_text()
        labels = self.path("templates/labels.xml")
        with open(labels, encoding="utf-8") as text:
            replace_file(labels, text.read().replace("</Workbook>", "<Workbook>"))
        error = watching.wait_for_line("error:", stream="err")
        self.assertIn("labels.xml", error)
        watching.wait_for_line("was not updated: the last good page stays", stream="err")
        with open(page, "rb") as text:
            self.assertEqual(text.read(), good_page)
        self.assertEqual(stamp_text(), before)

        self.assertEqual(watching.interrupt(), 0)
        watching.wait_for_line("stopped watching", stream="err")
        self.assertFalse(os.path.exists(stamp), "the stamp file goes with the watch")
        updates = [line for line in watching.seen if line.startswith("out: updated ")]
        self.assertEqual(len(updates), 3, "one run for each edit, none for its own writes:\n"
                         + "\n".join(watching.seen))
        leftovers = [name for folder, _, names in os.walk(self.folder) for name in names
                     if ".telm-partial-" in name]
        self.assertEqual(leftovers, [])


if __name__ == "__main__":
    unittest.main()
