"""The command-line tools: --check, --sheet, --help, --version (plain subprocesses)."""

import os
import shutil
import subprocess
import unittest

from e2e_support import BINARY, DATA, QuorvineTest

FIXTURES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "../fixtures")
HEADER = "GURPS data file (this MUST be the first line!)"

# Error lines at known places: after a comment, inside a continued line, and a bad type line.
BROKEN_DTA = "\r\n".join([
    HEADER,                 # 1
    "title Broken",         # 2
    "type advantage",       # 3
    "* comment",            # 4
    "Good Thing;10/0;1",    # 5
    "Bad,Name;5/0;1",       # 6
    "Long \\",              # 7
    "* note",               # 8
    ";xx",                  # 9
    "type nonsense",        # 10
]) + "\r\n"
GOOD_DTA = "\n".join([HEADER, "type advantage", "Good Thing;15/0;1", "Other;5/0;1;;Nowhere@1"]) + "\n"


def genre_file(name, data_files):
    return "\n".join(["2", name, "A scratch genre", "Tester", "3", "0", "10", "20", "20", data_files]) + "\n"


class ToolsTest(QuorvineTest):
    def run_tool(self, *args):
        return subprocess.run([BINARY, *args], cwd=self.characters, env={**os.environ, "QUORVINE_DIR": DATA},
                              capture_output=True, text=True, errors="replace", timeout=60,
                              stdin=subprocess.DEVNULL)

    def write(self, name, text):
        with open(os.path.join(self.characters, name), "w", newline="") as f:
            f.write(text)

    def copy_fixture(self, *names):
        for name in names:
            shutil.copy(os.path.join(FIXTURES, "savefile", name), self.characters)

    def assert_well_formed(self, path):
        if shutil.which("xmllint") is None:
            self.skipTest("xmllint missing")
        catalog = subprocess.run(["xmlcatalog", "/etc/xml/catalog", "-//W3C//DTD XHTML 1.0 Strict//EN"],
                                 capture_output=True)
        if catalog.returncode == 0:
            check = subprocess.run(["xmllint", "--noout", "--nonet", "--loaddtd", path],
                                   capture_output=True, text=True)
        else:
            # Without the DTD its entity &nbsp; is unknown: check a copy with it as a number.
            with open(path, encoding="utf-8", errors="replace") as f:
                text = f.read().replace("&nbsp;", "&#160;")
            copy = os.path.join(self.workdir, "checked.xml")
            with open(copy, "w", encoding="utf-8") as f:
                f.write(text)
            check = subprocess.run(["xmllint", "--noout", copy], capture_output=True, text=True)
        self.assertEqual((check.returncode, check.stderr), (0, ""))

    def test_check_of_the_sample_genres_passes(self):
        for genre, last_file in [("FANTASY", "PACKAGE.DTA"), ("MODERN", "MODPACK.DTA")]:
            with self.subTest(genre=genre):
                result = self.run_tool("--check", genre)
                self.assertEqual(result.returncode, 0, result.stdout)
                self.assertIn(f'Reading data file "{last_file}"', result.stdout)
                self.assertIn(" items read from the data files.", result.stdout)
                self.assertIn("There were no undefined symbols", result.stdout)
                self.assertNotIn("ERROR", result.stdout)
                self.assertNotIn("WARNING", result.stdout)
                self.assertNotIn("Press any key", result.stdout)
                self.assertEqual(result.stderr, "")

    def test_check_reads_every_file_and_names_file_and_line(self):
        self.write("BAD.GEN", genre_file("Broken", "  BROKEN.DTA   GOOD.DTA"))
        self.write("BROKEN.DTA", BROKEN_DTA)
        self.write("GOOD.DTA", GOOD_DTA)
        result = self.run_tool("--check", "BAD")
        self.assertEqual(result.returncode, 1)
        lines = result.stdout.splitlines()
        for expected in [
            "BROKEN.DTA:6: ERROR--Names should not contain a comma",
            ' in line, "Bad,Name;5/0;1"',
            "BROKEN.DTA:7: ERROR--No advantage/disadvantage initial cost found",
            ' in line, "Long ;xx"',
            "BROKEN.DTA:10: ERROR--Couldn't determine next type",
            "Error reading data file",
            'Reading data file "GOOD.DTA"',
            'GOOD.DTA:3: WARNING--"Good Thing" is being overridden',
            "unknown: Nowhere",
        ]:
            self.assertIn(expected, lines)
        # The second file is read after the first one failed, and the report comes last.
        self.assertLess(lines.index("Error reading data file"), lines.index('Reading data file "GOOD.DTA"'))
        self.assertEqual(lines[-1], "unknown: Nowhere")

    def test_check_of_a_missing_genre_or_data_file_fails(self):
        self.write("HOLE.GEN", genre_file("Hole", "MISSING.DTA"))
        for genre, message in [("NOSUCH", 'The genre "NOSUCH" could not be loaded.'),
                               ("HOLE", 'The file "MISSING.DTA" is not in this directory')]:
            with self.subTest(genre=genre):
                result = self.run_tool("--check", genre)
                self.assertEqual(result.returncode, 1)
                self.assertIn(message, result.stdout)

    def test_sheet_from_a_save_file_or_a_template(self):
        self.write("RULES.GEN", genre_file("Fantasy", "rules.dta"))
        self.copy_fixture("rules.dta", "robin.SAV", "knight.TPL")
        # A save file's sheet is named after the character inside; a template's after its file.
        for args, sheet in [(["robin"], "Robin the Brave.htm"), (["robin", "--web"], "Robin the Brave.htm"),
                            (["knight"], "knight.htm")]:
            with self.subTest(args=args):
                path = os.path.join(self.characters, sheet)
                if os.path.exists(path):
                    os.remove(path)
                result = self.run_tool("--sheet", "RULES", *args)
                self.assertEqual(result.returncode, 0, result.stderr)
                self.assertEqual(result.stdout, "")
                self.assertIn(f'HTML file "{sheet}" generated.', result.stderr)
                self.assert_well_formed(path)

    def test_sheet_failures_exit_with_one_and_say_why(self):
        self.write("RULES.GEN", genre_file("Fantasy", "rules.dta"))
        self.write("BAD.GEN", genre_file("Fantasy", "BROKEN.DTA rules.dta"))
        self.write("BROKEN.DTA", BROKEN_DTA)
        self.write("flagless.SAV", "QUORVINE x\r\n")
        self.copy_fixture("rules.dta", "robin.SAV")
        os.mkdir(os.path.join(self.characters, "Robin the Brave.htm"))
        cases = [
            ("no genre", ["NOSUCH", "robin"], 'The genre "NOSUCH" could not be loaded.'),
            ("data file failing", ["BAD", "robin"], "Error reading data file"),
            ("no save file", ["RULES", "nobody"], "There is no nobody.SAV nor nobody.TPL"),
            ("unreadable save file", ["RULES", "flagless"], "Bad save file flag, aborting."),
            ("sheet not written", ["RULES", "robin"], 'The sheet "Robin the Brave.htm" was not written.'),
        ]
        for name, args, message in cases:
            with self.subTest(name):
                result = self.run_tool("--sheet", *args)
                self.assertEqual(result.returncode, 1)
                self.assertEqual(result.stdout, "")
                self.assertIn(message, result.stderr)

    def test_help_version_and_bad_usage(self):
        help_text = self.run_tool("--help")
        self.assertEqual((help_text.returncode, help_text.stderr), (0, ""))
        for usage in ["quorvine [--mono] [GENRE [CHARACTER]]", "--check GENRE", "--sheet GENRE NAME [--web]"]:
            self.assertIn(usage, help_text.stdout)
        version = self.run_tool("--version")
        self.assertEqual((version.returncode, version.stdout), (0, "Quorvine 6.66i (21 March 2006)\n"))
        for args in [["--frobnicate"], ["FANTASY", "--web"], ["--check"], ["--sheet", "FANTASY"],
                     ["--help", "extra"]]:
            with self.subTest(args=args):
                result = self.run_tool(*args)
                self.assertEqual((result.returncode, result.stdout), (1, ""))
                self.assertIn("Usage: quorvine", result.stderr)


if __name__ == "__main__":
    unittest.main()
