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
