#!/usr/bin/env python3
"""How long a template author waits: from saving a template to the updated preview page.

Runs `telm-workbook watch` on a copy of the example plant's job file (every
example template), then saves one of its templates again and again as an
editor does (a new file renamed over the old) and times each save until the
page's stamp file says the new page is written. The time includes the 200 ms
that watch waits for an edit to settle. Also times one `telm-workbook
preview` of the same job as a process of its own, for comparison.

    bench/preview_latency.py [--program build-release/bin/telm-workbook] [--edits 20]
"""
import argparse
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import threading
import time

PROJECT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
# The longest one update may take before the benchmark gives up.
PATIENCE = 60


def default_program():
    for build in ("build-release", "build"):
        program = os.path.join(PROJECT, build, "bin", "telm-workbook")
        if os.path.exists(program):
            return program
    return "telm-workbook"


def read_text(path):
    try:
        with open(path, encoding="utf-8") as text:
            return text.read()
    except FileNotFoundError:
        return None


def wait_for_change(path, before):
    """Seconds until the file at `path` no longer reads `before`."""
    start = time.perf_counter()
    while read_text(path) == before:
        if time.perf_counter() - start > PATIENCE:
            sys.exit("preview_latency: the page was not updated within %d s" % PATIENCE)
        time.sleep(0.001)
    return time.perf_counter() - start


def stamp_file_of(page):
    """The stamp file the page written by watch names (its name is new for each watch)."""
    start = time.perf_counter()
    while True:
        found = re.search(r'data-stamp-file="([^"]+)"', read_text(page) or "")
        if found:
            return os.path.join(os.path.dirname(page), found.group(1))
        if time.perf_counter() - start > PATIENCE:
            sys.exit("preview_latency: watch wrote no page within %d s" % PATIENCE)
        time.sleep(0.001)


def save_as_an_editor(path, text):
    with open(path + ".swp", "w", encoding="utf-8") as out:
        out.write(text)
    os.replace(path + ".swp", path)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--program", default=default_program())
    parser.add_argument("--edits", type=int, default=20)
    options = parser.parse_args()
    if os.sep in options.program:
        options.program = os.path.abspath(options.program)

    work = tempfile.mkdtemp(prefix="telm-preview-latency-")
    try:
        examples = os.path.join(PROJECT, "examples")
        shutil.copytree(os.path.join(examples, "templates"), os.path.join(work, "templates"))
        for name in ("gas-plant.case.json", "gas-plant.job.json"):
            shutil.copy(os.path.join(examples, name), work)
        page = os.path.join(work, "plant.html")

        started = time.perf_counter()
        subprocess.run([options.program, "preview", "--job", "gas-plant.job.json", "--output",
                        page, "--quiet"], cwd=work, check=True, capture_output=True)
        once = time.perf_counter() - started

        watch = subprocess.Popen([options.program, "watch", "--job", "gas-plant.job.json",
                                  "--output", page, "--quiet"], cwd=work,
                                 stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        errors = []
        threading.Thread(target=lambda: errors.extend(watch.stderr), daemon=True).start()
        try:
            stamp = stamp_file_of(page)
            wait_for_change(stamp, "window.telmStamp = 0;\n")
            template = os.path.join(work, "templates", "layouts.xml")
            original = read_text(template)
            times = []
            for edit in range(options.edits):
                text = original.replace('Name="By position"', 'Name="By position %d"' % edit)
                before = read_text(stamp)
                save_as_an_editor(template, text)
                times.append(wait_for_change(stamp, before))
                if "By position %d" % edit not in read_text(page):
                    sys.exit("preview_latency: the page does not show the edit")
        finally:
            watch.terminate()
            watch.wait()
        if any("error" in line for line in errors):
            sys.exit("preview_latency: watch reported errors:\n" + "".join(errors))
    finally:
        shutil.rmtree(work, ignore_errors=True)

    print("Preview of the example plant (%s)" % options.program)
    print("  one preview run, the whole process:        %.3f s" % once)
    print("  from a saved template to the updated page: median %.3f s, slowest %.3f s "
          "(%d edits; watch waits 0.200 s for an edit to settle)"
          % (statistics.median(times), max(times), len(times)))
    print("  target: under 1 s: %s" % ("met" if max(times) < 1.0 else "NOT met"))


if __name__ == "__main__":
    main()
