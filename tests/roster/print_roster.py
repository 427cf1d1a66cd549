#!/usr/bin/env python3
"""Prints the roster of six characters to PDF in headless Chromium, on A4 and on Letter, and
checks that it takes one landscape page.

Usage: print_roster.py BUILD_DIR [OUTPUT_DIR]
Exit status 0 when it does, 77 when Chromium or poppler-utils is missing (the ctest skip code),
1 otherwise.
"""

import os
import re
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
TOP = os.path.normpath(os.path.join(HERE, "..", ".."))
sys.path.insert(0, os.path.join(TOP, "tests", "html"))
from screenshot_sheets import SKIP, Chromium, RunChromium, WithExtra  # noqa: E402

DATA = os.path.join(TOP, "data")
PARTY = ["Aldra_Ve", "Aldra_Va", "Aldra_Ba"]
PAPERS = ["A4", "Letter"]


def main(argv):
    if len(argv) < 2:
        print(__doc__)
        return 2
    build = os.path.abspath(argv[1])
    out = os.path.abspath(argv[2]) if len(argv) > 2 else tempfile.mkdtemp(prefix="quorvine-roster-")
    chromium = Chromium()
    if chromium is None or shutil.which("pdfinfo") is None:
        print("skipped: needs chromium and poppler-utils")
        return SKIP
    shutil.rmtree(out, ignore_errors=True)
    os.makedirs(out)
    for name in PARTY:
        shutil.copy(os.path.join(TOP, "tests", "fixtures", "tools", name + ".SAV"), out)
    # Six rows: the three characters twice.
    result = subprocess.run([os.path.join(build, "quorvine"), "--roster", "FANTASY", *PARTY,
                             *PARTY], cwd=out, env={**os.environ, "QUORVINE_DIR": DATA},
                            capture_output=True, text=True, stdin=subprocess.DEVNULL, timeout=60)
    roster = os.path.join(out, "roster.htm")
    if result.returncode != 0:
        print("quorvine --roster failed: " + result.stderr[-500:])
        return 1
    problems = []
    for paper in PAPERS:
        paged = WithExtra(roster, "print-%s.htm" % paper,
                          head_extra='<style type="text/css">@page { size: %s landscape; }</style>'
                          % paper)
        pdf = os.path.join(out, "roster-%s.pdf" % paper)
        RunChromium(chromium, "--print-to-pdf=" + pdf, "--no-pdf-header-footer", "file://" + paged)
        if not os.path.exists(pdf):
            problems.append("%s: no PDF" % paper)
            continue
        info = subprocess.run(["pdfinfo", pdf], capture_output=True, text=True).stdout
        pages = int(re.search(r"Pages:\s+(\d+)", info).group(1))
        size = re.search(r"Page size:\s+([\d.]+) x ([\d.]+)", info)
        width, height = float(size.group(1)), float(size.group(2))
        print("%s: %d page(s) of %.0f x %.0f pt, %s" % (paper, pages, width, height, pdf))
        if pages != 1:
            problems.append("%s: %d pages" % (paper, pages))
        if width <= height:
            problems.append("%s: not landscape" % paper)
    for problem in problems:
        print("PROBLEM: " + problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
