"""Reading a genre whose packages give items that would ask: nothing is asked, nothing waits."""

import os
import shutil
import subprocess
import unittest

from e2e_support import BINARY, DATA, QuorvineTest

ASKING = os.path.join(os.path.dirname(os.path.abspath(__file__)), "../fixtures/gurpsdat/asking")


class ReadingTest(QuorvineTest):
    def setUp(self):
        super().setUp()
        for name in ("ASKING.GEN", "ASKING.DTA"):
            shutil.copy(os.path.join(ASKING, name), self.characters)

    def test_check_runs_to_its_end_without_a_question(self):
        result = subprocess.run([BINARY, "--check", "ASKING"], cwd=self.characters,
                                env={**os.environ, "QUORVINE_DIR": DATA}, capture_output=True,
                                text=True, errors="replace", timeout=60, stdin=subprocess.DEVNULL)
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
        for text in ("prerequisites", "press any key", "Press any key", "modifiers available",
                     "Undefined counter", "Stopped"):
            self.assertNotIn(text, result.stdout + result.stderr)
        # Quiet on success: nothing found, nothing said.
        self.assertEqual((result.stdout, result.stderr), ("", ""))

    def test_full_screen_start_reaches_the_name_dialogue_without_a_key(self):
        q = self.start("ASKING")
        screen = q.wait_for("Character/template name?", timeout=20)
        self.assertIn("items read from the data files.", screen)
        self.assertNotIn("prerequisites", screen)
        q.keys("Escape")


if __name__ == "__main__":
    unittest.main()
