"""Figures that follow every change: a chainmail wearer's encumbrance and Move on the attribute
panel, in the encumbrance pop-up and on the sheet as ST goes up and down again."""

import os
import re
import unittest

from e2e_support import QuorvineTest, buy_chainmail_suit, left, new_character, wait_for_all


class RulesFollowChangesTest(QuorvineTest):
    def sheet_move_and_encumbrance(self, q):
        """Writes the sheet from the main menu; its Move and combat encumbrance."""
        q.keys("p")
        q.wait_for("not found (nor .jpg nor .gif)")
        q.keys("Space")
        q.wait_for('HTML file "Tester.htm" generated.')
        q.keys("Space")
        q.wait_for("Q-Quit from Quorvine")
        with open(os.path.join(self.characters, "Tester.htm"), encoding="utf-8") as f:
            sheet = f.read()
        move = re.search(r">Move</th>\s*<td[^>]*>(\d+)</td>", sheet).group(1)
        encumbrance = re.search(r"encumbrance: (\w+)", sheet).group(1)
        return move, encumbrance

    def test_st_moves_encumbrance_and_move_everywhere(self):
        q = self.start("FANTASY")
        new_character(q)
        buy_chainmail_suit(q)  # 45 lb
        q.keys("Escape", "Escape", "Escape")
        q.wait_for("A-Edit attributes")

        # (ST, what the panel's Move row shows, the marked encumbrance row, the sheet's words)
        steps = [
            ("+", "12", "      Move:   4 (5.000)", ">)Light  (1) =  4xST    48", ("4", "Light")),
            ("-", "10", "      Move:   3 (5.000)", ">)Medium (2) =  6xST    60", ("3", "Medium")),
        ]
        for key, st, panel_move, marked_row, on_sheet in steps:
            with self.subTest(st=st):
                q.keys("a")
                q.wait_for("Basic damage")
                q.keys(key, key)
                screen = q.wait_for(f"ST:  {st}")
                self.assertEqual(left(screen, 6)[1:24], panel_move)
                q.keys("M-e")
                wait_for_all(q, f"ST:  {st}", marked_row)
                q.keys("Space")
                q.keys("Escape")
                q.wait_for("A-Edit attributes")
                q.keys("Escape")
                q.wait_for("Q-Quit from Quorvine")
                self.assertEqual(self.sheet_move_and_encumbrance(q), on_sheet)
                q.keys("e")
                q.wait_for("A-Edit attributes")

        q.keys("Escape")
        q.wait_for("Q-Quit from Quorvine")
        q.keys("q")
        q.wait_for("ally want to quit? (y/n)")
        q.keys("y")
        self.assertEqual(q.exit_status(), 0)


if __name__ == "__main__":
    unittest.main()
