"""The programs the tests use to read what the project writes, found or skipped.

A test may skip only because a program it needs is not installed, and says
which. Under CI (CI=true) a missing program fails the test instead, so that
CI never silently stops covering a path: scripts/install-deps.sh installs
every program the tests use.
"""
import os
import pathlib
import re
import shutil
import subprocess
import tempfile
import zipfile

PROJECT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
# The OOXML schema check lives beside the project, not in it.
VALIDATE = os.path.join(os.path.dirname(PROJECT), "shared", "ooxml", "validate")


def require_program(test, name, purpose):
    """The path of program `name`; skips (or under CI fails) `test` when it is missing."""
    found = shutil.which(name)
    if found is None:
        message = "%s is not installed, so %s cannot be checked; scripts/install-deps.sh " \
                  "installs it" % (name, purpose)
        if os.environ.get("CI") == "true":
            test.fail(message)
        test.skipTest(message)
    return found


# A text's <t xml:space="preserve">: every spreadsheet program writes and reads
# it, but the schemas' strict reading does not allow it on <t>.
PRESERVED_TEXT = re.compile(rb'(<t)\s+xml:space="preserve"(\s*>)')


def without_preserved_texts(book, copy):
    """Writes `book` to `copy` with xml:space="preserve" taken off every <t>; returns the count."""
    taken = 0
    with zipfile.ZipFile(book) as source, zipfile.ZipFile(copy, "w", zipfile.ZIP_DEFLATED) as out:
        for entry in source.infolist():
            data = source.read(entry)
            if entry.filename.endswith(".xml"):
                data, count = PRESERVED_TEXT.subn(rb"\1\2", data)
                taken += count
            out.writestr(entry, data)
    return taken


def check_against_schemas(test, book):
    """Fails `test` unless every part of the workbook `book` is valid by the ECMA-376 schemas,
    but for xml:space="preserve" on a text (PRESERVED_TEXT), which is checked apart."""
    if not os.path.exists(VALIDATE):
        test.skipTest("the schema check %s is not beside the project" % VALIDATE)
    require_program(test, "unzip", "the workbook's parts")
    require_program(test, "xmllint", "the workbook's parts")
    with tempfile.TemporaryDirectory(prefix="telm-schemas-") as folder:
        copy = os.path.join(folder, os.path.basename(book))
        without_preserved_texts(book, copy)
        run = subprocess.run([VALIDATE, copy], capture_output=True, text=True, check=False)
    test.assertEqual(run.returncode, 0, run.stdout + run.stderr)


def resave_with_libreoffice(test, book, folder):
    """The path of `book` opened and saved again as .xlsx by headless LibreOffice, in `folder`.

    Each call has a profile of its own, so that tests running at the same time
    never share one LibreOffice instance or its settings.
    """
    soffice = require_program(test, "soffice", "workbooks re-saved by LibreOffice")
    profile = tempfile.mkdtemp(prefix="libreoffice-profile-", dir=folder)
    out = tempfile.mkdtemp(prefix="resaved-", dir=folder)
    run = subprocess.run(
        [soffice, "--headless", "-env:UserInstallation=" + pathlib.Path(profile).as_uri(),
         "--convert-to", "xlsx:Calc MS Excel 2007 XML", "--outdir", out, book],
        capture_output=True, text=True, timeout=600, check=False)
    resaved = os.path.join(out, os.path.basename(book))
    test.assertTrue(os.path.exists(resaved),
                    "LibreOffice did not save %s: %s%s" % (book, run.stdout, run.stderr))
    return resaved
