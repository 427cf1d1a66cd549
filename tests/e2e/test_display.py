"""The list browser in a real terminal: scrolling, first-letter search, sides, details, help."""

import unittest

from e2e_support import QuorvineTest, left, new_character, right, wait_for_all


class BrowserTest(QuorvineTest):
    def open_skills(self, q):
        new_character(q)
        q.keys("e")
        q.wait_for("A-Edit attributes")
        q.keys("s")
        return q.wait_for("skill categories shown")

    def test_scrolling_search_sides_details_help_and_escape(self):
        q = self.start("FANTASY")
        screen = self.open_skills(q)
        self.assertEqual(left(screen, 10), "║13 of 18 skill categories shown       ║")
        self.assertEqual(left(screen, 11), "║Animals and Vehicles                  ║")

        q.keys("F1")
        q.wait_for("CATEGORY LISTS")
        q.keys("Space")
        q.wait_for("skill categories shown")

        # End scrolls the page row by row; the header is not rewritten.
        q.keys("End")
        screen = q.wait_for("Unarmed Combat")
        self.assertNotIn("Animals and Vehicles", screen)
        self.assertEqual(left(screen, 10), "║13 of 18 skill categories shown       ║")
        self.assertEqual(left(screen, 23), "║User Entered Skills                   ║")
        q.keys("Enter")
        q.wait_for("There's nothing in that category, select another")
        q.keys("Space")
        q.keys("Home")
        screen = q.wait_for("Animals and Vehicles")
        self.assertEqual(left(screen, 11), "║Animals and Vehicles                  ║")

        # First-letter search: M three times reaches the third category starting with M.
        q.keys("m", "m", "m", "Enter")
        screen = q.wait_for("13 of 21 Melee Combat shown")
        self.assertEqual(left(screen, 11), "║Axe/Mace                     P/A (DX) ║")
        q.keys("End")
        screen = q.wait_for("Whip")
        self.assertEqual(left(screen, 23), "║Whip                         P/A (DX) ║")
        # The search wraps to the top; a letter that matches nothing leaves the cursor.
        q.keys("a", "z", "Enter")
        screen = q.wait_for(" Axe/Mace                  5  --- P/A ")
        self.assertEqual(left(screen, 11), "║Axe/Mace                     P/A (DX) ║")
        self.assertEqual(right(screen, 2), "║1 of 1 Melee Combat shown             ║")

        q.keys("F1")
        q.wait_for("SKILLS AND SPELLS")
        q.keys("Space")
        q.wait_for("Melee Combat shown")

        # Over to the taken list; Space shows the item's details.
        q.keys("Tab", "Space")
        screen = q.wait_for("C-Add comment")
        self.assertIn("┌Axe/Mace──", screen)
        self.assertIn("Current level: 5", screen)
        q.keys("Escape")
        # Right back to the offered side, Left to the taken side again: "-" there sells it,
        # and the empty taken list hands over to the offered side.
        q.keys("Right", "Left", "-")
        screen = q.wait_for("0 of 0 Melee Combat shown")
        q.keys("Tab", "Down", "Enter")
        screen = q.wait_for(" Broadsword")
        self.assertIn("1 of 1 Melee Combat shown", right(screen, 2))

        q.keys("Escape")
        q.wait_for("skill categories shown")
        q.keys("Escape")
        screen = q.wait_for("A-Edit attributes")
        self.assertIn("1 of 1 shown", right(screen, 2))

    def test_a_taller_terminal_shows_longer_lists(self):
        q = self.start("FANTASY", height=40)
        screen = self.open_skills(q)
        self.assertEqual(left(screen, 10), "║18 of 18 skill categories shown       ║")
        self.assertEqual(left(screen, 28), "║User Entered Skills                   ║")
        self.assertEqual(left(screen, 39), "╚══════════════════════════════════════╝")
        q.keys("m", "m", "m", "Enter")
        screen = wait_for_all(q, "21 of 21 Melee Combat shown", "Whip")
        self.assertEqual(left(screen, 31), "║Whip                         P/A (DX) ║")


if __name__ == "__main__":
    unittest.main()
