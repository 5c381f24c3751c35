"""The benchmark's whole-process mode, run at a tiny size: it prints its
table, and each anchor writes the same visible cells as the generated
workbook (same sheets, numbers as numbers, texts as texts) and bindings in
the bindings form that name the same cells; the floor copies our bindings
sheet cell for cell. The targets' mode prints a verdict for every target
that agrees with its ratio and bound, and its exit status with them; with a
build before, each target's ratio for that build and after/before beside."""
import os
import re
import subprocess
import tempfile
import unittest

import openpyxl

import anchor_cells

ANCHORS = ("openpyxl", "xlsxwriter", "libxlsxwriter")
ANCHOR_ROWS = ("openpyxl write-only", "XlsxWriter constant-memory", "libxlsxwriter")
FLOOR_ROW = "the floor: libxlsxwriter, our bindings"
TARGET_ROWS = 10


class TinyRun:
    """One run of the benchmark for all the tests, its files kept."""

    folder = None
    result = None

    @classmethod
    def get(cls):
        if cls.result is None:
            cls.folder = tempfile.TemporaryDirectory(prefix="telm-bench-test-")
            cls.result = subprocess.run(
                [os.environ["TELM_BENCHMARK"], "--cells", "300", "--runs", "1", "--no-phases",
                 "--keep", cls.folder.name],
                capture_output=True, text=True, timeout=600, check=False)
        return cls.result

    @classmethod
    def size_folder(cls):
        cls.get()
        (size,) = os.listdir(cls.folder.name)
        return os.path.join(cls.folder.name, size)


def visible_sheets(path):
    """Each visible sheet's name and its cells by (row, column), as openpyxl reads them."""
    workbook = openpyxl.load_workbook(path, read_only=True)
    sheets = []
    for sheet in workbook.worksheets:
        if sheet.sheet_state == "visible":
            cells = {(cell.row, cell.column): cell.value
                     for row in sheet.iter_rows() for cell in row
                     if getattr(cell, "value", None) is not None}
            sheets.append((sheet.title, cells))
    return sheets


def bindings_rows(path):
    workbook = openpyxl.load_workbook(path, read_only=True)
    if anchor_cells.BINDINGS_SHEET not in workbook.sheetnames:
        return None, None
    sheet = workbook[anchor_cells.BINDINGS_SHEET]
    return sheet.sheet_state, [row for row in sheet.iter_rows(values_only=True)]


def bound_cells(rows):
    """(sheet name, cell) of every binding, from a bindings sheet in either form."""
    if rows[0][0] == "Sheet":  # a row per binding: sheet, cell, moniker, modify state
        return [(row[0], row[1]) for row in rows[1:]]
    text = "".join(row[0] for row in rows[1:])
    sheets, cells = {}, []
    for line in text.splitlines():
        fields = [anchor_cells.unescaped(field) for field in line.split(anchor_cells.SEPARATOR)]
        if fields[0] == "sheet":
            sheets[fields[1]] = fields[2]
        elif fields[0] == "cell":
            cells.append((sheets[fields[1]], fields[2]))
    return cells


class WholeProcessTable(unittest.TestCase):
    def test_prints_a_row_for_ours_and_every_anchor(self):
        result = TinyRun.get()
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertRegex(result.stdout, r"Whole process: [\d,]+ bound cells, [\d,]+ cells in "
                                        r"[\d,]+ visible sheets; 1 round by turns on \d+ cores")
        figures = r"\s+[\d.]+\s+[\d.]+\s+[\d.]+\s+[\d.]+\s+\d+"
        self.assertRegex(result.stdout, r"telm-workbook generate --job" + figures + r"\n")
        for anchor in ANCHOR_ROWS:
            for variant in ("visible cells", "with bindings"):
                with self.subTest(anchor=anchor, variant=variant):
                    self.assertRegex(result.stdout, re.escape(anchor + ", " + variant) + figures +
                                     r"\s+x[\d.]+\s+x[\d.]+\n")
        self.assertRegex(result.stdout,
                         re.escape(FLOOR_ROW) + figures + r"\s+x[\d.]+\s+x[\d.]+\n")
        self.assertIn("it leaves out the formats, drop-downs", result.stdout)
        self.assertNotIn("could not run", result.stdout)
        # A run of sizes of its own choosing judges no targets.
        self.assertNotIn("Targets at", result.stdout)


class AnchorWorkbooks(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.folder = TinyRun.size_folder()
        # The workbook the anchors were handed the cells of.
        cls.ours = visible_sheets(os.path.join(cls.folder, "ours.xlsx"))
        _, rows = bindings_rows(os.path.join(cls.folder, "ours.xlsx"))
        cls.our_bound_cells = bound_cells(rows)

    def anchor_path(self, anchor, bindings):
        return os.path.join(self.folder, anchor + ("-bindings" if bindings else "") + ".xlsx")

    def test_every_anchor_writes_our_visible_cells(self):
        self.assertGreater(sum(len(cells) for _, cells in self.ours), 1000)
        for anchor in ANCHORS:
            for bindings in (False, True):
                with self.subTest(anchor=anchor, bindings=bindings):
                    theirs = visible_sheets(self.anchor_path(anchor, bindings))
                    self.assertEqual([name for name, _ in theirs], [name for name, _ in self.ours])
                    for (name, ours), (_, cells) in zip(self.ours, theirs):
                        self.assertEqual(cells, ours, name)
                        kinds = {at: type(value) for at, value in cells.items()}
                        self.assertEqual(kinds, {at: type(value) for at, value in ours.items()}, name)

    def test_the_bindings_sheet_is_hidden_and_names_our_bound_cells(self):
        for anchor in ANCHORS:
            with self.subTest(anchor=anchor):
                self.assertEqual(bindings_rows(self.anchor_path(anchor, False)), (None, None))
                state, rows = bindings_rows(self.anchor_path(anchor, True))
                self.assertEqual(state, "hidden")
                self.assertTrue(rows[1][0].startswith("telm-bindings|2\n"), rows[1][0][:40])
                self.assertEqual(bound_cells(rows), self.our_bound_cells)

    def test_the_floor_writes_our_visible_cells_and_our_very_bindings_sheet(self):
        floor = os.path.join(self.folder, "floor.xlsx")
        theirs = visible_sheets(floor)
        self.assertEqual([name for name, _ in theirs], [name for name, _ in self.ours])
        for (name, ours), (_, cells) in zip(self.ours, theirs):
            self.assertEqual(cells, ours, name)
        state, rows = bindings_rows(floor)
        self.assertEqual(state, "hidden")
        self.assertEqual(rows, bindings_rows(os.path.join(self.folder, "ours.xlsx"))[1])

    def test_the_python_and_the_cpp_bindings_texts_are_the_same(self):
        texts = {anchor: bindings_rows(self.anchor_path(anchor, True))[1] for anchor in ANCHORS}
        self.assertEqual(texts["openpyxl"], texts["libxlsxwriter"])
        self.assertEqual(texts["xlsxwriter"], texts["libxlsxwriter"])


def run_targets(*options):
    return subprocess.run([os.environ["TELM_BENCHMARK"], "--targets", "--cells", "1000",
                           "--runs", "1", *options],
                          capture_output=True, text=True, timeout=600, check=False)


def verdict_rows(output):
    """(target, ratio or None, bound sign, bound, verdict, rest) of each row of the table."""
    rows = re.findall(r"^  (\S.*?)\s+(-|\d+\.\d+)\s+(<=?) (\d+\.\d+)\s+"
                      r"(PASS|FAIL|NOT RUN|NO FIGURE)\b(.*)$", output, re.MULTILINE)
    return [(target, None if ratio == "-" else float(ratio), sign, float(bound), verdict,
             rest.strip()) for target, ratio, sign, bound, verdict, rest in rows]


class VerdictTable:
    """Nothing here is timed: the verdicts are checked against their own ratios."""

    def check_table(self, result):
        self.assertRegex(result.stdout, r"Targets at [\d,]+ bound cells.*: 1 round by turns on "
                                        r"\d+ cores, load average \S+ at the start and \S+ at "
                                        r"the end\n")
        self.assertIn("it leaves out the formats", result.stdout)
        rows = verdict_rows(result.stdout)
        self.assertEqual(len(rows), TARGET_ROWS, result.stdout)
        for target, ratio, sign, bound, verdict, _ in rows:
            with self.subTest(target=target):
                if ratio is None:
                    self.assertIn(verdict, ("NOT RUN", "NO FIGURE"))
                elif ratio != bound:  # the printed ratio is rounded
                    within = ratio < bound if sign == "<" else ratio <= bound
                    self.assertEqual(verdict, "PASS" if within else "FAIL")
        failed = any(verdict in ("FAIL", "NO FIGURE") for _, _, _, _, verdict, _ in rows)
        self.assertEqual(result.returncode, 1 if failed else 0, result.stderr)
        return rows


class TargetVerdicts(VerdictTable, unittest.TestCase):
    def test_every_target_is_measured_with_the_other_sizes(self):
        result = run_targets("--with-3m")
        rows = self.check_table(result)
        self.assertRegex(result.stdout,
                         r"Targets at [\d,]+ bound cells \(and [\d,]+ and [\d,]+\)")
        for target, ratio, _, _, verdict, _ in rows:
            with self.subTest(target=target):
                self.assertIsNotNone(ratio, verdict)
        self.assertEqual([sign for _, _, sign, _, _, _ in rows].count("<"), 1,
                         "generate must be faster than the floor, not merely as fast")

    def test_the_larger_size_targets_wait_for_with_3m(self):
        result = run_targets()
        rows = self.check_table(result)
        not_run = [target for target, _, _, _, verdict, rest in rows
                   if verdict == "NOT RUN" and rest == "run with --with-3m"]
        self.assertEqual(len(not_run), 2, result.stdout)
        self.assertNotIn("NO FIGURE", result.stdout)

    def test_options_the_targets_do_not_take_are_refused(self):
        result = run_targets("--no-anchors")
        self.assertEqual(result.returncode, 2)
        self.assertIn("--targets takes only", result.stderr)


def before_rows(output):
    """(target, ratio, verdict, before, after/before, rest) of each row of a table with a build
    before; None for a "-"."""
    number = r"(-|\d+\.\d+)"
    rows = re.findall(r"^  (\S.*?)\s+" + number + r"\s+<=? \d+\.\d+\s+"
                      r"(PASS|FAIL|NOT RUN|NO FIGURE)\s+" + number + r"\s+" + number + r"(.*)$",
                      output, re.MULTILINE)
    value = lambda text: None if text == "-" else float(text)
    return [(target, value(ratio), verdict, value(before), value(after), rest.strip())
            for target, ratio, verdict, before, after, rest in rows]


class TargetsBeside(VerdictTable, unittest.TestCase):
    """--before, with this very build as the build before: nothing here is timed."""

    @classmethod
    def setUpClass(cls):
        cls.build = os.path.dirname(os.path.dirname(os.environ["TELM_BENCHMARK"]))
        cls.folder = tempfile.TemporaryDirectory(prefix="telm-bench-before-")
        cls.result = run_targets("--before", cls.build, "--keep", cls.folder.name)

    @classmethod
    def tearDownClass(cls):
        cls.folder.cleanup()

    def test_every_target_has_the_before_columns_and_they_agree(self):
        self.assertIn("after/before", self.result.stdout)
        self.check_table(self.result)
        rows = before_rows(self.result.stdout)
        self.assertEqual(len(rows), TARGET_ROWS, self.result.stdout)
        for target, ratio, verdict, before, after, rest in rows:
            with self.subTest(target=target):
                if verdict == "NOT RUN":
                    self.assertEqual((before, after, rest), (None, None, "run with --with-3m"))
                    continue
                self.assertIsNotNone(before)
                self.assertIsNotNone(after)
                self.assertIn("; before ", rest)
                # One round: after/before is the ratio over the build before's, each
                # printed to two decimals.
                self.assertLessEqual(abs(ratio - before * after), 0.005 * (1 + before + after),
                                     (ratio, before, after))
        self.assertIn("before: the same targets for " +
                      os.path.join(os.path.abspath(self.build), "bin", "telm-workbook"),
                      self.result.stdout)

    def test_both_builds_apply_the_same_edited_workbook(self):
        (size,) = os.listdir(os.path.join(self.folder.name, "targets"))
        folder = os.path.join(self.folder.name, "targets", size)
        with open(os.path.join(folder, "applied.case.json"), "rb") as ours, \
                open(os.path.join(folder, "applied-before.case.json"), "rb") as before:
            self.assertEqual(ours.read(), before.read())

    def test_a_folder_without_the_program_is_refused(self):
        with tempfile.TemporaryDirectory() as empty:
            cases = [(os.path.join(empty, "missing"), "there is no such folder"),
                     (empty, "it holds no program bin/telm-workbook")]
            for folder, problem in cases:
                with self.subTest(folder=folder):
                    result = run_targets("--before", folder)
                    self.assertEqual(result.returncode, 2)
                    self.assertIn("--before " + folder + ": " + problem, result.stderr)
                    self.assertEqual(result.stdout, "")

    def test_only_the_targets_take_it(self):
        result = subprocess.run([os.environ["TELM_BENCHMARK"], "--cells", "300", "--before",
                                 self.build], capture_output=True, text=True, timeout=60,
                                check=False)
        self.assertEqual(result.returncode, 2)
        self.assertIn("--before compares the targets of two builds", result.stderr)


class BindingsText(unittest.TestCase):
    """The Python anchors' copy of the bindings form's writer."""

    def test_fields_are_escaped_and_read_back(self):
        cases = [
            ("plain", "plain"),
            ("back\\slash", "back\\\\slash"),
            ("tab\there", "tab\\there"),
            ("two\nlines\r", "two\\nlines\\r"),
            ("bell\x07 and delete\x7f", "bell\\x07 and delete\\x7F"),
            ("\u00e9t\u00e9 \U0001F600", "\u00e9t\u00e9 \U0001F600"),
            ("a|b", "a\\x7Cb"),
        ]
        for field, written in cases:
            with self.subTest(field=field):
                text = anchor_cells.BindingsText("case", "SI")
                text.add_sheet(field)
                self.assertTrue(text.texts[0].endswith("sheet|1|" + written + "\n"))
                self.assertEqual(anchor_cells.unescaped(written), field)

    def test_lines_fill_a_cell_and_only_a_longer_one_is_split(self):
        text = anchor_cells.BindingsText("case", "SI")
        details = text.details_number(("number", "specified", "Temperature", "K", "input"))
        self.assertEqual(details, text.details_number(("number", "specified", "Temperature", "K",
                                                       "input")))
        for i in range(2000):
            text.add_cell("1", "B%d" % (i + 2), details, "/S-%d:Temperature" % i, "300.15", "300.15")
        self.assertGreater(len(text.texts), 1)
        for cell in text.texts:
            self.assertLessEqual(len(cell), anchor_cells.CELL_UNITS)
            self.assertTrue(cell.endswith("\n"))
        # A character beyond U+FFFF counts twice: a line of them is cut at 16000.
        text.add_sheet("\U0001F600" * 20000)
        self.assertEqual(text.texts[-2].count("\U0001F600") + text.texts[-1].count("\U0001F600"),
                         20000)
        self.assertLessEqual(2 * text.texts[-2].count("\U0001F600"), anchor_cells.CELL_UNITS)


if __name__ == "__main__":
    unittest.main()
