"""Undo and redo of a whole session of changes, and finding an item by part of its name."""

import os
import shutil
import unittest

from e2e_support import DATA, QuorvineTest, answer, left, new_character, right, row, wait_for_all


def panels(screen):
    """The points line and the two taken lists of the edit screen."""
    lines = screen.split("\n")
    return (row(screen, 0, 64, 79),
            [right(screen, r) for r in range(1, min(len(lines), 25))],
            [left(screen, r) for r in range(9, min(len(lines), 25))])


class UndoTest(QuorvineTest):
    def read(self, name):
        with open(os.path.join(self.characters, name), "rb") as f:
            return f.read()

    def save(self, q):
        q.keys("s")
        q.wait_for("Character saved to disk")
        q.keys("Space")
        return q.wait_for("Q-Quit from Quorvine")

    def ten_steps(self, q):
        q.keys("e")
        q.wait_for("A-Edit attributes")
        # Four attribute steps.
        q.keys("a", "+")
        q.wait_for("+10  ST:  11")
        q.keys("d", "+")
        q.wait_for("+10  DX:  11")
        q.keys("i", "+")
        q.wait_for("+10  IQ:  11")
        q.keys("h", "+")
        q.wait_for("+10  HT:  11")
        q.keys("Escape", "v")
        # Two levels of an advantage.
        q.wait_for("advantage categories shown")
        q.keys("p", "Enter")
        q.wait_for("Physical Advantages shown")
        q.keys("Enter", "Enter")
        q.wait_for("Acute Hearing (+2)")
        q.keys("Escape", "Escape", "s")
        # Two levels of a skill.
        q.wait_for("skill categories shown")
        q.keys("m", "m", "m", "Enter")
        q.wait_for("Melee Combat shown")
        q.keys("b", "Enter")
        q.wait_for(" Broadsword                6  --- P/A")
        q.keys("+")
        q.wait_for(" Broadsword                9  0.5 P/A")
        q.keys("Escape", "Escape", "o")
        # A quirk and the background.
        q.wait_for("Q-Edit quirks")
        q.keys("q")
        q.wait_for("quirk categories shown")
        q.keys("p", "Enter")
        q.wait_for("Personality Quirks shown")
        q.keys("b", "Enter")
        q.wait_for("-1 Bites Nails")
        q.keys("Escape", "Escape", "b")
        answer(q, "New background:", "Raised by wolves")
        q.keys("Escape", "Escape")
        return q.wait_for("Q-Quit from Quorvine")

    def test_ten_steps_undone_to_the_new_character_and_redone_to_the_saved_bytes(self):
        q = self.start("FANTASY")
        new = panels(new_character(q, "Undoer", "Pat"))
        changed = self.ten_steps(q)
        self.assertNotEqual(panels(changed), new)
        self.save(q)
        saved = self.read("Undoer.SAV")

        # Alt-U ten times: nine of them in the note of the one before.
        q.keys(*["M-u"] * 10)
        screen = q.wait_for("Undone: ST +1 level")
        self.assertEqual(panels(screen)[0], new[0])
        q.keys("Space")
        screen = q.wait_for("Q-Quit from Quorvine")
        self.assertEqual(panels(screen), new)
        q.keys("M-u")
        q.wait_for("Nothing to undo")
        q.keys("Space")

        q.keys(*["M-r"] * 10)
        q.wait_for("Redone: Background")
        q.keys("Space")
        screen = q.wait_for("Q-Quit from Quorvine")
        self.assertEqual(panels(screen), panels(changed))
        # Back at what was saved: quitting does not ask.
        self.save(q)
        self.assertEqual(self.read("Undoer.SAV"), saved)
        q.keys("q")
        self.assertEqual(q.exit_status(), 0)

    def test_find_lists_spells_of_every_college_and_takes_one(self):
        # The sample spells with "fire" in their names are all Fire spells: one more, in
        # another college, shows that the search crosses colleges.
        data = os.path.join(self.workdir, "data")
        shutil.copytree(DATA, data)
        with open(os.path.join(data, "SPELLS.DTA"), "ab") as spells:
            spells.write(b"category Water\r\nFire Ward;M/H\r\n")
        q = self.start("FANTASY", data=data)
        new_character(q)
        q.keys("e")
        q.wait_for("A-Edit attributes")
        q.keys("m")
        q.wait_for("S-Edit spells")
        q.keys("s")
        q.wait_for("spell categories shown")
        q.keys("/")
        q.wait_for("Find:")
        q.text("fire")
        q.keys("Enter")
        screen = wait_for_all(q, "Found: fire shown", "Fire Ward", "Ignite Fire", "Fireball")
        self.assertNotIn("Heat", screen)
        q.keys("i", "+")
        screen = q.wait_for(" Ignite Fire ")
        self.assertIn("1 of 1 Found: fire shown", screen)
        q.keys("Escape")
        q.wait_for("spell categories shown")
        q.keys("/")
        q.wait_for("Find:")
        q.text("xyzzy")
        q.keys("Enter")
        q.wait_for('Nothing matches "xyzzy"')
        q.keys("Space")
        q.wait_for("spell categories shown")
        q.keys("Escape", "Escape", "Escape")
        screen = q.wait_for("Q-Quit from Quorvine")
        self.assertIn(" Ignite Fire ", screen)


if __name__ == "__main__":
    unittest.main()
