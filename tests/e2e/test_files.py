"""Files that never lose or garble a character: shared save files, UTF-8 output, temporaries,
read-only and FIFO save files, and the recovery copy after a lost terminal."""

import os
import random
import re
import shutil
import signal
import subprocess
import time
import unittest
import urllib.parse

from e2e_support import BINARY, DATA, QuorvineTest, answer, new_character, wait_for_all

GENRE = "Quorvine Sample Fantasy"


def save_file(name, strength="10"):
    """A save file of the sample genre for a character of that name."""
    lines = ["QUORVINE 11", GENRE, "", name, "", "Pat", "01/02/03", strength, "10", "10", "10",
             "P", "P", "P", "P", "P", "P", "P", "B"]
    return ("\r\n".join(lines) + "\r\n").encode()


class FilesTest(QuorvineTest):
    def path(self, name):
        return os.path.join(self.characters, name)

    def write(self, name, data):
        with open(self.path(name), "wb") as f:
            f.write(data)

    def read(self, name):
        with open(self.path(name), "rb") as f:
            return f.read()

    def program_pid(self, q):
        """The process id of quorvine inside the tmux pane."""
        shell = subprocess.run(["tmux", "list-panes", "-t", q.name, "-F", "#{pane_pid}"],
                               capture_output=True, text=True, check=True).stdout.split()[0]
        deadline = time.time() + 10
        while time.time() < deadline:
            children = subprocess.run(["pgrep", "-P", shell], capture_output=True, text=True).stdout
            for child in children.split():
                with open(f"/proc/{child}/cmdline", "rb") as f:
                    if f.read().split(b"\0")[0].endswith(b"quorvine"):
                        return int(child)
            time.sleep(0.1)
        self.fail("quorvine is not running in the pane")

    def save(self, q):
        q.keys("s")
        q.wait_for("Character saved to disk")
        q.keys("Space")
        return q.wait_for("Q-Quit from Quorvine")

    def quit(self, q):
        q.keys("q")
        deadline = time.time() + 10
        while time.time() < deadline:
            shown = q.screen()
            if "quit? (y/n)" in shown:
                q.keys("y")
                break
            if os.path.exists(q.status_file):
                break
            time.sleep(0.1)
        self.assertEqual(q.exit_status(), 0)

    def raise_strength(self, q):
        q.keys("e")
        q.wait_for("A-Edit attributes")
        q.keys("a", "+")
        q.wait_for("+10  ST:  11")
        q.keys("Escape", "Escape")
        return q.wait_for("Q-Quit from Quorvine")

    def test_names_that_share_a_save_file_are_never_taken_for_each_other(self):
        self.write("Brom_Iro.SAV", save_file("Brom Ironfist", "13"))
        wrapped = "Brom_Iro.SAV holds the character Brom Ironfist. Load Brom Ironfist (y),"
        # "y" loads the character the file holds.
        q = self.start("FANTASY")
        answer(q, "Character/template name?", "Brom Ironwood")
        q.wait_for(wrapped)
        q.wait_for("or start Brom Ironwood as a new character (n)?")
        q.keys("y")
        q.wait_for("Name: Brom Ironfist")
        q.wait_for("ST:  13")
        self.quit(q)

        # "n" starts Brom Ironwood anew; saving asks before the file of Brom Ironfist goes.
        q = self.start("FANTASY")
        answer(q, "Character/template name?", "Brom Ironwood")
        q.wait_for(wrapped)
        q.keys("n")
        answer(q, "press Enter if none ?")
        answer(q, "surname")
        answer(q, "*YOUR* name", "Pat")
        q.wait_for("Name: Brom Ironwood")
        q.keys("s")
        q.wait_for("Brom_Iro.SAV holds the character Brom Ironfist. Replace it (y/n)?")
        q.keys("n")
        # The note says so, and how to save under another name; it grows to show it all.
        wait_for_all(q, "Brom Ironwood was not saved: Brom_Iro.SAV holds Brom Ironfist. R renames this",
                     "\u2502 character.")
        q.keys("Space")
        q.wait_for("Q-Quit from Quorvine")
        self.assertEqual(self.read("Brom_Iro.SAV"), save_file("Brom Ironfist", "13"))
        q.keys("s")
        q.wait_for("Replace it (y/n)?")
        q.keys("y")
        q.wait_for("Character saved to disk")
        q.keys("Space")
        self.assertIn(b"\r\nBrom Ironwood\r\n", self.read("Brom_Iro.SAV"))
        self.quit(q)

        # The file's own name, as the listing shows it, loads at once.
        q = self.start("FANTASY")
        answer(q, "Character/template name?", "brom_iro")
        q.wait_for("Name: Brom Ironwood")
        self.quit(q)

    def test_josé_gives_a_well_formed_export_and_sheet(self):
        q = self.start("FANTASY")
        new_character(q, "José", "Zoë")
        self.save(q)
        q.keys("p")
        q.wait_for("not found (nor .jpg nor .gif)", timeout=20)
        q.keys("Space")
        q.wait_for("generated.")
        screen = q.screen()
        self.assertIn('HTML file "José.htm" generated.', screen)
        q.keys("Space")
        q.wait_for("Q-Quit from Quorvine")
        self.quit(q)
        # The files are named in UTF-8, as ls shows them; the save file holds the code page.
        names = os.listdir(self.characters)
        self.assertIn("José.SAV", names)
        self.assertIn(b"\r\nJos\x82\r\n", self.read("José.SAV"))
        for name in ("José.SVX", "José.htm"):
            self.assertIn(name, names)
            checked = subprocess.run(["xmllint", "--noout", "--nonet", "--loaddtd",
                                      os.path.join(self.characters, name)],
                                     capture_output=True, text=True)
            self.assertEqual(checked.returncode, 0, checked.stderr)
        self.assertIn("<name>José</name>".encode(), self.read("José.SVX"))
        self.assertIn("<playerName>Zoë</playerName>".encode(), self.read("José.SVX"))

        # The name as the shell passes it (UTF-8) finds the character; a portrait named as the
        # screen spells the name is linked by an address that reaches it.
        q = self.start("FANTASY", "José")
        q.wait_for("Name: José", timeout=20)
        self.quit(q)
        shutil.copy(os.path.join(DATA, "gurps.png"), self.path("José.PNG"))
        sheet = subprocess.run([BINARY, "--sheet", "FANTASY", "José"], cwd=self.characters,
                               env={**os.environ, "QUORVINE_DIR": DATA}, capture_output=True,
                               timeout=60, stdin=subprocess.DEVNULL)
        self.assertEqual(sheet.returncode, 0, sheet.stderr)
        text = self.read("José.htm").decode("utf-8")
        sources = re.findall(r'<img src="([^"]*)" alt="portrait of José"', text)
        self.assertEqual(sources, ["Jos%C3%A9.PNG"])
        self.assertTrue(os.path.isfile(self.path(urllib.parse.unquote(sources[0]))))

        # A save file named in the code page, as earlier versions wrote it, is still found.
        os.rename(self.path("José.SAV"), os.path.join(os.fsencode(self.characters), b"Jos\x82.SAV"))
        sheet = subprocess.run([BINARY, "--sheet", "FANTASY", "José", "--text", "-o", "-"],
                               cwd=self.characters, env={**os.environ, "QUORVINE_DIR": DATA},
                               capture_output=True, timeout=60, stdin=subprocess.DEVNULL)
        self.assertEqual((sheet.returncode, sheet.stderr), (0, b""))
        self.assertIn("Character: José".encode(), sheet.stdout)
        q = self.start("FANTASY", "José")
        q.wait_for("Name: José", timeout=20)
        self.quit(q)

    def test_kills_during_saves_leave_no_temporary_after_the_next_save(self):
        q = self.start("FANTASY")
        new_character(q)
        self.save(q)
        self.quit(q)
        for attempt in range(8):
            q = self.start("FANTASY", "Tester")
            q.wait_for("Q-Quit from Quorvine", timeout=20)
            pid = self.program_pid(q)
            q.keys("s")
            time.sleep(random.uniform(0.0, 0.05))
            os.kill(pid, signal.SIGKILL)
            q.exit_status()
            q.close()
        # A temporary of an ended process, as a kill at the wrong moment leaves one.
        ended = subprocess.Popen(["true"])
        ended.wait()
        for name in ("Tester.SAV", "Tester.SVX"):
            self.write(f"{name}.~{ended.pid}~Ab12Cd", b"partial")
        q = self.start("FANTASY", "Tester")
        q.wait_for("Q-Quit from Quorvine", timeout=20)
        self.save(q)
        self.quit(q)
        self.assertEqual(sorted(os.listdir(self.characters)), ["Tester.SAV", "Tester.SVX"])

    def test_a_read_only_save_file_is_not_replaced(self):
        q = self.start("FANTASY")
        new_character(q)
        self.save(q)
        before = self.read("Tester.SAV")
        os.chmod(self.path("Tester.SAV"), 0o444)
        self.raise_strength(q)
        q.keys("s")
        q.wait_for("Could not write Tester.SAV: read-only, press any key")
        q.keys("Space")
        q.wait_for("Q-Quit from Quorvine")
        self.assertEqual(self.read("Tester.SAV"), before)
        q.keys("q")
        q.wait_for("quit? (y/n)")  # the changes are still unsaved
        q.keys("y")
        self.assertEqual(q.exit_status(), 0)

    def test_a_fifo_save_file_is_refused_without_waiting(self):
        os.mkfifo(self.path("Tester.SAV"))
        q = self.start("FANTASY", "Tester")
        q.wait_for("Could not read Tester.SAV: not a regular file", timeout=20)
        q.wait_for("Character/template name?")
        q.keys("Enter")
        self.assertEqual(q.exit_status(), 0)
        started = time.time()
        sheet = subprocess.run([BINARY, "--sheet", "FANTASY", "Tester"], cwd=self.characters,
                               env={**os.environ, "QUORVINE_DIR": DATA}, capture_output=True,
                               text=True, errors="replace", timeout=30, stdin=subprocess.DEVNULL)
        self.assertNotEqual(sheet.returncode, 0)
        self.assertLess(time.time() - started, 20)

    def tool(self, *args):
        started = time.time()
        result = subprocess.run([BINARY, *args], cwd=self.characters,
                                env={**os.environ, "QUORVINE_DIR": DATA}, capture_output=True,
                                text=True, errors="replace", timeout=30, stdin=subprocess.DEVNULL)
        self.assertLess(time.time() - started, 20, args)
        return result

    def test_the_tools_refuse_what_is_no_regular_file_and_read_every_line_end(self):
        os.mkfifo(self.path("Fifo.SAV"))
        os.symlink("/dev/zero", self.path("Zero.TPL"))
        for args in (["--sheet", "FANTASY", "Fifo"], ["--check", "FANTASY", "Zero"],
                     ["--sheet", "FANTASY", "./Fifo.SAV"], ["--diff", "FANTASY", "Zero", "Fifo"], ["--check", "FANTASY", "./Zero.TPL"]):
            with self.subTest(args=args):
                result = self.tool(*args)
                self.assertEqual(result.returncode, 2, result.stderr)
                if args[-1].startswith("./"):
                    self.assertIn(f"{args[-1]} could not be read: not a regular file", result.stderr)

        # A lone CR ends a line as CR LF does; the genre line is checked before reading.
        crlf = save_file("Lone")
        self.write("Lone.SAV", crlf)
        self.write("lone-cr.sav", crlf.replace(b"\r\n", b"\r"))
        self.assertEqual(self.tool("--diff", "FANTASY", "Lone", "./lone-cr.sav").returncode, 0)
        result = self.tool("--check", "MODERN", "./lone-cr.sav")
        self.assertEqual(result.returncode, 1)
        self.assertIn('./lone-cr.sav:2: the character was made with the genre "Quorvine Sample '
                      'Fantasy"', result.stderr + result.stdout)

        # An item whose name starts with a NUL has no name: reported unknown at its line.
        self.write("Nul.SAV", crlf.replace(b"\r\nP\r\n", b"\r\ne     1  0   2.50     40 255 "
                                                          b"\0Lantern\r\nP\r\n", 1))
        result = self.tool("--check", "FANTASY", "Nul")
        self.assertEqual(result.returncode, 1)
        self.assertIn('Nul.SAV:12: equipment "" is not defined by the genre',
                      result.stderr + result.stdout)

    def test_sighup_with_unsaved_changes_leaves_a_recovered_copy_that_is_offered(self):
        q = self.start("FANTASY")
        new_character(q)
        self.save(q)
        self.raise_strength(q)
        # A lost connection may bring more than one: the shell passes its SIGHUP on, and a
        # SIGTERM may follow. None of them cuts the recovery copy short.
        pid = self.program_pid(q)
        for sent in (signal.SIGHUP, signal.SIGTERM, signal.SIGHUP):
            os.kill(pid, sent)
        self.assertEqual(q.exit_status(), 1)
        self.assertIn(b"\r\n11\r\n", self.read("Tester.RCV"))
        self.assertNotIn(b"\r\n11\r\n", self.read("Tester.SAV"))

        q = self.start("FANTASY")
        answer(q, "Character/template name?", "Tester")
        q.wait_for("A recovered copy of Tester from ")
        q.wait_for(" exists. Load it (y/n)?")
        q.keys("y")
        q.wait_for("+10  ST:  11")
        self.save(q)
        self.assertFalse(os.path.exists(self.path("Tester.RCV")))
        self.assertIn(b"\r\n11\r\n", self.read("Tester.SAV"))
        # SIGTERM ends the same way; without unsaved changes nothing is written.
        os.kill(self.program_pid(q), signal.SIGTERM)
        self.assertEqual(q.exit_status(), 1)
        self.assertFalse(os.path.exists(self.path("Tester.RCV")))

    def test_two_copies_saving_one_character_ask_before_the_later_save_replaces_the_earlier(self):
        self.write("Tester.SAV", save_file("Tester"))
        first = self.start("FANTASY", "Tester")
        first.wait_for("Q-Quit from Quorvine", timeout=20)
        second = self.start("FANTASY", "Tester")
        second.wait_for("Q-Quit from Quorvine", timeout=20)
        self.raise_strength(second)
        self.save(second)  # the file is still the one it loaded: no question
        saved_by_second = self.read("Tester.SAV")
        self.assertIn(b"\r\n11\r\n", saved_by_second)

        first.keys("e")
        first.wait_for("A-Edit attributes")
        first.keys("a", "+", "+")
        first.wait_for("+20  ST:  12")
        first.keys("Escape", "Escape")
        first.wait_for("Q-Quit from Quorvine")
        first.keys("s")
        first.wait_for("Tester.SAV was changed by another program since it was loaded. Replace")
        first.wait_for("(y/n)?")
        first.keys("n")
        first.wait_for("Q-Quit from Quorvine")
        self.assertEqual(self.read("Tester.SAV"), saved_by_second)
        first.keys("q")
        first.wait_for("quit? (y/n)")  # the changes are still unsaved
        first.keys("n")
        first.wait_for("Q-Quit from Quorvine")
        first.keys("s")
        first.wait_for("was changed by another program since it was loaded")
        first.keys("y")
        first.wait_for("Character saved to disk")
        first.keys("Space")
        first.wait_for("Q-Quit from Quorvine")
        self.assertIn(b"\r\n12\r\n", self.read("Tester.SAV"))
        self.quit(first)
        self.quit(second)

    def test_every_ending_signal_from_outside_leaves_the_recovery_copy_and_no_temporary(self):
        self.write("Tester.SAV", save_file("Tester"))
        before = self.read("Tester.SAV")
        ending = [signal.SIGINT, signal.SIGQUIT, signal.SIGPIPE, signal.SIGUSR1, signal.SIGUSR2,
                  signal.SIGALRM, signal.SIGXCPU, signal.SIGRTMIN + 2]
        for sent in ending:
            with self.subTest(signal=sent):
                q = self.start("FANTASY", "Tester")
                q.wait_for("Q-Quit from Quorvine", timeout=20)
                self.raise_strength(q)
                os.kill(self.program_pid(q), sent)
                self.assertEqual(q.exit_status(), 1)
                q.close()
                self.assertIn(b"\r\n11\r\n", self.read("Tester.RCV"))
                self.assertEqual(self.read("Tester.SAV"), before)
                os.remove(self.path("Tester.RCV"))
        # A signal in the middle of a save lets it finish: the file is whole, the temporaries
        # are gone.
        q = self.start("FANTASY", "Tester")
        q.wait_for("Q-Quit from Quorvine", timeout=20)
        self.save(q)
        self.quit(q)
        q.close()
        for attempt, sent in enumerate([signal.SIGINT, signal.SIGUSR1, signal.SIGPIPE] * 2):
            with self.subTest(attempt=attempt):
                q = self.start("FANTASY", "Tester")
                q.wait_for("Q-Quit from Quorvine", timeout=20)
                pid = self.program_pid(q)
                q.keys("s")
                time.sleep(random.uniform(0.0, 0.05))
                os.kill(pid, sent)
                self.assertEqual(q.exit_status(), 1)
                q.close()
                left = sorted(n for n in os.listdir(self.characters) if n != "Tester.RCV")
                self.assertEqual(left, ["Tester.SAV", "Tester.SVX"])
                self.assertTrue(self.read("Tester.SAV").endswith(b"\r\nB\r\n"))

    def test_a_signal_before_any_character_is_chosen_writes_no_recovery_copy(self):
        q = self.start("FANTASY")
        q.wait_for("Character/template name?", timeout=20)
        os.kill(self.program_pid(q), signal.SIGTERM)
        q.keys("x")
        self.assertEqual(q.exit_status(), 1)
        q.close()
        self.assertEqual([n for n in os.listdir(self.characters) if n.endswith(".RCV")], [])


if __name__ == "__main__":
    unittest.main()
