"""LibreOffice Calc, headless, driven through its own API (python3-uno) the way
an engineer edits a workbook: lift a sheet's protection, insert or delete
rows and columns, sort, cut and paste, rename a sheet, type into cells, save
in another format.

One CalcSession is one soffice process with a private profile, connected by a
named pipe. Starting it takes seconds, so a test class shares one
(CalcSession.for_test_class in setUpClass). Every call into soffice has a
deadline: a soffice that hangs is killed, the call fails with what it was
doing, and no soffice outlives its session.

Typing goes through the dispatcher's .uno:EnterString, which is what Calc does
when a user types into the selected cell and presses Enter (the view's
EnterData): the text is read as Calc reads typing (a number, a date or a
text, in the profile's locale), and a locked cell of a protected sheet refuses
it. XCell.setFormula would set the cell from the document's side, past the
view's protection check, which a user cannot do.
"""
import atexit
import glob
import os
import pathlib
import shutil
import signal
import subprocess
import tempfile
import threading
import time
import unittest
import uuid

from test_clients import require_program

try:
    import uno
    from com.sun.star.beans import PropertyValue
    from com.sun.star.table import CellAddress, TableSortField
    UNO_MISSING = None
except ImportError as error:
    UNO_MISSING = "python3-uno cannot be imported (%s)" % error

# The filters of Calc's Save As, by the file ending a user picks.
SAVE_FILTERS = {
    ".xlsx": "Calc Office Open XML",
    ".xlsm": "Calc MS Excel 2007 VBA XML",
    ".xls": "MS Excel 97",
    ".ods": "calc8",
}
# Excel 2007-365, the .xlsx flavour Calc's Save As offers first.
EXCEL_2007_XLSX = "Calc MS Excel 2007 XML"

START_SECONDS = 60
CALL_SECONDS = 120
QUIT_SECONDS = 30


class CalcError(Exception):
    """Calc could not be started or did not do what it was asked."""


def _properties(**values):
    found = []
    for name, value in values.items():
        entry = PropertyValue()
        entry.Name = name
        entry.Value = value
        found.append(entry)
    return tuple(found)


def _described(error):
    """The type and message of a UNO exception (its text alone is only a source line)."""
    message = getattr(error, "Message", None)
    if message is None:
        return "%s: %s" % (type(error).__name__, error)
    return "%s: %s" % (getattr(error, "typeName", type(error).__name__), message.strip())


def _unavailable(message):
    """Skips the caller's test class with `message`, or fails it under CI (CI=true), where
    every program the tests use is installed (scripts/install-deps.sh)."""
    if os.environ.get("CI") == "true":
        raise AssertionError(message)
    raise unittest.SkipTest(message)


class CalcSession:
    """One headless soffice, and the documents opened in it."""

    def __init__(self, soffice):
        self.soffice = soffice
        self._start_afresh()

    def _start_afresh(self):
        self.folder = tempfile.mkdtemp(prefix="telm-calc-")
        self.profile = os.path.join(self.folder, "profile")
        self.log_path = os.path.join(self.folder, "soffice.log")
        self.pipe = "telm-calc-%d-%s" % (os.getpid(), uuid.uuid4().hex[:12])
        self.process = None
        self.desktop = None
        self.context = None
        self.timed_out = None
        self._start(self.soffice)

    def ended_within(self, seconds):
        """Whether soffice has ended, or ends within `seconds` (its launcher outlives a crash
        of the office process by a moment)."""
        try:
            self.process.wait(seconds)
            return True
        except subprocess.TimeoutExpired:
            return False

    def restart(self):
        """Ends what is left of soffice and starts a new one, for the calls that follow."""
        self.close()
        self._start_afresh()

    @classmethod
    def for_test_class(cls, test_class):
        """A started session for `test_class`, closed by its class cleanup; skips the class
        (fails it under CI) when Calc cannot be started."""
        # A test case of no test, for require_program's skip or failure of the whole class.
        soffice = require_program(unittest.TestCase(), "soffice", "edits made in LibreOffice Calc")
        if UNO_MISSING:
            _unavailable("%s, so edits made in LibreOffice Calc cannot be checked; "
                         "scripts/install-deps.sh installs python3-uno" % UNO_MISSING)
        try:
            session = cls(soffice)
        except CalcError as error:
            _unavailable("LibreOffice Calc could not be started, so edits made in it cannot be "
                         "checked: %s" % error)
        test_class.addClassCleanup(session.close)
        return session

    def _start(self, soffice):
        # The numbers the tests type are spelt in English, whatever the machine's locale.
        environment = dict(os.environ, LC_ALL="C.UTF-8", LANGUAGE="en_US")
        # Also when the test process ends without its cleanups (an error in unittest itself).
        atexit.register(self._kill_if_running)
        with open(self.log_path, "wb") as log:
            # A session of its own, so that the soffice.bin that oosplash starts is in the
            # process group ended on close.
            self.process = subprocess.Popen(
                [soffice, "--headless", "--invisible", "--norestore", "--nologo", "--nodefault",
                 "-env:UserInstallation=" + pathlib.Path(self.profile).as_uri(),
                 "--accept=pipe,name=%s;urp;StarOffice.ComponentContext" % self.pipe],
                stdin=subprocess.DEVNULL, stdout=log, stderr=subprocess.STDOUT,
                env=environment, start_new_session=True)
        try:
            self._connect()
        except BaseException:
            self.close()
            raise

    def _connect(self):
        local = uno.getComponentContext()
        resolver = local.ServiceManager.createInstanceWithContext(
            "com.sun.star.bridge.UnoUrlResolver", local)
        url = "uno:pipe,name=%s;urp;StarOffice.ComponentContext" % self.pipe
        deadline = time.monotonic() + START_SECONDS
        while True:
            if self.process.poll() is not None:
                raise CalcError("soffice ended at its start with status %d: %s"
                                % (self.process.returncode, self._log_text()))
            try:
                self.context = resolver.resolve(url)
                break
            except Exception as error:  # NoConnectException, while soffice starts
                if time.monotonic() > deadline:
                    raise CalcError("soffice did not accept a connection within %d s (%s): %s"
                                    % (START_SECONDS, error, self._log_text())) from error
                time.sleep(0.1)
        self.desktop = self.context.ServiceManager.createInstanceWithContext(
            "com.sun.star.frame.Desktop", self.context)

    def _log_text(self):
        try:
            with open(self.log_path, encoding="utf-8", errors="replace") as log:
                return log.read().strip()[-2000:] or "(it printed nothing)"
        except OSError:
            return "(its output could not be read)"

    def call(self, doing, function, *arguments):
        """function(*arguments), or CalcError saying `doing` when soffice fails or takes longer
        than CALL_SECONDS (it is then killed: a hung soffice would hang the test)."""
        if self.process is None or self.process.poll() is not None:
            raise CalcError("soffice is not running, so it cannot go on %s" % doing)
        watchdog = threading.Timer(CALL_SECONDS, self._kill_after_timeout, (doing,))
        watchdog.daemon = True
        watchdog.start()
        failure = None
        try:
            result = function(*arguments)
        except Exception as error:
            failure = _described(error)
        finally:
            watchdog.cancel()
        # Raised here, outside the handler, so that the UNO exception is not its context:
        # unittest cannot attach a traceback to a UNO exception, and fails on it.
        if self.timed_out:
            raise CalcError("soffice took over %d s %s, and was stopped" % (CALL_SECONDS, doing))
        if failure is not None:
            raise CalcError("Calc failed %s: %s" % (doing, failure))
        return result

    def _kill_after_timeout(self, doing):
        self.timed_out = doing
        self._kill()

    def _kill_if_running(self):
        if self.process is not None and self.process.poll() is None:
            self._kill()

    def _kill(self):
        # Only while the process is not yet waited for, so that its group cannot be another's.
        try:
            os.killpg(self.process.pid, signal.SIGKILL)
        except (ProcessLookupError, PermissionError):
            pass

    def open(self, path):
        """The CalcDocument of the file `path`, opened as a user opens it (hidden: no window)."""
        component = self.call("opening %s" % path, self.desktop.loadComponentFromURL,
                              pathlib.Path(os.path.abspath(path)).as_uri(), "_blank", 0,
                              _properties(Hidden=True))
        if component is None:
            raise CalcError("Calc could not open %s" % path)
        return CalcDocument(self, component, path)

    def convert(self, source, target, filter_name=None):
        """Opens `source` and saves it as `target`, in the format of its ending; returns
        `target`."""
        document = self.open(source)
        try:
            document.save_as(target, filter_name)
        finally:
            document.close()
        return target

    def close(self):
        """Ends soffice (asked first, then killed) and removes its profile; safe to call
        again."""
        if self.process is not None and self.process.poll() is None:
            if self.desktop is not None and not self.timed_out:
                try:
                    self.desktop.terminate()
                except Exception:  # the bridge goes away as soffice quits
                    pass
            try:
                self.process.wait(QUIT_SECONDS)
            except subprocess.TimeoutExpired:
                self._kill()
                self.process.wait(QUIT_SECONDS)
        elif self.process is not None:
            self.process.wait(QUIT_SECONDS)  # killed by the watchdog, or ended at its start
        atexit.unregister(self._kill_if_running)
        self.desktop = None
        self.context = None
        shutil.rmtree(self.folder, ignore_errors=True)
        # soffice leaves the socket of its pipe behind, in /tmp (or /var/tmp).
        for folder in ("/tmp", "/var/tmp"):
            for socket in glob.glob(os.path.join(folder, "OSL_PIPE_*_" + self.pipe)):
                os.remove(socket)


class CalcDocument:
    """A workbook open in Calc. Cells are named as in a sheet ("E5"), rows and columns
    counted from 0 as Calc's API counts them."""

    def __init__(self, session, component, path):
        self.session = session
        self.component = component
        self.path = path

    def __enter__(self):
        return self

    def __exit__(self, *_):
        self.close()

    def sheet(self, name):
        return self.session.call("finding the sheet '%s' in %s" % (name, self.path),
                                 self.component.Sheets.getByName, name)

    def sheet_names(self):
        return list(self.component.Sheets.ElementNames)

    def unprotect_sheet(self, name):
        """Lifts the protection of sheet `name` (Tools, Protect Sheet, without a password)."""
        sheet = self.sheet(name)
        self.session.call("lifting the protection of the sheet '%s'" % name, sheet.unprotect,
                          "")
        if sheet.isProtected():
            raise CalcError("the sheet '%s' is still protected" % name)

    def insert_rows(self, name, index, count=1):
        sheet = self.sheet(name)
        self.session.call("inserting %d rows at row %d of '%s'" % (count, index + 1, name),
                          sheet.Rows.insertByIndex, index, count)

    def delete_rows(self, name, index, count=1):
        sheet = self.sheet(name)
        self.session.call("deleting %d rows from row %d of '%s'" % (count, index + 1, name),
                          sheet.Rows.removeByIndex, index, count)

    def insert_columns(self, name, index, count=1):
        sheet = self.sheet(name)
        self.session.call("inserting %d columns at column %d of '%s'" % (count, index + 1, name),
                          sheet.Columns.insertByIndex, index, count)

    def sort_rows(self, name, cells, column, descending=False):
        """Sorts the rows of the range `cells` ("A4:B6") by its `column` (0: its first), the
        rest of each row moving with it (Data, Sort, without a header row)."""
        cell_range = self.sheet(name).getCellRangeByName(cells)
        field = TableSortField()
        field.Field = column
        field.IsAscending = not descending
        field.IsCaseSensitive = False
        descriptor = list(cell_range.createSortDescriptor())
        for entry in descriptor:
            if entry.Name == "SortFields":
                entry.Value = uno.Any("[]com.sun.star.table.TableSortField", (field,))
            elif entry.Name == "ContainsHeader":
                entry.Value = False
            elif entry.Name == "IsSortColumns":
                entry.Value = False  # rows are sorted, not columns
        self.session.call("sorting %s of '%s'" % (cells, name), uno.invoke, cell_range, "sort",
                          (tuple(descriptor),))

    def move_cells(self, name, cells, destination):
        """Cuts the block `cells` ("A2:B6") and pastes it with its top left cell at
        `destination` ("A12"), on the same sheet."""
        sheet = self.sheet(name)
        source = sheet.getCellRangeByName(cells).RangeAddress
        target = sheet.getCellRangeByName(destination).CellAddress
        to = CellAddress(target.Sheet, target.Column, target.Row)
        self.session.call("moving %s of '%s' to %s" % (cells, name, destination),
                          sheet.moveRange, to, source)

    def rename_sheet(self, name, new_name):
        """Renames sheet `name` (Calc does not keep a workbook's structure protection without
        a password, so a user can)."""
        sheet = self.sheet(name)
        self.session.call("renaming the sheet '%s' to '%s'" % (name, new_name), sheet.setName,
                          new_name)
        if new_name not in self.sheet_names():
            raise CalcError("Calc kept the sheet '%s' under its name; is the workbook's structure "
                            "protected?" % name)

    def type_into(self, name, cell, text):
        """Types `text` into cell `cell` of sheet `name` and presses Enter, as a user does.
        Fails when Calc does not take it (a locked cell of a protected sheet)."""
        sheet = self.sheet(name)
        controller = self.component.CurrentController
        dispatcher = self.session.context.ServiceManager.createInstanceWithContext(
            "com.sun.star.frame.DispatchHelper", self.session.context)
        where = "'%s'!%s" % (name, cell)
        self.session.call("selecting the sheet '%s'" % name, controller.setActiveSheet, sheet)
        self.session.call("selecting %s" % where, dispatcher.executeDispatch, controller.Frame,
                          ".uno:GoToCell", "", 0, _properties(ToPoint=cell))
        self.session.call("typing %r into %s" % (text, where), dispatcher.executeDispatch,
                          controller.Frame, ".uno:EnterString", "", 0,
                          _properties(StringName=text))
        held = sheet.getCellRangeByName(cell).getFormula()
        if held != text:
            raise CalcError("after typing %r into %s, Calc holds %r there (a locked cell?)"
                            % (text, where, held))

    def text_of(self, name, cell):
        """What cell `cell` of sheet `name` shows."""
        return self.sheet(name).getCellRangeByName(cell).getString()

    def save_as(self, path, filter_name=None):
        """Saves a copy as `path`, by default in the format of its ending (SAVE_FILTERS)."""
        if filter_name is None:
            ending = os.path.splitext(path)[1].lower()
            if ending not in SAVE_FILTERS:
                raise CalcError("no Calc format is known for the ending %r of %s" % (ending, path))
            filter_name = SAVE_FILTERS[ending]
        self.session.call("saving %s as %s" % (path, filter_name), self.component.storeToURL,
                          pathlib.Path(os.path.abspath(path)).as_uri(),
                          _properties(FilterName=filter_name, Overwrite=True))
        if not os.path.exists(path):
            raise CalcError("Calc reported %s saved, but it is not there" % path)
        return path

    def close(self):
        """Closes the document without saving; safe to call again."""
        if self.component is None:
            return
        component, self.component = self.component, None
        if self.session.process.poll() is not None:
            return
        try:
            self.session.call("closing %s" % self.path, component.close, True)
        except CalcError:
            if self.session.timed_out or not self.session.ended_within(QUIT_SECONDS):
                raise
            # Calc 7.4 now and then ends abruptly while it closes a document it has saved,
            # more often on a loaded machine; what it saved is whole (storeToURL returns once
            # the file is written), so a new soffice takes the calls that follow. The lock file
            # it left would keep the workbook from opening again.
            self.session.restart()
            folder, name = os.path.split(os.path.abspath(self.path))
            lock = os.path.join(folder, ".~lock.%s#" % name)
            if os.path.exists(lock):
                os.remove(lock)
