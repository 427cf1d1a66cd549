"""Saving, reloading, templates and the questions before unsaved changes are lost."""

import os
import shutil
import subprocess
import unittest
import xml.etree.ElementTree as ElementTree

from e2e_support import DATA, QuorvineTest, answer, buy_broadsword_points, new_character, wait_for_all


class SaveTest(QuorvineTest):
    def build_small_character(self, q):
        q.keys("e")
        q.wait_for("A-Edit attributes")
        q.keys("a", "+")
        q.wait_for("+10  ST:  11")
        q.keys("Escape", "v")
        q.wait_for("advantage categories shown")
        q.keys("p", "Enter")
        q.wait_for("Physical Advantages shown")
        q.keys("Enter", "Space")
        q.wait_for("C-Add comment")
        q.keys("c")
        answer(q, "New comment:", "keen ears")
        q.keys("Escape", "Escape", "s")
        buy_broadsword_points(q, "2")
        q.wait_for(" Broadsword               10  2.0 P/A ")
        q.keys("Escape", "Escape", "Escape")
        return q.wait_for("Q-Quit from Quorvine")

    def save(self, q, key="s"):
        q.keys(key)
        q.wait_for("Character saved to disk")
        q.keys("Space")
        return q.wait_for("Q-Quit from Quorvine")

    def read(self, name):
        with open(os.path.join(self.characters, name), "rb") as f:
            return f.read()

    def test_a_saved_character_reloads_the_same_and_saves_the_same_bytes(self):
        q = self.start("FANTASY")
        new_character(q, "Tester", "Pat")
        self.build_small_character(q)
        before = self.save(q)
        first_sav, first_svx = self.read("Tester.SAV"), self.read("Tester.SVX")
        self.assertTrue(first_sav.startswith(b"QUORVINE 11\r\n"))
        q.keys("q")
        self.assertEqual(q.exit_status(), 0)

        q = self.start("FANTASY", "Tester")
        self.assertEqual(q.wait_for("Q-Quit from Quorvine"), before)
        self.save(q)
        self.assertEqual(self.read("Tester.SAV"), first_sav)

        def without_save_date(svx):
            return [line for line in svx.split(b"\r\n") if b"<dateSaved>" not in line]
        self.assertEqual(without_save_date(self.read("Tester.SVX")), without_save_date(first_svx))

        # A template holds the same lines as the save file.
        self.save(q, "t")
        self.assertEqual(self.read("Tester.TPL"), first_sav)
        q.keys("q")
        self.assertEqual(q.exit_status(), 0)

    def test_unsaved_changes_ask_before_switching_and_quitting(self):
        q = self.start("FANTASY")
        new_character(q)
        q.keys("e")
        q.wait_for("A-Edit attributes")
        q.keys("a", "+")
        q.wait_for("+10  ST:  11")
        q.keys("Escape", "Escape")
        q.wait_for("Q-Quit from Quorvine")

        q.keys("n")
        q.wait_for("ally want to switch? (y/n)")
        q.keys("n")
        screen = q.wait_for("Q-Quit from Quorvine")
        self.assertTrue(screen.startswith("Name: Tester"))
        q.keys("q")
        q.wait_for("ally want to quit? (y/n)")
        q.keys("x")
        q.wait_for("Q-Quit from Quorvine")

        # After saving neither command asks.
        self.save(q)
        q.keys("n")
        q.wait_for("Character/template name?")
        answer(q, "Character/template name?", "Tester")
        q.wait_for("Q-Quit from Quorvine")
        # Entering a command without changing anything leaves nothing to lose.
        q.keys("e")
        q.wait_for("A-Edit attributes")
        q.keys("o", "Escape", "Escape", "q")
        self.assertEqual(q.exit_status(), 0)

    def test_a_save_inside_a_command_still_asks_about_the_changes_after_it(self):
        shutil.copy(os.path.join(DATA, "characters", "Dana_Rey.SAV"), self.characters)
        q = self.start("MODERN", "Dana_Rey")
        q.wait_for("Q-Quit from Quorvine", timeout=20)
        q.keys("e")
        q.wait_for("A-Edit attributes")
        q.keys("a", "M-s")
        q.wait_for("Character saved to disk")
        q.keys("Space", "-")
        q.wait_for("ST:  10")
        q.keys("M-x")
        q.wait_for("ally want to quit? (y/n)")
        q.keys("n", "M-s")
        q.wait_for("Character saved to disk")
        q.keys("Space")
        saved = self.read("Dana_Rey.SAV")
        self.assertEqual(saved.split(b"\r\n")[7], b"10")

        # The same in a list: a save, a level bought, Ctrl-C.
        q.keys("Escape", "s")
        q.wait_for("skill categories shown")
        q.keys("Enter")
        q.wait_for("shown")
        q.keys("M-s")
        q.wait_for("Character saved to disk")
        q.keys("Space", "Enter", "C-c")
        q.wait_for("ally want to quit? (y/n)")
        q.keys("y")
        self.assertEqual(q.exit_status(), 0)
        self.assertEqual(self.read("Dana_Rey.SAV"), saved)

    def test_the_xml_export_escapes_markup_in_names(self):
        name, player = "A&B<C>\"D'E", "P&\"<>'"
        q = self.start("FANTASY")
        new_character(q, name, player)
        self.save(q)
        q.keys("q")
        self.assertEqual(q.exit_status(), 0)

        export = os.path.join(self.characters, "A&B<C>\"D.SVX")
        lint = subprocess.run(["xmllint", "--noout", export], capture_output=True, text=True)
        self.assertEqual(lint.returncode, 0, lint.stderr)
        root = ElementTree.parse(export).getroot()
        self.assertEqual(root.tag, "GURPSCharacter")
        self.assertEqual(root.findtext("name"), name)
        self.assertEqual(root.findtext("playerName"), player)
        # The save file keeps the text as it is.
        self.assertIn(b"\r\n" + name.encode() + b"\r\n", self.read("A&B<C>\"D.SAV"))


if __name__ == "__main__":
    unittest.main()
