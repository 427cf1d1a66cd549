"""Shared set-up of the end-to-end tests: the binary, the data directory, a scratch directory."""

import os
import shutil
import subprocess
import tempfile
import time
import unittest

from tmux_session import Session

BINARY = os.environ.get("QUORVINE_BINARY", os.path.join(os.path.dirname(__file__), "../../build/quorvine"))
DATA = os.environ.get("QUORVINE_DATA", os.path.join(os.path.dirname(__file__), "../../data"))


def _pane_terminal():
    """The terminal type that matches the key sequences tmux sends (Home is ESC [ 1 ~ there)."""
    for name in ("tmux-256color", "screen-256color"):
        if subprocess.run(["infocmp", name], capture_output=True).returncode == 0:
            return name
    return "xterm-256color"


PANE_TERMINAL = _pane_terminal()


class QuorvineTest(unittest.TestCase):
    def setUp(self):
        self.workdir = tempfile.mkdtemp(prefix="quorvine-e2e-")
        # A parent of its own, so support files are not found next to the scratch directory.
        self.characters = os.path.join(self.workdir, "characters")
        os.mkdir(self.characters)

    def tearDown(self):
        shutil.rmtree(self.workdir, ignore_errors=True)

    def start(self, *args, data=DATA, width=80, height=25):
        session = Session(BINARY, args, cwd=self.characters,
                          env={"QUORVINE_DIR": data, "TERM": PANE_TERMINAL},
                          width=width, height=height)
        self.addCleanup(session.close)
        return session


def new_character(q, name="Tester", player="Pat"):
    """Answers the character-name dialogue with a new name and reaches the main menu."""
    q.wait_for("Character/template name?", timeout=20)
    q.text(name)
    q.keys("Enter")
    q.wait_for("press Enter if none ?")
    q.keys("Enter")
    q.wait_for("surname")
    q.keys("Enter")
    q.wait_for("*YOUR* name")
    q.text(player)
    q.keys("Enter")
    return q.wait_for("Select one")


def buy_chainmail_suit(q):
    """From the main menu: the equipment screen, where a Chainmail Suit is bought."""
    q.keys("e")
    q.wait_for("A-Edit attributes")
    q.keys("o")
    q.wait_for("E-Buy/sell equipment")
    q.keys("e")
    q.wait_for("equipment categories shown")
    q.keys("b", "Enter")
    q.wait_for("Body Armor shown")
    q.keys("c", "c", "Enter")
    q.wait_for("a   1 Chainmail Suit")


def buy_broadsword_points(q, points):
    """From the skill categories: Melee Combat, then POINTS put into Broadsword by its P command."""
    q.wait_for("skill categories shown")
    q.keys("m", "m", "m", "Enter")
    q.wait_for("Melee Combat shown")
    q.keys("b", "Space")
    q.wait_for("P-Enter points")
    q.keys("p")
    answer(q, "Enter the number of skill points:", points)


def wait_for_all(q, *texts, timeout=10.0):
    """Waits until every text is on the screen at once and returns that screen."""
    deadline = time.time() + timeout
    while True:
        screen = q.screen()
        if all(t in screen for t in texts):
            return screen
        if time.time() > deadline:
            missing = [t for t in texts if t not in screen]
            raise AssertionError(f"{missing!r} did not appear; screen was:\n{screen}")
        time.sleep(0.1)


def answer(q, prompt, reply=""):
    """Waits for a prompt, types the reply and presses Enter."""
    q.wait_for(prompt)
    if reply:
        q.text(reply)
    q.keys("Enter")


def row(screen, number, first=0, last=79):
    """The text of one screen row between two columns (both included)."""
    lines = screen.split("\n")
    return lines[number][first:last + 1] if number < len(lines) else ""


def left(screen, number):
    return row(screen, number, 0, 39)


def right(screen, number):
    return row(screen, number, 40, 79)
