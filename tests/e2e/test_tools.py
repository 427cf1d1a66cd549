"""The command-line tools: --sheet, --diff, --check, --explain, --help, --version (plain subprocesses)."""

import collections
import html.parser
import os
import re
import shlex
import shutil
import subprocess
import unittest

from e2e_support import BINARY, DATA, QuorvineTest

FIXTURES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "../fixtures")
TOOLS = os.path.join(FIXTURES, "tools")
# Expected outputs; tests/fixtures/tools/regenerate.sh BUILD writes them anew after a wanted change.
EXPECTED = os.path.join(TOOLS, "expected")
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
# A good file that overrides, refers to an undefined name, and quotes a terminal title sequence.
GOOD_DTA = "\n".join([HEADER, "type advantage", "Good Thing;15/0;1", "Other;5/0;1;;Nowhere",
                      "Odd,\x1b]0;pwned\x07"]) + "\n"


def genre_file(name, data_files):
    return "\n".join(["2", name, "A scratch genre", "Tester", "3", "0", "10", "20", "20", data_files]) + "\n"


def expected(name):
    with open(os.path.join(EXPECTED, name), encoding="utf-8") as f:
        return f.read()


class SheetText(html.parser.HTMLParser):
    """The text of an XHTML sheet's body, without its head and comments."""

    def __init__(self):
        super().__init__()
        self.in_body = False
        self.parts = []

    def handle_starttag(self, tag, attrs):
        self.in_body |= tag == "body"

    def handle_data(self, data):
        if self.in_body:
            self.parts.append(data)

    def handle_entityref(self, name):
        if self.in_body:
            self.parts.append(" ")


def figures(text):
    return collections.Counter(re.findall(r"[+-]?\d+(?:\.\d+)?", text))


class ToolsTest(QuorvineTest):
    def run_tool(self, *args, env=None):
        return subprocess.run([BINARY, *args], cwd=self.characters,
                              env=env if env is not None else {**os.environ, "QUORVINE_DIR": DATA},
                              capture_output=True, text=True, errors="replace", timeout=60,
                              stdin=subprocess.DEVNULL)

    def write(self, name, text, mode="w"):
        with open(os.path.join(self.characters, name), mode, **({} if "b" in mode else {"newline": ""})) as f:
            f.write(text)

    def read(self, name):
        with open(os.path.join(self.characters, name), encoding="utf-8") as f:
            return f.read()

    def copy_fixture(self, directory, *names):
        for name in names:
            shutil.copy(os.path.join(FIXTURES, directory, name), self.characters)

    def scratch_genre(self):
        self.write("BAD.GEN", genre_file("Broken", "  BROKEN.DTA   GOOD.DTA"))
        self.write("BROKEN.DTA", BROKEN_DTA)
        self.write("GOOD.DTA", GOOD_DTA)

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

    # ---- --check GENRE ----

    def test_check_of_the_sample_genres_is_quiet(self):
        for genre in ["FANTASY", "MODERN"]:
            with self.subTest(genre=genre):
                result = self.run_tool("--check", genre)
                self.assertEqual((result.returncode, result.stdout, result.stderr), (0, "", ""))

    def test_check_names_file_and_line_of_every_finding(self):
        self.scratch_genre()
        result = self.run_tool("--check", "BAD")
        self.assertEqual(result.returncode, 1)
        self.assertEqual(result.stderr, "")
        # Errors and warnings where they stand, the earlier place of an override, each undefined
        # name where it was first used, and no control byte reaching the terminal.
        self.assertEqual(result.stdout, expected("check-genre.txt"))

    def test_check_of_a_missing_genre_or_data_file(self):
        self.write("HOLE.GEN", genre_file("Hole", "MISSING.DTA"))
        result = self.run_tool("--check", "NOSUCH")
        self.assertEqual((result.returncode, result.stdout), (2, ""))
        self.assertIn('quorvine: the genre "NOSUCH" could not be loaded', result.stderr)
        result = self.run_tool("--check", "HOLE")
        self.assertEqual(result.returncode, 1)
        self.assertIn('The file "MISSING.DTA" is not in this directory', result.stdout)

    # ---- --check GENRE NAME... ----

    def test_check_of_characters(self):
        self.copy_fixture("tools", "Aldra_Ve.SAV", "Aldra_Ba.SAV")
        # Without --budget the genre's starting points are the budget; --budget overrides them.
        result = self.run_tool("--check", "FANTASY", "Aldra_Ve")
        self.assertEqual((result.returncode, result.stdout, result.stderr),
                         (1, "Aldra_Ve.SAV: 123 points, over the budget of 100\n", ""))
        result = self.run_tool("--check", "FANTASY", "Aldra_Ve", "--budget", "123")
        self.assertEqual((result.returncode, result.stdout, result.stderr), (0, "", ""))
        result = self.run_tool("--check", "FANTASY", "Aldra_Ba", "Aldra_Ve", "--budget", "130",
                               "--disadvantage-limit", "40", "--quirk-limit", "1")
        self.assertEqual((result.returncode, result.stderr), (1, ""))
        self.assertEqual(result.stdout, expected("check-characters.txt"))

    def test_check_of_a_character_of_another_genre_or_none(self):
        self.copy_fixture("savefile", "robin.SAV")
        result = self.run_tool("--check", "FANTASY", "robin")
        self.assertEqual(result.returncode, 1)
        self.assertIn('robin.SAV:2: the character was made with the genre "Fantasy", not '
                      '"Quorvine Sample Fantasy"', result.stdout)
        result = self.run_tool("--check", "FANTASY", "nobody")
        self.assertEqual((result.returncode, result.stdout), (2, ""))
        self.assertIn("quorvine: there is no nobody.SAV nor nobody.TPL", result.stderr)

    # ---- --sheet ----

    def test_sheets_of_several_characters_quietly(self):
        self.copy_fixture("tools", "Aldra_Ve.SAV", "Aldra_Va.SAV")
        self.copy_fixture("savefile", "knight.TPL")
        for args, sheets in [([], ["Aldra Venn.htm", "Aldra Vane.htm"]),
                             (["--web"], ["Aldra Venn.htm", "Aldra Vane.htm"]),
                             (["--text"], ["Aldra Venn.txt", "Aldra Vane.txt"])]:
            with self.subTest(args=args):
                result = self.run_tool("--sheet", "FANTASY", "Aldra_Ve", "Aldra_Va", *args)
                self.assertEqual((result.returncode, result.stdout, result.stderr), (0, "", ""))
                for sheet in sheets:
                    path = os.path.join(self.characters, sheet)
                    if sheet.endswith(".htm"):
                        self.assert_well_formed(path)
                    os.remove(path)

    def test_sheet_to_a_named_file_or_standard_output(self):
        self.copy_fixture("tools", "Aldra_Ve.SAV")
        result = self.run_tool("--sheet", "FANTASY", "Aldra_Ve", "--text", "-o", "caster.txt")
        self.assertEqual((result.returncode, result.stdout, result.stderr), (0, "", ""))
        written = self.read("caster.txt")
        result = self.run_tool("--sheet", "FANTASY", "Aldra_Ve", "--text", "-o", "-")
        self.assertEqual((result.returncode, result.stdout, result.stderr), (0, written, ""))
        result = self.run_tool("--sheet", "FANTASY", "Aldra_Ve", "-o", "-")
        self.assertEqual(result.returncode, 0)
        self.assertTrue(result.stdout.startswith("<!DOCTYPE html"))
        self.assertFalse(os.path.exists(os.path.join(self.characters, "Aldra Venn.htm")))

    def test_a_sheet_written_elsewhere_gets_its_images_beside_it(self):
        self.copy_fixture("tools", "Aldra_Ve.SAV")
        os.mkdir(os.path.join(self.characters, "out"))
        result = self.run_tool("--sheet", "FANTASY", "Aldra_Ve", "-o", "out/caster.htm")
        self.assertEqual((result.returncode, result.stdout, result.stderr), (0, "", ""))
        for image in ("gurps.png", "valid-xhtml10.png", "vcss.png"):
            self.assertTrue(os.path.exists(os.path.join(self.characters, "out", image)), image)
            self.assertFalse(os.path.exists(os.path.join(self.characters, image)), image)

    def test_text_sheet_of_the_caster_fits_and_holds_every_figure(self):
        self.copy_fixture("tools", "Aldra_Ve.SAV")
        result = self.run_tool("--sheet", "FANTASY", "Aldra_Ve", "--text", "-o", "-")
        self.assertEqual(result.returncode, 0)
        text = result.stdout
        for line in text.splitlines():
            self.assertLessEqual(len(line), 80, line)
        printed = re.search(r"Printed: (\d\d/\d\d/\d\d)", text).group(1)
        self.assertEqual(text.replace(printed, "MM/DD/YY"), expected("Aldra Venn.txt"))
        self.assertEqual(self.run_tool("--sheet", "FANTASY", "Aldra_Ve").returncode, 0)
        parser = SheetText()
        with open(os.path.join(self.characters, "Aldra Venn.htm"), encoding="utf-8") as f:
            parser.feed(f.read())
        missing = figures(" ".join(parser.parts)) - figures(text)
        self.assertEqual(missing, collections.Counter(), "figures of the XHTML sheet missing")

    def test_sheet_failures_exit_with_two_and_say_why(self):
        self.write("RULES.GEN", genre_file("Fantasy", "rules.dta"))
        self.write("BAD.GEN", genre_file("Fantasy", "BROKEN.DTA rules.dta"))
        self.write("BROKEN.DTA", BROKEN_DTA)
        self.write("flagless.SAV", "QUORVINE x\r\n")
        self.copy_fixture("savefile", "rules.dta", "robin.SAV")
        os.mkdir(os.path.join(self.characters, "Robin the Brave.htm"))
        cases = [
            ("no genre", ["NOSUCH", "robin"], 'the genre "NOSUCH" could not be loaded'),
            ("data file failing", ["BAD", "robin"], 'the data file "BROKEN.DTA" of the genre "BAD"'),
            ("no save file", ["RULES", "nobody"], "there is no nobody.SAV nor nobody.TPL"),
            ("unreadable save file", ["RULES", "flagless"], "Bad save file flag, aborting."),
            ("sheet not written", ["RULES", "robin"], 'the sheet "Robin the Brave.htm" could not be written'),
        ]
        for name, args, message in cases:
            with self.subTest(name):
                result = self.run_tool("--sheet", *args)
                self.assertEqual((result.returncode, result.stdout), (2, ""))
                self.assertIn(message, result.stderr)
        # One character failing leaves the others' sheets written.
        result = self.run_tool("--sheet", "RULES", "nobody", "robin", "--text")
        self.assertEqual(result.returncode, 2)
        self.assertTrue(os.path.exists(os.path.join(self.characters, "Robin the Brave.txt")))

    # ---- --diff ----

    def test_diff_of_two_characters(self):
        self.copy_fixture("tools", "Aldra_Ve.SAV", "Aldra_Va.SAV")
        result = self.run_tool("--diff", "FANTASY", "Aldra_Ve", "Aldra_Va")
        self.assertEqual((result.returncode, result.stderr), (1, ""))
        self.assertEqual(result.stdout, expected("diff.txt"))
        result = self.run_tool("--diff", "FANTASY", "Aldra_Ve", "Aldra_Ve")
        self.assertEqual((result.returncode, result.stdout, result.stderr), (0, "", ""))
        result = self.run_tool("--diff", "FANTASY", "Aldra_Ve", "nobody")
        self.assertEqual((result.returncode, result.stdout), (2, ""))
        # Files given by their paths, as git hands them to a diff driver or textconv.
        elsewhere = os.path.join(self.workdir, "x1Y2_Aldra_Ve.SAV")
        shutil.copy(os.path.join(TOOLS, "Aldra_Va.SAV"), elsewhere)
        result = self.run_tool("--diff", "FANTASY", "Aldra_Ve.SAV", elsewhere)
        self.assertEqual((result.returncode, result.stdout), (1, expected("diff.txt")))
        result = self.run_tool("--sheet", "FANTASY", "--text", "-o", "-", elsewhere)
        self.assertEqual(result.returncode, 0)
        self.assertIn("Character: Mistress Aldra Vane", result.stdout)

    # ---- --explain ----

    def test_explain_definitions_overrides_and_users(self):
        self.scratch_genre()
        result = self.run_tool("--explain", "BAD", "Good Thing")
        self.assertEqual(result.returncode, 0)
        self.assertEqual(result.stdout, 'BROKEN.DTA:5: advantage\n'
                                        'GOOD.DTA:3: advantage, overriding BROKEN.DTA:5\n'
                                        '    WARNING--"Good Thing" is being overridden\n')
        result = self.run_tool("--explain", "BAD", "Nowhere")
        self.assertEqual(result.stdout, "GOOD.DTA:4: never defined (unknown: Nowhere), first used here\n"
                                        'GOOD.DTA:4: advantage "Other" gives it\n')
        result = self.run_tool("--explain", "FANTASY", "Create Fire")
        self.assertEqual((result.returncode, result.stderr), (0, ""))
        self.assertEqual(result.stdout, expected("explain.txt"))
        # A name in other case is found as "/" in the lists finds it.
        result = self.run_tool("--explain", "FANTASY", "create fire")
        self.assertEqual((result.returncode, result.stdout, result.stderr), (0, expected("explain.txt"), ""))
        result = self.run_tool("--explain", "FANTASY", "Nothing Of That Name")
        self.assertEqual((result.returncode, result.stdout), (1, ""))
        self.assertIn('"Nothing Of That Name" is neither defined nor used', result.stderr)
        self.assertNotIn("did you mean", result.stderr)
        # A mistyped name gets the closest defined names.
        for typed, closest in [("Craete Fire", "Create Fire"), ("create fir", "Create Air, Create Fire")]:
            with self.subTest(typed=typed):
                result = self.run_tool("--explain", "FANTASY", typed)
                self.assertEqual((result.returncode, result.stdout), (1, ""))
                self.assertEqual(result.stderr.splitlines()[-1], f"quorvine: did you mean: {closest}?")

    def test_explain_reads_of_each_item_only_what_its_kind_holds(self):
        # Items of every kind beside each other, each with its own fields filled: weapon and
        # armour records, gives, equipment given, defaults, lists and categories.
        self.write("KINDS.GEN", genre_file("Kinds", "  KINDS.DTA"))
        self.write("KINDS.DTA", "\n".join([
            HEADER, "type counter", "Blade Count",
            "type skill", "category Fighting", "Blade;P/A;DX-5;;;Blade Count",
            "Fencing;P/H;DX-6,Blade-2;Blade;+Fencing Bonus;Blade Count;+1 Blade",
            "type modifier", "category Blade Mods", "Fine;*2 $ Cost",
            "type advantage", "Trained;10/5;3;+1 Blade;Blade@1;Blade Mods",
            "type list", "category Lists", "Blades;Blade,Fencing",
            "type equipment", "category Gear", "Sword;Cut/sw+1 Acc+2;500,3;Blade;;Blade Mods",
            "Mail;PD3 DR4 Covers: 9-11;300,20;;;Blade Mods", "Shield;PD2;50,10", "Rope;A sturdy rope;10,1",
            "type package", "category Jobs", "Knight;20/-100;;Blade@2,Trained;Sword,Mail@2"]) + "\n")
        cases = {
            "Blade": ['KINDS.DTA:6: skill, category "Fighting"',
                      "KINDS.DTA:7: bonus, made by its first use here",
                      'KINDS.DTA:7: skill "Fencing" defaults to it',
                      'KINDS.DTA:7: skill "Fencing" modifies it',
                      'KINDS.DTA:7: skill "Fencing" requires it',
                      'KINDS.DTA:12: advantage "Trained" gives it',
                      'KINDS.DTA:12: advantage "Trained" modifies it',
                      'KINDS.DTA:15: list "Blades" lists it',
                      'KINDS.DTA:18: equipment "Sword" is used with it',
                      'KINDS.DTA:24: package "Knight" gives it'],
            "Mail": ['KINDS.DTA:19: equipment, category "Gear"', 'KINDS.DTA:24: package "Knight" gives it'],
            "Blade Mods": ["KINDS.DTA:9: category",
                           'KINDS.DTA:12: advantage "Trained" takes modifiers from it',
                           'KINDS.DTA:18: equipment "Sword" takes modifiers from it',
                           'KINDS.DTA:19: equipment "Mail" takes modifiers from it'],
            "Blade Count": ["KINDS.DTA:3: counter", 'KINDS.DTA:6: skill "Blade" counts toward it',
                            'KINDS.DTA:7: skill "Fencing" counts toward it'],
            "Knight": ['KINDS.DTA:24: package, category "Jobs"'],
        }
        for name, lines in cases.items():
            with self.subTest(name=name):
                result = self.run_tool("--explain", "KINDS", name,
                                       env={**os.environ, "QUORVINE_DIR": self.characters})
                self.assertEqual((result.returncode, result.stderr), (0, ""))
                self.assertEqual(result.stdout.splitlines(), lines)

    # ---- Terminal safety, usage, finding the data ----

    def test_no_control_byte_reaches_the_terminal(self):
        with open(os.path.join(TOOLS, "Aldra_Ve.SAV"), "rb") as f:
            save = f.read()
        title = b"\x1b]0;pwned\x07\x1b[2J"
        save = save.replace(b"Aldra Venn", b"Evil" + title).replace(b"kAdventurer's Kit",
                                                                    b"kKit" + title)
        self.write("Evil.SAV", save, "wb")
        # The XHTML sheet shows control bytes as the screen does; the other output in caret notation.
        for args, shown in ((["--check", "FANTASY", "Evil"], "^[]0;pwned^G^[[2J"),
                            (["--sheet", "FANTASY", "Evil", "--text", "-o", "-"], "^[]0;pwned^G^[[2J"),
                            (["--sheet", "FANTASY", "Evil", "-o", "-"], "Evil\u2190]0;pwned")):
            with self.subTest(args=args):
                result = self.run_tool(*args)
                self.assertNotIn("\x1b", result.stdout + result.stderr)
                self.assertNotIn("\x07", result.stdout + result.stderr)
                self.assertIn(shown, result.stdout)
        # Written to their files, the sheets are named with "_" for each control character, and
        # the text sheet shows the controls as standard output does; so does the roster, as text
        # and as XHTML.
        for command, args, name in (("--sheet", ["--text"], "Evil_]0;pwned__[2J.txt"),
                                    ("--sheet", [], "Evil_]0;pwned__[2J.htm"),
                                    ("--roster", ["--text"], "roster.txt"),
                                    ("--roster", [], "roster.htm")):
            with self.subTest(command=command, args=args):
                result = self.run_tool(command, "FANTASY", "Evil", *args)
                self.assertEqual(result.returncode, 0, result.stderr)
                with open(os.path.join(self.characters, name), "rb") as f:
                    written = f.read()
                self.assertNotIn(b"\x1b", written)
                self.assertNotIn(b"\x07", written)
                if args:
                    if command == "--sheet":
                        self.assertIn("^[]0;pwned^G^[[2J".encode(), written)
                    stdout = self.run_tool(command, "FANTASY", "Evil", "--text", "-o", "-").stdout
                    self.assertEqual(written.decode(), stdout)

    def test_usage_errors_exit_with_two_and_name_the_problem(self):
        cases = [
            (["--bogus"], "unknown option --bogus"),
            (["FANTASY", "--bogus"], "unknown option --bogus"),
            (["--sheet", "FANTASY"], "usage: quorvine --sheet GENRE NAME..."),
            (["--sheet", "FANTASY", "a", "--bogus"], "unknown option --bogus"),
            (["--sheet", "FANTASY", "a", "--web", "--text"], "--web and --text do not go together"),
            (["--sheet", "FANTASY", "a", "b", "-o", "-"], "-o writes one sheet"),
            (["--sheet", "FANTASY", "a", "-o"], "-o needs a value"),
            (["--diff", "FANTASY", "a"], "usage: quorvine --diff GENRE A B"),
            (["--check", "FANTASY", "a", "--budget", "lots"], '--budget needs a number of points, not "lots"'),
            (["--check", "FANTASY", "--quirk-limit", "2"], "the limits apply to characters"),
            (["--check", "FANTASY", "a", "--web"], "--web does not go with --check"),
            (["--explain", "FANTASY"], "usage: quorvine --explain GENRE NAME"),
            (["--version", "x"], "--version takes no arguments"),
            # An option out of place is answered with the form that works.
            (["--text"], "--text goes with quorvine --sheet GENRE NAME... [--web | --text]"),
            (["--quirk-limit", "3"], "--quirk-limit goes with quorvine --check GENRE [NAME...]"),
            (["FANTASY", "--diff"], "--diff must come first: quorvine --diff GENRE A B"),
            (["--sheet", "FANTASY", "a", "--explain"], "--explain must come first: quorvine --explain GENRE NAME"),
            (["--diff", "FANTASY", "a", "b", "--text"],
             "--text does not go with --diff; it goes with quorvine --sheet GENRE NAME..."),
        ]
        for args, message in cases:
            with self.subTest(args=args):
                result = self.run_tool(*args)
                self.assertEqual((result.returncode, result.stdout), (2, ""))
                self.assertIn("quorvine: " + message, result.stderr)

    def test_help_and_version(self):
        help_text = self.run_tool("--help")
        self.assertEqual((help_text.returncode, help_text.stderr), (0, ""))
        for usage in ["quorvine [--mono] [GENRE [CHARACTER]]", "--sheet GENRE NAME... [--web | --text]",
                      "--diff GENRE A B", "--check GENRE [NAME...]", "--explain GENRE NAME"]:
            self.assertIn(usage, help_text.stdout)
        version = self.run_tool("--version")
        self.assertEqual((version.returncode, version.stdout), (0, "Quorvine 6.66i (21 March 2006)\n"))

    def test_manual_page_synopsis_shows_the_forms_of_the_help(self):
        if shutil.which("groff") is None:
            self.skipTest("groff missing")
        manual = os.path.join(os.path.dirname(os.path.abspath(__file__)), "../../doc/quorvine.1")
        page = subprocess.run(["groff", "-man", "-Tascii", "-rLL=250n", "-P-cbou", manual],
                              capture_output=True, text=True, check=True).stdout
        synopsis = page.split("SYNOPSIS\n", 1)[1].split("\n\n", 1)[0].splitlines()

        def words(text):
            return " ".join(text.split())

        usage = words(self.run_tool("--help").stdout.split("\n\n", 1)[0])
        self.assertGreaterEqual(len(synopsis), 8)
        for line in synopsis:
            with self.subTest(line=line.strip()):
                self.assertIn(words(line), usage)

    def test_bash_completion_of_options_genres_and_characters(self):
        completion = os.path.join(os.path.dirname(BINARY), "quorvine.bash")
        self.copy_fixture("tools", "Aldra_Ve.SAV", "Aldra_Va.SAV")
        self.copy_fixture("savefile", "knight.TPL")

        def complete(*words):
            script = (f"source '{completion}'; COMP_WORDS=(quorvine {' '.join(map(shlex.quote, words))}); "
                      "COMP_CWORD=$((${#COMP_WORDS[@]} - 1)); _quorvine; printf '%s\\n' \"${COMPREPLY[@]}\"")
            result = subprocess.run(["bash", "-c", script], cwd=self.characters, capture_output=True,
                                    text=True, env={**os.environ, "QUORVINE_DIR": DATA})
            return sorted(filter(None, result.stdout.split("\n")))

        shutil.copy(os.path.join(DATA, "characters", "Dana_Rey.SAV"), self.characters)
        # knight.TPL names the genre "Fantasy", which RULES.GEN (and no sample genre) defines.
        self.write("RULES.GEN", genre_file("Fantasy", "rules.dta"))
        self.assertEqual(complete("--s"), ["--sheet"])
        self.assertEqual(complete("--m"), ["--mono"])
        self.assertEqual(complete("--sheet", "FAN"), ["FANTASY"])
        self.assertEqual(complete("--sheet", "FANTASY", "Al"), ["Aldra_Va", "Aldra_Ve"])
        # Only the characters of the genre asked for; all when the genre cannot be told.
        cases = [(("--sheet", "FANTASY", ""), ["Aldra_Va", "Aldra_Ve"]),
                 (("--diff", "MODERN", "Dana_Rey", ""), ["Dana_Rey"]),
                 (("--diff", "rules", "k"), ["knight"]),
                 (("--check", "NOSUCH", ""), ["Aldra_Va", "Aldra_Ve", "Dana_Rey", "knight"]),
                 (("FANTASY", ""), ["Aldra_Va", "Aldra_Ve"]),
                 (("--mono", "MOD"), ["MODERN"]),
                 (("--mono", "MODERN", ""), ["Dana_Rey"])]
        for words, offered in cases:
            with self.subTest(words=words):
                self.assertEqual(complete(*words), offered)
        self.assertEqual(complete("--sheet", "FANTASY", "Aldra_Ve", "--t"), ["--text"])
        self.assertEqual(complete("--check", "FANTASY", "--q"), ["--quirk-limit"])
        # After -o: the files that fit, and "-" for standard output where it fits.
        self.assertEqual(complete("--json", "FANTASY", "Aldra_Ve", "-o", "Aldra_V"),
                         ["Aldra_Va.SAV", "Aldra_Ve.SAV"])
        self.assertIn("-", complete("--roster", "FANTASY", "Aldra_Ve", "-o", ""))

    def test_a_build_that_was_not_installed_finds_the_source_data(self):
        if os.path.isdir("/usr/local/share/quorvine"):
            self.skipTest("an installed data directory takes precedence")
        self.copy_fixture("tools", "Aldra_Ve.SAV")
        env = {k: v for k, v in os.environ.items() if k != "QUORVINE_DIR"}
        result = self.run_tool("--sheet", "FANTASY", "Aldra_Ve", "--text", env=env)
        self.assertEqual((result.returncode, result.stderr), (0, ""))
        self.assertIn("Aldra Venn", self.read("Aldra Venn.txt"))


if __name__ == "__main__":
    unittest.main()
