"""Hostile conditions: Ctrl-C anywhere, a resized terminal, saving where nothing can be written,
and memory running out. Each must end or carry on cleanly, with the terminal usable afterwards."""

import os
import shlex
import shutil
import subprocess
import sys
import tempfile
import time
import unittest
import uuid

from e2e_support import BINARY, DATA, QuorvineTest, new_character
from tmux_session import Session

GENRE_MAKER = os.path.join(os.path.dirname(__file__), "../../bench/gurpsdat/make_genre.py")
# Terminal modes a usable shell needs back after the program: line editing, echo, Ctrl-C,
# and CR/LF handling both ways.
SANE_MODES = ("icanon", "echo", "isig", "icrnl", "opost", "onlcr")


class ShellSession(Session):
    """A session that also keeps `stty -a` as the shell sees it before and after the program
    and the program's process id, and can run the program under a limit of virtual memory
    (kB)."""

    def __init__(self, binary, args=(), cwd=None, env=None, width=80, height=25, memory_kb=None):
        self.name = "quorvine-e2e-" + uuid.uuid4().hex[:8]
        self.status_file = tempfile.mktemp(prefix="quorvine-status-")
        self.modes_file = self.status_file + ".stty"
        self.modes_before_file = self.status_file + ".stty-before"
        self.pid_file = self.status_file + ".pid"
        command = " ".join(shlex.quote(a) for a in [binary, *args])
        environment = " ".join(f"{k}={shlex.quote(v)}" for k, v in (env or {}).items())
        limit = f"ulimit -v {memory_kb}; " if memory_kb else ""
        # The program replaces a shell that wrote its process id first.
        run = f"sh -c 'echo $$ > {shlex.quote(self.pid_file)}; exec \"$0\" \"$@\"' {command}"
        script = (f"cd {shlex.quote(cwd or os.getcwd())} && "
                  f"stty -a > {shlex.quote(self.modes_before_file)}; {limit}env "
                  f"TERM=xterm-256color {environment} {run}; s=$?; "
                  f"stty -a > {shlex.quote(self.modes_file)}; "
                  f"echo $s > {shlex.quote(self.status_file)}; sleep 30")
        subprocess.run(["tmux", "new-session", "-d", "-s", self.name, "-x", str(width),
                        "-y", str(height), "bash", "-c", script], check=True)

    def terminal_modes(self, before=False):
        with open(self.modes_before_file if before else self.modes_file) as f:
            return f.read().split()

    def pid(self, timeout=10.0):
        deadline = time.time() + timeout
        while time.time() < deadline:
            if os.path.exists(self.pid_file):
                with open(self.pid_file) as f:
                    content = f.read().strip()
                if content:
                    return int(content)
            time.sleep(0.1)
        raise AssertionError("the program did not start")

    def pane_flags(self):
        result = subprocess.run(["tmux", "display-message", "-p", "-t", self.name,
                                 "#{alternate_on} #{cursor_flag}"],
                                capture_output=True, text=True, check=True)
        alternate, cursor = result.stdout.split()
        return {"full-screen": alternate == "1", "cursor shown": cursor == "1"}

    def resize(self, width, height):
        subprocess.run(["tmux", "set-option", "-t", self.name, "window-size", "manual"],
                       capture_output=True)
        subprocess.run(["tmux", "resize-window", "-t", self.name, "-x", str(width),
                        "-y", str(height)], check=True)
        time.sleep(0.5)

    def close(self):
        super().close()
        for file in (self.modes_file, self.modes_before_file, self.pid_file):
            if os.path.exists(file):
                os.unlink(file)


def without_size(modes):
    """`stty -a` words without the terminal's rows and columns."""
    words = list(modes)
    for name in ("rows", "columns"):
        if name in words:
            at = words.index(name)
            del words[at:at + 2]
    return words


def sanitized_build():
    with open(BINARY, "rb") as f:
        return b"__asan_init" in f.read()


class RobustnessTest(QuorvineTest):
    def start_checked(self, *args, cwd=None, data=DATA, width=80, height=25, memory_kb=None,
                      env=None):
        session = ShellSession(BINARY, args, cwd=cwd or self.characters,
                               env={"QUORVINE_DIR": data, **(env or {})}, width=width,
                               height=height, memory_kb=memory_kb)
        self.addCleanup(session.close)
        return session

    def assertEndedSanely(self, q, status=1):
        self.assertEqual(q.exit_status(), status)
        modes = q.terminal_modes()
        self.assertEqual([m for m in SANE_MODES if m not in modes], [], " ".join(modes))
        # Every mode as it was before the program, the size aside (a test may resize).
        self.assertEqual(without_size(modes), without_size(q.terminal_modes(before=True)))
        self.assertEqual(q.pane_flags(), {"full-screen": False, "cursor shown": True})

    def quit(self, q):
        """Ctrl-C where commands work quits, asking first when the character changed."""
        q.keys("C-c")
        time.sleep(0.3)
        if "quit? (y/n)" in q.screen():
            q.keys("y")


class InterruptTest(RobustnessTest):
    def test_ctrl_c_cancels_questions_and_quits_where_commands_work(self):
        def genre_question(q):
            q.wait_for("Press any key to continue", timeout=15)
            q.keys("Space")
            q.wait_for("Which one do you want to use")
            q.text("FANT")
            q.keys("C-c")
            # The line editor takes no Esc: the question is still there to answer.
            q.text("ASY")
            q.keys("Enter")
            new_character(q)

        def main_menu(q):
            new_character(q)

        def edit_list(q):
            new_character(q)
            q.keys("e", "a", "+")
            q.wait_for("+10  ST:  11")
            q.keys("Escape", "s")
            q.wait_for("skill categories shown")
            q.keys("C-c")
            q.wait_for("quit? (y/n)")
            q.keys("C-c")
            # Esc in the question means no: the list is still there.
            q.wait_for("skill categories shown")

        def number_prompt(q):
            new_character(q)
            q.keys("e", "a", "Space", "l")
            q.wait_for("Enter the new level:")
            q.text("1")
            q.keys("C-c")
            q.text("1")
            q.keys("Enter")
            q.wait_for("+10  ST:  11")
            q.keys("Escape")

        def text_prompt(q):
            new_character(q)
            q.keys("e", "v", "Space", "Enter")
            q.wait_for("Enter the new advantage:")
            q.text("Luc")
            q.keys("C-c")
            # Esc in the line editor empties the answer.
            self.assertNotIn("Luc", q.screen())
            q.keys("Enter")

        cases = [("genre question", (), genre_question, 0),
                 ("unchanged main menu", ("FANTASY",), main_menu, 0),
                 ("edit list", ("FANTASY",), edit_list, 0),
                 ("AskInteger prompt", ("FANTASY",), number_prompt, 0),
                 ("AskString prompt", ("FANTASY",), text_prompt, 0)]
        for name, args, reach, status in cases:
            with self.subTest(name):
                q = self.start_checked(*args)
                reach(q)
                self.quit(q)
                self.assertEndedSanely(q, status=status)
                q.close()


class ResizeTest(RobustnessTest):
    def test_shrinking_and_restoring_the_terminal_redraws_the_screen(self):
        cases = [("main menu", (), "Select one"),
                 ("edit list", ("e", "s"), "skill categories shown")]
        for name, keys, shown in cases:
            with self.subTest(name):
                q = self.start_checked("FANTASY", height=30)
                new_character(q)
                q.keys(*keys)
                before = q.wait_for(shown)
                for width, height in ((60, 20), (79, 24), (80, 30)):
                    q.resize(width, height)
                self.assertEqual(q.screen(), before)
                # Still answering keys: help and back.
                q.keys("F1")
                q.wait_for("Help for Quorvine")
                q.keys("Space")
                self.assertEqual(q.wait_for(shown), before)
                self.quit(q)
                self.assertEndedSanely(q, status=0)
                q.close()


class FailedSaveTest(RobustnessTest):
    """The save directory is a small file system of its own (as root) so that it can be made
    read-only or full whatever the permissions say."""

    def setUp(self):
        super().setUp()
        self.directory = os.path.join(self.workdir, "saves")
        os.mkdir(self.directory)
        self.mounted = False
        if os.geteuid() == 0:
            mounted = subprocess.run(["mount", "-t", "tmpfs", "-o", "size=64k", "tmpfs",
                                      self.directory], capture_output=True)
            if mounted.returncode != 0:
                self.skipTest("running as root but tmpfs cannot be mounted: "
                              + mounted.stderr.decode().strip())
            self.mounted = True
            self.addCleanup(self.unmount)

    def unmount(self):
        for _ in range(50):
            if subprocess.run(["umount", self.directory], capture_output=True).returncode == 0:
                return
            time.sleep(0.1)
        subprocess.run(["umount", "-l", self.directory], capture_output=True)

    def make_writable(self):
        if self.mounted:
            subprocess.run(["mount", "-o", "remount,rw", self.directory], check=True)
        else:
            os.chmod(self.directory, 0o755)
        for entry in os.listdir(self.directory):
            path = os.path.join(self.directory, entry)
            # A sheet brings its images along, some in a directory of their own.
            if os.path.isdir(path):
                shutil.rmtree(path)
            else:
                os.unlink(path)

    def make_read_only(self):
        if self.mounted:
            subprocess.run(["mount", "-o", "remount,ro", self.directory], check=True)
        else:
            os.chmod(self.directory, 0o555)
            self.addCleanup(self.make_writable)

    def fill_disk(self):
        if not self.mounted:
            self.skipTest("a full disk needs a file system of its own (run as root)")
        with open(os.path.join(self.directory, "filler"), "wb", buffering=0) as f:
            try:
                while True:
                    f.write(b"\0" * 1024)
            except OSError:
                pass

    def saved_then_changed(self):
        """A session at the main menu with Tester.SAV and Tester.htm written and then the
        character changed."""
        q = self.start_checked("FANTASY", cwd=self.directory)
        new_character(q)
        q.keys("s")
        q.wait_for("Character saved to disk")
        q.keys("Space")
        q.keys("p")
        q.wait_for("not found (nor .jpg nor .gif)")
        q.keys("Space")
        q.wait_for('HTML file "Tester.htm" generated.')
        q.keys("Space")
        q.keys("e", "a", "Enter")
        q.wait_for("+10  ST:  11")
        q.keys("Escape", "Escape")
        q.wait_for("E-Edit/view character")
        return q

    def test_a_save_or_sheet_that_cannot_be_written_keeps_the_old_file_and_the_changes(self):
        cases = [("read-only directory", self.make_read_only,
                  ("Read-only file system", "Permission denied")),
                 ("full disk", self.fill_disk, ("No space left on device",))]
        for name, condition, reasons in cases:
            with self.subTest(name):
                self.make_writable()
                q = self.saved_then_changed()
                old = {}
                for file in ("Tester.SAV", "Tester.htm"):
                    with open(os.path.join(self.directory, file), "rb") as f:
                        old[file] = f.read()
                files = sorted(os.listdir(self.directory))
                condition()
                for keys, alert in ((("s",), "Could not write Tester.SAV: "),
                                    (("p", "Space"),
                                     'The HTML file "Tester.htm" could not be written: ')):
                    q.keys(*keys)
                    screen = q.wait_for(alert)
                    self.assertTrue(any(alert + r in screen for r in reasons), screen)
                    q.keys("Space")
                    q.wait_for("E-Edit/view character")
                for file, content in old.items():
                    with open(os.path.join(self.directory, file), "rb") as f:
                        self.assertEqual(f.read(), content, file)
                self.assertEqual(sorted(os.listdir(self.directory)),
                                 sorted(files + (["filler"] if name == "full disk" else [])))
                q.keys("q")
                q.wait_for("quit? (y/n)")
                q.keys("y")
                self.assertEndedSanely(q, status=0)
                q.close()


class MemoryTest(RobustnessTest):
    def test_running_out_of_memory_while_reading_stops_with_the_message(self):
        if sanitized_build():
            self.skipTest("the sanitizers reserve more address space than any limit allows")
        if not os.path.exists(GENRE_MAKER):
            self.skipTest("no genre generator at " + GENRE_MAKER)
        genre = os.path.join(self.workdir, "genre")
        os.mkdir(genre)
        subprocess.run([sys.executable, GENRE_MAKER, "60000", genre], check=True,
                       capture_output=True)
        for name in ("QUORVINE.SCR", "QUORVINE.HLP", "QUORVINE.CSS", "QUORVINE.GRI",
                     "README.1ST"):
            shutil.copy(os.path.join(DATA, name), genre)
        # Start-up and the sample genre fit in well under the smallest limit; 60,000 items need
        # about 50 MB. Whether the pool or a growing table meets the limit first depends on
        # where it falls, so several limits are tried.
        for limit_kb in (12000, 16000, 20000, 24000):
            with self.subTest(limit_kb=limit_kb):
                q = self.start_checked("SYNTH", data=genre, memory_kb=limit_kb)
                self.assertEndedSanely(q)
                screen = q.screen()
                self.assertIn("Out of memory.  Aborting.", screen)
                self.assertIn("Reading data file", screen)
                q.close()

if __name__ == "__main__":
    unittest.main()
