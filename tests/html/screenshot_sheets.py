#!/usr/bin/env python3
"""Writes the sheet of a full character of each sample genre with `quorvine --sheet`, checks it
and looks at it the way a player does, in headless Chromium:

  - every image the sheet names exists beside it, is a PNG or GIF, and loads in the browser;
  - xmllint accepts the sheet (with the XHTML DTD when the catalog has it);
  - a screenshot of the sheet on screen, and the sheet printed to PDF on A4 and on Letter,
    each page also as a PNG;
  - no table that fits on a page is split across two pages (found from the PDF's text).

Usage: screenshot_sheets.py BUILD_DIR [OUTPUT_DIR]
Exit status 0 when every check passes, 77 when Chromium or poppler-utils is missing (the
ctest skip code), 1 otherwise. The report names the pages and any table that splits.
"""

import glob
import html.parser
import os
import re
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ElementTree

HERE = os.path.dirname(os.path.abspath(__file__))
TOP = os.path.normpath(os.path.join(HERE, "..", ".."))
DATA = os.path.join(TOP, "data")
FIXTURES = os.path.join(DATA, "characters")
SKIP = 77

# (genre, save file base, the sheet's file name)
CHARACTERS = [("FANTASY", "Aldra_Ve", "Aldra Venn.htm"), ("MODERN", "Dana_Rey", "Dana Reyes.htm")]
# Paper sizes in points, as pdfinfo reports them.
PAPERS = {"A4": (595, 842), "Letter": (612, 792)}
# The data tables of the sheet; the layout tables around them (attributeblock, combatblock,
# mainblock and the unclassed ones) hold several of these and may break between them.
DATA_TABLES = {"nameblock", "attributes", "hitsfatigue", "willsenses", "moves", "basedamages",
               "weapons", "activedefenses", "passivedefenses", "advantages", "disadvantages",
               "quirks", "packages", "pointsummary", "skills", "spells", "equipment", "speedsize",
               "encumbrance", "grimoire"}
IMAGE_SIGNATURES = (b"\x89PNG\r\n\x1a\n", b"GIF87a", b"GIF89a")
# After loading, marks every image that did not load, and the page's full height.
IMAGE_PROBE = """<script type="text/javascript">
window.addEventListener("load", function () {
  var broken = [];
  for (var i = 0; i < document.images.length; i++) {
    var image = document.images[i];
    if (!image.complete || image.naturalWidth === 0) broken.push(image.getAttribute("src"));
  }
  document.body.setAttribute("data-broken", broken.join("|"));
  document.body.setAttribute("data-height", String(document.documentElement.scrollHeight));
});
</script>"""


def Chromium():
    for name in ("chromium", "chromium-browser", "google-chrome"):
        path = shutil.which(name)
        if path:
            return path
    return None


def RunChromium(chromium, *arguments):
    profile = tempfile.mkdtemp(prefix="quorvine-chromium-")
    command = [chromium, "--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
               "--disable-background-networking", "--disable-component-update", "--disable-sync",
               "--hide-scrollbars", "--user-data-dir=" + profile]
    if os.geteuid() == 0:
        command.append("--no-sandbox")
    try:
        return subprocess.run(command + list(arguments), capture_output=True, text=True,
                              timeout=120)
    finally:
        shutil.rmtree(profile, ignore_errors=True)


class ImageSources(html.parser.HTMLParser):
    def __init__(self):
        super().__init__()
        self.sources = []

    def handle_starttag(self, tag, attributes):
        if tag == "img":
            self.sources.append(dict(attributes).get("src", ""))


def CheckImageFiles(directory, text):
    """Problems with the local images the sheet names (the web sheet's badges are remote)."""
    parser = ImageSources()
    parser.feed(text)
    problems = []
    for source in parser.sources:
        if re.match(r"^[a-z]+://", source):
            continue
        path = os.path.join(directory, source)
        if not os.path.isfile(path):
            problems.append("image %s is missing" % source)
            continue
        with open(path, "rb") as f:
            head = f.read(8)
        if not any(head.startswith(signature) for signature in IMAGE_SIGNATURES):
            problems.append("image %s is neither PNG nor GIF" % source)
    return parser.sources, problems


def CheckXml(sheet):
    catalog = subprocess.run(["xmlcatalog", "/etc/xml/catalog",
                              "-//W3C//DTD XHTML 1.0 Strict//EN"], capture_output=True)
    if catalog.returncode == 0:
        check = subprocess.run(["xmllint", "--noout", "--nonet", "--loaddtd", sheet],
                               capture_output=True, text=True)
    else:
        # Without the DTD its entity &nbsp; is unknown: check a copy with it as a number.
        with open(sheet, encoding="utf-8") as f:
            text = f.read().replace("&nbsp;", "&#160;")
        copy = sheet + ".xml"
        with open(copy, "w", encoding="utf-8") as f:
            f.write(text)
        check = subprocess.run(["xmllint", "--noout", copy], capture_output=True, text=True)
        os.remove(copy)
    return [] if check.returncode == 0 else ["xmllint: " + check.stderr.strip()]


def WithExtra(sheet, name, head_extra="", body_extra=""):
    """A copy of the sheet beside it, with markup added before </head> or </body>."""
    with open(sheet, encoding="utf-8") as f:
        text = f.read()
    text = text.replace("</head>", head_extra + "\n</head>", 1)
    text = text.replace("</body>", body_extra + "\n</body>", 1)
    path = os.path.join(os.path.dirname(sheet), name)
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)
    return path


def BrokenImagesAndHeight(chromium, sheet):
    probe = WithExtra(sheet, "probe.htm", body_extra=IMAGE_PROBE)
    result = RunChromium(chromium, "--virtual-time-budget=5000", "--dump-dom",
                         "file://" + probe)
    os.remove(probe)
    broken = re.search(r'data-broken="([^"]*)"', result.stdout)
    height = re.search(r'data-height="(\d+)"', result.stdout)
    if broken is None or height is None:
        return ["the image probe did not run: " + result.stderr.strip()[-300:]], 3000
    names = [name for name in broken.group(1).split("|") if name]
    return ["image %s does not load in the browser" % name for name in names], int(height.group(1))


def TableMarks(text):
    """For every data table in document order: its class, the words of its first row and of
    the first cell of its last row."""
    tree = ElementTree.fromstring(text[text.index("<html"):].replace("&nbsp;", "&#160;"))
    namespace = ""
    marks = []
    for table in tree.iter(namespace + "table"):
        css = table.get("class")
        if css not in DATA_TABLES:
            continue
        rows = [row for row in table.iter("tr") if "".join(row.itertext()).split()]
        # Rows of nested tables belong to those; keep the table's own rows only.
        nested = {id(r) for inner in table.iter("table") if inner is not table
                  for r in inner.iter("tr")}
        rows = [row for row in rows if id(row) not in nested]
        if not rows:
            continue
        first = " ".join(rows[0].itertext()).split()[:4]
        last_cells = [" ".join(cell.itertext()).split() for cell in rows[-1]]
        last = next((words for words in last_cells if words), [])[:4]
        marks.append((css, first, last))
    return marks


def PdfWords(pdf):
    """Every word of the PDF as (page, top y in points, text), in content order."""
    result = subprocess.run(["pdftotext", "-bbox", pdf, "-"], capture_output=True, text=True)
    words = []
    page = 0
    for line in result.stdout.splitlines():
        if line.lstrip().startswith("<page"):
            page += 1
        match = re.search(r'<word xMin="[\d.]+" yMin="([\d.]+)" xMax="[\d.]+" yMax="[\d.]+">'
                          r'(.*)</word>', line)
        if match:
            word = match.group(2).replace("&amp;", "&").replace("&lt;", "<") \
                .replace("&gt;", ">").replace("&quot;", '"').replace("&apos;", "'")
            words.append((page, float(match.group(1)), word))
    return words


def Find(words, sequence, start):
    """The index of the first place at or after start where the words follow each other."""
    if not sequence:
        return None
    for i in range(start, len(words) - len(sequence) + 1):
        if all(words[i + k][2] == sequence[k] for k in range(len(sequence))):
            return i
    return None


def SplitTables(pdf, marks, page_height, margin):
    """Tables whose first and last rows lie on different pages, with whether they would have
    fitted on one page."""
    words = PdfWords(pdf)
    splits = []
    cursor = 0
    for css, first, last in marks:
        start = Find(words, first, cursor)
        if start is None:
            start = Find(words, first, 0)
        if start is None:
            continue
        end = Find(words, last, start)
        if end is None:
            continue
        cursor = start + 1
        first_page, first_y = words[start][:2]
        last_page, last_y = words[end][:2]
        if first_page == last_page:
            continue
        height = (page_height - margin - first_y) + (last_page - first_page - 1) * \
            (page_height - 2 * margin) + (last_y - margin)
        fits = height < page_height - 2 * margin
        splits.append((css, " ".join(first), first_page, last_page, fits))
    return splits


def main(argv):
    if len(argv) < 2:
        print(__doc__)
        return 2
    build = os.path.abspath(argv[1])
    out = os.path.abspath(argv[2]) if len(argv) > 2 else tempfile.mkdtemp(prefix="quorvine-sheets-")
    chromium = Chromium()
    missing = [tool for tool in ("pdfinfo", "pdftoppm", "pdftotext", "xmllint")
               if shutil.which(tool) is None]
    if chromium is None or missing:
        print("skipped: needs chromium and poppler-utils and xmllint (missing: %s)"
              % ", ".join((["chromium"] if chromium is None else []) + missing))
        return SKIP
    os.makedirs(out, exist_ok=True)
    problems = []
    for genre, base, sheet_name in CHARACTERS:
        directory = os.path.join(out, genre.lower())
        shutil.rmtree(directory, ignore_errors=True)
        os.makedirs(directory)
        shutil.copy(os.path.join(FIXTURES, base + ".SAV"), directory)
        result = subprocess.run([os.path.join(build, "quorvine"), "--sheet", genre, base],
                                cwd=directory, env={**os.environ, "QUORVINE_DIR": DATA},
                                capture_output=True, text=True, stdin=subprocess.DEVNULL,
                                timeout=60)
        sheet = os.path.join(directory, sheet_name)
        if result.returncode != 0 or not os.path.exists(sheet):
            problems.append("%s: quorvine --sheet failed: %s" % (genre, result.stderr[-500:]))
            continue
        with open(sheet, encoding="utf-8") as f:
            text = f.read()
        sources, found = CheckImageFiles(directory, text)
        found += CheckXml(sheet)
        broken, height = BrokenImagesAndHeight(chromium, sheet)
        found += broken
        print("%s: %s, images %s" % (genre, sheet, ", ".join(sources)))

        screenshot = os.path.join(out, genre.lower() + "-screen.png")
        RunChromium(chromium, "--screenshot=" + screenshot,
                    "--window-size=1280,%d" % min(max(height, 800), 16000), "file://" + sheet)
        if not os.path.exists(screenshot):
            found.append("no screenshot")
        print("  on screen: %s (1280 x %d)" % (screenshot, height))

        marks = TableMarks(text)
        for paper, (width, paper_height) in PAPERS.items():
            paged = WithExtra(sheet, "print-%s.htm" % paper,
                              head_extra='<style type="text/css">@page { size: %s; }</style>'
                              % paper)
            pdf = os.path.join(out, "%s-%s.pdf" % (genre.lower(), paper))
            RunChromium(chromium, "--print-to-pdf=" + pdf, "--no-pdf-header-footer",
                        "file://" + paged)
            os.remove(paged)
            if not os.path.exists(pdf):
                found.append("%s: no PDF" % paper)
                continue
            info = subprocess.run(["pdfinfo", pdf], capture_output=True, text=True).stdout
            pages = int(re.search(r"Pages:\s+(\d+)", info).group(1))
            size = re.search(r"Page size:\s+([\d.]+) x ([\d.]+)", info)
            if size and (round(float(size.group(1))), round(float(size.group(2)))) != \
                    (width, paper_height):
                found.append("%s: page size %s x %s" % (paper, size.group(1), size.group(2)))
            prefix = os.path.join(out, "%s-%s-page" % (genre.lower(), paper))
            for old in glob.glob(prefix + "*.png"):
                os.remove(old)
            subprocess.run(["pdftoppm", "-r", "60", "-png", pdf, prefix], check=True)
            # The style sheet's page margin is 10 mm.
            splits = SplitTables(pdf, marks, paper_height, 10 / 25.4 * 72)
            print("  %s: %d pages, %s (pages as %s-*.png)" % (paper, pages, pdf, prefix))
            for css, title, first, last, fits in splits:
                verdict = "fits on one page" if fits else "taller than a page"
                print("    table %s (%s) runs from page %d to %d: %s"
                      % (css, title, first, last, verdict))
                if fits:
                    found.append("%s: table %s (%s) is split across pages %d and %d"
                                 % (paper, css, title, first, last))
        problems += ["%s: %s" % (genre, problem) for problem in found]
    for problem in problems:
        print("PROBLEM: " + problem)
    print("%d problems; output in %s" % (len(problems), out))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
