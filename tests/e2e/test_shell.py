import os
import shutil
import unittest

from e2e_support import DATA, QuorvineTest, new_character


class ShellTest(QuorvineTest):
    def test_opening_screens_genre_menu_help_and_quit(self):
        q = self.start()
        q.wait_for("Quorvine v6.66i")
        q.wait_for("Press any key to continue", timeout=15)
        q.keys("Space")
        screen = q.wait_for("Which one do you want to use")
        self.assertIn("FANTASY", screen)
        self.assertIn("MODERN", screen)
        q.text("FANTASY")
        q.keys("Enter")
        screen = new_character(q)
        self.assertIn("E-Edit/view character", screen)
        self.assertIn("Q-Quit from Quorvine", screen)
        q.keys("F1")
        q.wait_for("Help for Quorvine")
        q.keys("Space")
        q.wait_for("Select one")
        q.keys("Escape")
        q.wait_for("Select one")
        q.keys("q")
        self.assertEqual(q.exit_status(), 0)

    def test_genre_as_argument_reads_the_data_files(self):
        q = self.start("FANTASY")
        q.wait_for("items read from the data files.", timeout=20)
        new_character(q)
        q.keys("d")
        screen = q.wait_for("Press any key to continue")
        self.assertIn("There were no undefined symbols", screen)
        q.keys("Space")
        q.wait_for("Select one")
        q.keys("q")
        self.assertEqual(q.exit_status(), 0)

    def test_missing_opening_screens_show_the_readme_and_stop(self):
        empty = os.path.join(self.workdir, "program")
        os.mkdir(empty)
        shutil.copy(os.path.join(DATA, "README.1ST"), empty)
        q = self.start(data=empty)
        q.wait_for("Press ENTER to finish")
        q.keys("Enter")
        self.assertEqual(q.exit_status(), 1)
        screen = q.screen()
        self.assertIn('The file "QUORVINE.SCR" is not in this directory', screen)

    def test_small_terminal_is_refused(self):
        q = self.start(width=70, height=20)
        self.assertEqual(q.exit_status(), 1)
        self.assertIn("80", q.screen())


if __name__ == "__main__":
    unittest.main()
