"""Shared set-up of the end-to-end tests: the binary, the data directory, a scratch directory."""

import os
import shutil
import tempfile
import unittest

from tmux_session import Session

BINARY = os.environ.get("QUORVINE_BINARY", os.path.join(os.path.dirname(__file__), "../../build/quorvine"))
DATA = os.environ.get("QUORVINE_DATA", os.path.join(os.path.dirname(__file__), "../../data"))


class QuorvineTest(unittest.TestCase):
    def setUp(self):
        self.workdir = tempfile.mkdtemp(prefix="quorvine-e2e-")
        # A parent of its own, so support files are not found next to the scratch directory.
        self.characters = os.path.join(self.workdir, "characters")
        os.mkdir(self.characters)

    def tearDown(self):
        shutil.rmtree(self.workdir, ignore_errors=True)

    def start(self, *args, data=DATA, width=80, height=25):
        session = Session(BINARY, args, cwd=self.characters, env={"QUORVINE_DIR": data},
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
