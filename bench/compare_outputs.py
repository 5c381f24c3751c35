#!/usr/bin/env python3
"""Checks that two builds write the same workbooks and descriptions.

Each side is a build folder (configured and built) or a commit, which is then
built in a temporary git worktree. Both sides are installed in turn into the
same folder and run from there on the same inputs, so that the paths the
workbooks name (the case file on the front page) are the same. Written: the
demo's workbook and description, the job file's (examples/gas-plant.job.json)
and, with --with-1m, the benchmark's plant of a million cells.

The descriptions are compared byte for byte, the workbooks part by part
inflated, ignoring only the time of writing: dcterms:created and
dcterms:modified of docProps/core.xml and the front page's "Written" text in
xl/sharedStrings.xml. Exit 0 when everything is the same, 1 with a list of
each part that differs, 2 when a side cannot be built or run.
"""

import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile
import zipfile
from pathlib import Path

SOURCE = Path(__file__).resolve().parent.parent
PLANT_CELLS = 1_000_000

# The time of writing, where the front end puts it and nowhere else.
CORE_TIMES = re.compile(
    rb"(<dcterms:(created|modified) xsi:type=\"dcterms:W3CDTF\">)"
    rb"\d{4}-\d\d-\d\dT\d\d:\d\d:\d\dZ(</dcterms:\2>)")
FRONT_PAGE_TIME = re.compile(
    rb"(<si><t>Written</t></si><si><t>)"
    rb"\d{4}-\d\d-\d\d \d\d:\d\d:\d\d [+-]\d\d:\d\d(</t></si>)")


class Failure(Exception):
    pass


def run(command, **options):
    result = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                            text=True, **options)
    if result.returncode != 0:
        raise Failure(f"{' '.join(map(str, command))} ended with {result.returncode}:\n"
                      f"{result.stdout[-4000:]}")
    return result.stdout


def build_folder_of(side, scratch, name, jobs, worktrees):
    """The build folder of `side`: itself, or a commit built in a worktree
    (kept, in `worktrees`, until the outputs are written: installing reads it)."""
    if Path(side).is_dir():
        if not (Path(side) / "CMakeCache.txt").is_file():
            raise Failure(f"{side} is a folder but no configured build (no CMakeCache.txt)")
        return Path(side).resolve()
    commit = run(["git", "-C", SOURCE, "rev-parse", "--verify", f"{side}^{{commit}}"]).strip()
    tree = scratch / f"source-{name}"
    build = scratch / f"build-{name}"
    print(f"building {side} ({commit[:12]}) in {build}", flush=True)
    run(["git", "-C", SOURCE, "worktree", "add", "--detach", tree, commit])
    worktrees.append(tree)
    run(["cmake", "-S", tree, "-B", build, "-DCMAKE_BUILD_TYPE=Release", "-DBUILD_TESTING=OFF"])
    run(["cmake", "--build", build, "-j", str(jobs), "--target", "all", "telm-benchmark"])
    return build


def write_outputs(build, stage, plant, output):
    """Installs `build` into `stage` and writes every output into `output`."""
    shutil.rmtree(stage, ignore_errors=True)
    run(["cmake", "--install", build, "--prefix", stage])
    program = stage / "bin" / "telm-workbook"
    examples = stage / "share" / "telm-workbook" / "examples"
    environment = {k: v for k, v in os.environ.items() if k != "TELM_VBA_PROJECT"}
    work = stage / "out"
    work.mkdir()
    run([program, "demo", work / "demo", "-q"], env=environment)
    job = examples / "gas-plant.job.json"
    run([program, "generate", "--job", job, "--output", work / "job.xlsx", "-q"],
        env=environment)
    run([program, "describe", "--job", job, "--output", work / "job-description.xml", "-q"],
        env=environment)
    if plant is not None:
        job = plant / "plant.job.json"
        run([program, "generate", "--job", job, "--output", work / "plant.xlsx", "-q"],
            env=environment)
        run([program, "describe", "--job", job, "--output", work / "plant-description.xml",
             "-q"], env=environment)
    shutil.rmtree(output, ignore_errors=True)
    shutil.move(work, output)


def without_time(name, data):
    if name == "docProps/core.xml":
        return CORE_TIMES.sub(rb"\1\3", data)
    if name == "xl/sharedStrings.xml":
        return FRONT_PAGE_TIME.sub(rb"\1\2", data, count=1)
    return data


def workbook_differences(before, after):
    with zipfile.ZipFile(before) as old, zipfile.ZipFile(after) as new:
        old_names, new_names = old.namelist(), new.namelist()
        differences = [f"{name}: only before" for name in old_names if name not in new_names]
        differences += [f"{name}: only after" for name in new_names if name not in old_names]
        if not differences and old_names != new_names:
            differences.append("the parts are in another order")
        for name in old_names:
            if name in new_names and (without_time(name, old.read(name)) !=
                                      without_time(name, new.read(name))):
                differences.append(f"{name}: differs")
        return differences


def compare(before, after):
    """Each output that differs, with the parts that differ."""
    files = sorted(p.relative_to(before) for p in before.rglob("*") if p.is_file())
    files += [p.relative_to(after) for p in after.rglob("*")
              if p.is_file() and not (before / p.relative_to(after)).exists()]
    differences = []
    for file in files:
        old, new = before / file, after / file
        if not old.exists() or not new.exists():
            differences.append(f"{file}: written by one side only")
        elif file.suffix in (".xlsx", ".xlsm"):
            differences += [f"{file}: {part}" for part in workbook_differences(old, new)]
        elif old.read_bytes() != new.read_bytes():
            differences.append(f"{file}: differs")
    return differences


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("before", help="a build folder or a commit")
    parser.add_argument("after", help="a build folder or a commit")
    parser.add_argument("--with-1m", action="store_true",
                        help="also the benchmark's plant of a million cells (takes minutes)")
    parser.add_argument("--keep", type=Path, help="keep the outputs and builds in this folder")
    parser.add_argument("-j", "--jobs", type=int, default=5, help="build jobs for a commit (5)")
    options = parser.parse_args()

    scratch = Path(options.keep or tempfile.mkdtemp(prefix="telm-compare-")).resolve()
    scratch.mkdir(parents=True, exist_ok=True)
    worktrees = []
    try:
        builds = [build_folder_of(side, scratch, name, options.jobs, worktrees)
                  for side, name in ((options.before, "before"), (options.after, "after"))]
        plant = None
        if options.with_1m:
            plant = scratch / "plant"
            shutil.rmtree(plant, ignore_errors=True)
            print(f"writing the plant of {PLANT_CELLS:,} cells", flush=True)
            run([builds[0] / "bin" / "telm-benchmark", "--write-plant", str(PLANT_CELLS), plant])
        for build, name in zip(builds, ("before", "after")):
            print(f"writing the outputs of {build}", flush=True)
            write_outputs(build, scratch / "stage", plant, scratch / name)
        differences = compare(scratch / "before", scratch / "after")
    except (Failure, OSError, zipfile.BadZipFile) as error:
        print(f"compare_outputs: {error}", file=sys.stderr)
        return 2
    finally:
        for tree in worktrees:
            subprocess.run(["git", "-C", SOURCE, "worktree", "remove", "--force", tree],
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        if options.keep is None:
            shutil.rmtree(scratch, ignore_errors=True)
    if differences:
        print("The outputs differ:")
        for difference in differences:
            print(f"  {difference}")
        return 1
    print("The outputs are the same (but for the time of writing).")
    return 0


if __name__ == "__main__":
    sys.exit(main())
