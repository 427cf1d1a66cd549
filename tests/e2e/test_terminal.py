"""The real terminal: keys that used to be signals, signals from outside, suspending to the
shell, resizing, and screens without colours."""

import os
import re
import shlex
import signal
import subprocess
import time
import unittest
import uuid

from e2e_support import BINARY, DATA, buy_chainmail_suit, new_character, wait_for_all
from test_robustness import RobustnessTest

# SGR parameters that set a colour (the defaults 39 and 49 set none).
COLOUR_PARAMETER = re.compile(r"^(3[0-8]|4[0-8]|9[0-7]|10[0-7])$")
# An SGR sequence that switches reverse video on.
REVERSE = r"\x1b\[(?:[0-9]*;)*7(?:;[0-9]*)*m"


def sgr_parameters(escaped_screen):
    """Every parameter of every SGR sequence on a screen captured with its escapes."""
    for sequence in re.findall(r"\x1b\[([0-9;:]*)m", escaped_screen):
        yield from (p for p in re.split("[;:]", sequence) if p)


def escaped_screen(q):
    return subprocess.run(["tmux", "capture-pane", "-p", "-e", "-t", q.name],
                          capture_output=True, text=True, check=True).stdout


class KeysTest(RobustnessTest):
    def test_ctrl_c_and_ctrl_backslash_with_unsaved_changes_ask_before_quitting(self):
        for key in ("C-c", "C-\\"):
            with self.subTest(key):
                q = self.start_checked("FANTASY")
                new_character(q)
                q.keys("e", "a", "Enter")
                q.wait_for("+10  ST:  11")
                q.keys(key)
                q.wait_for("want to quit? (y/n)")
                q.keys("n")
                q.wait_for("+10  ST:  11")
                q.keys(key)
                q.wait_for("want to quit? (y/n)")
                q.keys("y")
                self.assertEndedSanely(q, status=0)
                q.close()

    def test_ctrl_s_does_not_freeze_the_screen(self):
        q = self.start_checked("FANTASY")
        q.wait_for("Character/template name?", timeout=20)
        q.keys("C-s")
        q.text("Abc")
        q.wait_for("Character/template name? Abc", timeout=2)
        q.keys("C-q")
        q.text("d")
        q.wait_for("Character/template name? Abcd", timeout=2)

    def test_a_character_without_a_code_page_form_is_refused_with_a_beep(self):
        q = self.start_checked("FANTASY")
        q.wait_for("Character/template name?", timeout=20)
        q.text("Jos\u00e9")  # é has a code page form
        q.wait_for("Character/template name? Jos\u00e9", timeout=2)
        self.assertEqual(bell(q), "0")
        q.text("\u00f8")
        deadline = time.time() + 5
        while bell(q) != "1" and time.time() < deadline:
            time.sleep(0.1)
        self.assertEqual(bell(q), "1")
        q.text("x")
        q.wait_for("Character/template name? Jos\u00e9x", timeout=2)


def bell(q):
    """Whether the pane's program has rung the bell since the session began."""
    return subprocess.run(["tmux", "display", "-p", "-t", q.name, "#{window_bell_flag}"],
                          capture_output=True, text=True, check=True).stdout.strip()


class SignalTest(RobustnessTest):
    def test_signals_from_outside_leave_the_terminal_sane(self):
        # Ending signals exit with status 1; a fault signal goes on to its earlier handler (the
        # default, or a sanitizer's), so only its status's being an error is checked.
        cases = [("SIGQUIT", 1), ("SIGPIPE", 1), ("SIGUSR1", 1), ("SIGALRM", 1), ("SIGTERM", 1),
                 ("SIGSEGV", None), ("SIGABRT", None)]
        for name, status in cases:
            with self.subTest(name):
                q = self.start_checked("FANTASY")
                new_character(q)
                os.kill(q.pid(), getattr(signal, name))
                self.assertEndedSanely(q, status=status if status is not None else q.exit_status())
                self.assertNotEqual(q.exit_status(), 0)
                q.close()


class SuspendTest(RobustnessTest):
    def test_ctrl_z_suspends_to_the_shell_and_fg_redraws_the_screen(self):
        name = "quorvine-e2e-" + uuid.uuid4().hex[:8]
        modes = os.path.join(self.workdir, "modes")
        subprocess.run(["tmux", "new-session", "-d", "-s", name, "-x", "80", "-y", "25",
                        "env", "PS1=$ ", "bash", "--norc", "--noprofile", "-i"], check=True)
        self.addCleanup(subprocess.run, ["tmux", "kill-session", "-t", name],
                        capture_output=True)

        class Pane:
            def __init__(self):
                self.name = name

            def screen(self):
                return subprocess.run(["tmux", "capture-pane", "-p", "-t", name],
                                      capture_output=True, text=True, check=True).stdout

        def send(*keys, literal=False):
            subprocess.run(["tmux", "send-keys", "-t", name, *(["-l"] if literal else []),
                            *keys], check=True)
            time.sleep(0.2)

        pane = Pane()
        send(f"cd {shlex.quote(self.characters)}; stty -a > {modes}.before; "
             f"QUORVINE_DIR={shlex.quote(DATA)} TERM=xterm-256color "
             f"{shlex.quote(os.path.abspath(BINARY))} FANTASY", "Enter")
        wait_for_all(pane, "Character/template name?", timeout=20)
        send("C-z")
        wait_for_all(pane, "Stopped")
        send(f"stty -a > {modes}.stopped; fg", "Enter")
        wait_for_all(pane, "Character/template name?")
        with open(modes + ".before") as before, open(modes + ".stopped") as stopped:
            self.assertEqual(stopped.read(), before.read())
        # Back in full-screen mode and answering keys.
        send("Tester", literal=True)
        wait_for_all(pane, "Character/template name? Tester")
        screen = pane.screen()
        self.assertNotIn("Stopped", screen)
        self.assertIn("Quorvine v", screen)


class ResizeFollowTest(RobustnessTest):
    def test_a_larger_terminal_shows_longer_lists_from_the_next_list_on(self):
        q = self.start_checked("FANTASY")
        new_character(q)
        steps = [((120, 40), "32 of 32 Melee Weapons shown"),
                 ((80, 25), "20 of 32 Melee Weapons shown")]
        for (width, height), header in steps:
            with self.subTest(f"{width}x{height}"):
                q.resize(width, height)
                q.keys("e", "o", "e")
                q.wait_for("equipment categories shown")
                q.keys("m", "m", "Enter")
                screen = q.wait_for(header)
                self.assertIn("Equipment", screen.split("\n")[0])
                self.assertIn("\u255a", screen.split("\n")[height - 1], "the frame's last row")
                q.keys("Escape", "Escape", "Escape", "Escape")
                q.wait_for("E-Edit/view character")
        self.quit(q)
        self.assertEndedSanely(q, status=0)

    def test_a_resize_inside_a_nested_list_lays_every_open_list_out_at_the_next_key(self):
        q = self.start_checked("FANTASY", width=120, height=40)
        new_character(q)
        q.keys("e", "s")
        q.wait_for("skill categories shown")
        q.keys("m", "m", "m", "Enter")
        q.wait_for("Melee Combat shown")
        q.resize(80, 25)
        q.keys("End")
        screen = q.wait_for("13 of ")
        rows = screen.split("\n")
        self.assertRegex(rows[10], r"^║13 of \d+ Melee Combat shown")
        self.assertTrue(rows[24].startswith("╚"), "the list's bottom border on the last row")
        self.assertNotEqual(rows[23][1:39].strip(), "", "the last line, where the cursor is")
        # The categories it was opened from are laid out anew too.
        q.keys("Escape")
        screen = q.wait_for("skill categories shown")
        self.assertTrue(screen.split("\n")[24].startswith("╚"))
        q.keys("Escape", "Escape")
        q.wait_for("E-Edit/view character")
        self.quit(q)
        self.assertEndedSanely(q, status=0)

    def test_a_resize_seen_by_an_alt_window_or_a_menu_is_followed_at_once(self):
        q = self.start_checked("FANTASY")
        new_character(q)
        q.keys("e", "s")
        q.wait_for("skill categories shown")
        # Under an Alt window: the list is laid out anew when the window closes.
        q.keys("M-p")
        q.wait_for("Summary of character points")
        q.resize(80, 40)
        q.keys("Escape")
        time.sleep(0.5)
        rows = q.screen().split("\n")
        self.assertNotIn("Summary of character points", "\n".join(rows))
        self.assertTrue(rows[39].startswith("╚"), "the list's bottom border on the last row")
        # At a menu: the next key lays the edit screen out anew, before the menu acts on it.
        q.keys("Escape", "Escape")
        q.wait_for("E-Edit/view character")
        q.resize(80, 25)
        q.keys("Down")
        time.sleep(0.5)
        rows = q.screen().split("\n")
        self.assertIn("P-Generate HTML file for printing", "\n".join(rows))
        self.assertTrue(rows[24].startswith("╚"), "the panels' bottom border on the last row")
        self.quit(q)
        self.assertEndedSanely(q, status=0)

    def test_an_items_details_under_its_menu_stay_at_the_foot_after_a_resize(self):
        q = self.start_checked("FANTASY")
        new_character(q)
        buy_chainmail_suit(q)
        q.keys("Right", "Space")
        q.wait_for("C-Add comment")
        time.sleep(0.3)

        def detail_rows(screen, height):
            rows = screen.split("\n")[:height]
            top = next(i for i, row in enumerate(rows) if row.startswith("┌") and "Chain" in row)
            return height - top

        before = detail_rows(q.screen(), 25)
        for width, height in ((80, 40), (80, 25)):
            with self.subTest(f"{width}x{height}"):
                q.resize(width, height)
                q.keys("Down")
                time.sleep(0.5)
                screen = q.screen()
                self.assertIn("C-Add comment", screen)
                self.assertEqual(detail_rows(screen, height), before)
                self.assertTrue(screen.split("\n")[height - 1].startswith("└"))
        q.keys("Escape", "Escape", "Escape", "Escape", "Escape")
        q.wait_for("E-Edit/view character")
        self.quit(q)
        self.assertEndedSanely(q, status=0)

    def test_below_80x25_the_screen_asks_to_be_enlarged_and_comes_back_whole(self):
        q = self.start_checked("FANTASY")
        new_character(q)
        q.keys("e", "s")
        before = q.wait_for("skill categories shown")
        q.resize(70, 20)
        screen = q.wait_for("Please enlarge the terminal to at least 80x25")
        self.assertEqual([line for line in screen.split("\n") if line.strip()],
                         [" " * 12 + "Please enlarge the terminal to at least 80x25"])
        # Keys typed meanwhile are not acted on.
        q.keys("Escape")
        q.resize(80, 25)
        self.assertEqual(q.wait_for("skill categories shown"), before)
        q.keys("Escape", "Escape")
        q.wait_for("E-Edit/view character")
        self.quit(q)
        self.assertEndedSanely(q, status=0)


class MonochromeTest(RobustnessTest):
    def test_without_colours_the_highlighted_row_is_in_reverse_video(self):
        cases = [("NO_COLOR", {"NO_COLOR": "1"}, ("FANTASY",)),
                 ("--mono", {}, ("--mono", "FANTASY"))]
        for name, environment, args in cases:
            with self.subTest(name):
                q = self.start_checked(*args, env=environment)
                new_character(q)
                time.sleep(0.3)
                screen = escaped_screen(q)
                colours = [p for p in sgr_parameters(screen) if COLOUR_PARAMETER.match(p)]
                self.assertEqual(colours, [])
                menu_row = next(line for line in screen.split("\n")
                                if "E-Edit/view character" in line)
                self.assertRegex(menu_row, REVERSE + r"E-Edit/view character")
                other_row = next(line for line in screen.split("\n")
                                 if "P-Generate HTML file for printing" in line)
                self.assertNotRegex(other_row, REVERSE + r"P-Generate")
                q.keys("Down")
                time.sleep(0.3)
                self.assertRegex(escaped_screen(q),
                                 REVERSE + r"P-Generate HTML file for printing")
                self.quit(q)
                self.assertEndedSanely(q, status=0)
                q.close()


if __name__ == "__main__":
    unittest.main()
