"""A player builds a character key by key; every change shows on the edit screen at once."""

import time
import unittest

from e2e_support import (QuorvineTest, answer, buy_broadsword_points, left, new_character, right,
                          row, wait_for_all)


class EditTest(QuorvineTest):
    def open_edit_menu(self, q):
        q.keys("e")
        q.wait_for("A-Edit attributes")

    def test_attributes_traits_skills_and_spells_update_points_and_panels(self):
        q = self.start("FANTASY")
        new_character(q)
        self.open_edit_menu(q)

        # Attribute editor: buy ST twice, sell DX once, buy IQ with Enter, set HT by typing it.
        q.keys("a", "+", "+", "Down", "-")
        screen = wait_for_all(q, "-10  DX:   9", "Move:   4 (4.750)  Speed: 4.750")
        self.assertEqual(left(screen, 2), "║   +20  ST:  12    Basic damage       ║")
        self.assertEqual(left(screen, 3), "║   -10  DX:   9     Thrust: 1-1       ║")
        self.assertIn("10.0 points", screen)
        q.keys("Down", "Enter", "Enter", "h", "Space")
        q.wait_for("L-Enter new attribute level")
        q.keys("l")
        answer(q, "Enter the new level:", "13")
        screen = wait_for_all(q, "+30  HT:  13", "60.0 points")
        self.assertEqual(left(screen, 4), "║   +20  IQ:  12     Swing:  1+2       ║")
        self.assertEqual(left(screen, 6), "║      Move:   5 (5.500)  Speed: 5.500 ║")
        self.assertEqual(left(screen, 7), "║     Dodge:   5 (5)                   ║")
        q.keys("Escape")
        q.wait_for("A-Edit attributes")

        # An advantage with levels, and one level more given free: the cost stays.
        q.keys("v")
        q.wait_for("advantage categories shown")
        q.keys("p", "Enter")
        q.wait_for("Physical Advantages shown")
        q.keys("Enter", "Enter")
        q.wait_for("+4 Acute Hearing (+2)")
        self.assertIn("64.0 points", q.screen())
        q.keys("Space")
        q.wait_for("F-Free points/levels")
        q.keys("f")
        answer(q, 'Enter the number of "free" levels:', "1")
        screen = q.wait_for("+4 Acute Hearing (+3)")
        self.assertIn("64.0 points", screen)
        q.keys("Escape", "Escape")
        q.wait_for("A-Edit attributes")

        # A disadvantage that slows the character: move and dodge follow at once.
        q.keys("d")
        q.wait_for("disadvantage categories shown")
        q.keys("p", "Enter")
        q.wait_for("Physical Disadvantages shown")
        q.keys("l", "Enter")
        q.wait_for("There are modifiers available for this item")
        q.keys("Space")
        screen = wait_for_all(q, "-15 Lame", "49.0 points")
        self.assertEqual(left(screen, 6), "║      Move:   2 (2.500)  Speed: 5.500 ║")
        self.assertEqual(left(screen, 7), "║     Dodge:   2 (2)                   ║")
        q.keys("Escape", "Escape")
        q.wait_for("A-Edit attributes")

        # A quirk, from the other edits.
        q.keys("o")
        q.wait_for("Q-Edit quirks")
        q.keys("q")
        q.wait_for("quirk categories shown")
        q.keys("p", "Enter")
        q.wait_for("Personality Quirks shown")
        q.keys("b", "Enter")
        wait_for_all(q, "-1 Bites Nails", "48.0 points")
        q.keys("Escape", "Escape", "Escape")
        q.wait_for("A-Edit attributes")

        # One skill bought by points, one by level.
        q.keys("s")
        buy_broadsword_points(q, "4")
        wait_for_all(q, " Broadsword               10  4.0 P/A ", "52.0 points")
        q.keys("s", "s", "Space")
        q.wait_for("L-Enter level")
        q.keys("l")
        answer(q, "Enter the new level:", "12")
        wait_for_all(q, " Shield                   12  8.0 P/E ", "60.0 points")
        q.keys("Escape", "Escape")
        q.wait_for("A-Edit attributes")

        # Magery, then a spell that it raises.
        q.keys("v")
        q.wait_for("advantage categories shown")
        q.keys("s", "s", "Enter")
        q.wait_for("Supernatural Advantages shown")
        q.keys("m", "Enter")
        wait_for_all(q, "+15 Magery", "75.0 points")
        q.keys("Escape", "Escape")
        q.wait_for("A-Edit attributes")
        q.keys("m")
        q.wait_for("S-Edit spells")
        q.keys("s")
        q.wait_for("spell categories shown")
        q.keys("f", "Enter")
        q.wait_for("Fire shown")
        q.keys("i", "Enter")
        wait_for_all(q, " Ignite Fire              11  1.0 M/H ", "76.0 points")
        q.keys("Escape", "Escape", "Escape")
        q.wait_for("A-Edit attributes")

        # Raising DX in the attribute editor raises the DX skills on screen at once.
        q.keys("a", "d", "+")
        screen = wait_for_all(q, "+0  DX:  10", "86.0 points")
        self.assertIn(" Broadsword               11  4.0 P/A ", screen)
        self.assertIn(" Shield                   13  8.0 P/E ", screen)
        self.assertEqual(left(screen, 6), "║      Move:   2 (2.750)  Speed: 5.750 ║")
        q.keys("Escape", "Escape")
        screen = q.wait_for("Q-Quit from Quorvine")
        self.assertEqual(row(screen, 0), "Name: Tester".ljust(64) + "   86.0 points")
        self.assertIn("4 of 4 shown", left(screen, 10))
        self.assertIn("3 of 3 shown", right(screen, 2))

    def test_equipment_package_modifier_comment_unlisted_item_and_alt_popups(self):
        q = self.start("FANTASY")
        new_character(q)
        self.open_edit_menu(q)

        # A package of equipment.
        q.keys("p")
        q.wait_for("package categories shown")
        q.keys("e", "Enter")
        q.wait_for("Equipment Kits shown")
        q.keys("Enter")
        q.wait_for("+0 Adventurer's Kit")
        q.keys("Escape", "Escape")
        q.wait_for("A-Edit attributes")

        q.keys("o")
        q.wait_for("E-Buy/sell equipment")
        q.keys("e")
        screen = wait_for_all(q, "equipment categories shown", "9 of 9 equipments shown")
        self.assertIn("Money spent: $  164  Weight carried: 27.50 lbs  Encumberance level: 1",
                      screen)
        self.assertIn("a   7 Travel Rations (1      14   3.5", screen)

        # Two pieces bought at once.
        q.keys("m", "m", "Enter")
        q.wait_for("Melee Weapons shown")
        q.keys("m", "m", "Space")
        q.wait_for("L-Buy/sell lots")
        q.keys("l")
        answer(q, "Change quantity by how many?", "2")
        screen = q.wait_for("a   2 Maul                  160  24.0")
        self.assertIn("Money spent: $  324  Weight carried: 51.50 lbs  Encumberance level: 2",
                      screen)

        # Packed away it no longer counts for combat; a sorting key shows in the list.
        q.keys("Space")
        q.wait_for("U-Set in-use flag")
        q.keys("u")
        q.wait_for("a=always,c=carried,p=in pack,h=on horse,e=elsewhere")
        q.keys("p")
        screen = q.wait_for("p   2 Maul")
        self.assertIn("Weight carried: 27.50 lbs  Encumberance level: 1", screen)
        q.keys("Space")
        q.wait_for("K-Enter a sorting key")
        q.keys("k")
        q.wait_for("Enter a character to be used as a sorting key")
        q.keys("x")
        q.wait_for("px  2 Maul")

        # A modifier: four times the price.
        q.keys("Space")
        q.wait_for("M-Choose modifiers")
        q.keys("m")
        q.wait_for("Choose a modifier group")
        q.keys("Enter")
        q.wait_for("Chose a modifier")
        q.keys("f", "Enter")
        q.wait_for("Money spent: $  804")
        q.keys("Escape", "Escape")
        q.wait_for("px  2 Maul                  640  24.0")

        # A comment shows in the details.
        q.keys("Space")
        q.wait_for("C-Add comment")
        q.keys("c")
        answer(q, "New comment:", "Grandpa's maul")
        q.keys("Space")
        screen = q.wait_for("C-Add comment")
        self.assertIn("Current comment: Grandpa's maul", screen)
        q.keys("Escape")

        # An unlisted item, always at hand.
        q.keys("Space")
        q.wait_for("E-Enter unlisted")
        q.keys("e")
        answer(q, "Enter the new equipment:", "Lucky Coin")
        answer(q, "How much does it cost ($) ?", "3")
        answer(q, "How much does it weigh (lbs.) ?", "0.5")
        answer(q, "How many do you have ?", "2")
        answer(q, "Enter the description (Press ENTER if none):")
        q.wait_for('This will appear in the "User Entered Equipment" category')
        q.keys("Space")
        q.wait_for("Money spent: $  810  Weight carried: 28.50 lbs  Encumberance level: 1")
        q.keys("Escape", "Escape")
        screen = q.wait_for("E-Buy/sell equipment")
        self.assertEqual(left(screen, 6), "║      Move:   4 (5.000)  Speed: 5.000 ║")
        self.assertEqual(left(screen, 7), "║     Dodge:   4 (5)                   ║")
        q.keys("Escape")
        q.wait_for("A-Edit attributes")

        # Each Alt pop-up opens over the edit menu and closes with a key.
        popups = [
            ("M-p", "Summary of character points", ["TOTAL POINTS:     0.0"]),
            ("M-e", "Encumbrance", ["Combat weight:   28.5  >", "Travel weight:   52.5  )",
                                    "> Light  (1) =  4xST    40", " )Medium (2) =  6xST    60"]),
            ("M-d", "Armor/Shield information", ["Torso (9,10,11) 0    0"]),
            ("M-c", "Total cash spent is $810", []),
            ("M-h", "Character description", [", , , , , ,"]),
            ("M-m", "Summary of memory usage", ["Calls to ALLOCATE"]),
        ]
        for key, title, texts in popups:
            with self.subTest(key=key):
                q.keys(key)
                screen = wait_for_all(q, title, *texts)
                q.keys("Space")
                q.wait_for("A-Edit attributes")
                self.assertNotIn(title, q.screen())
        q.keys("M-a")
        screen = wait_for_all(q, "Encumbrance", "Combat weight")
        self.assertEqual(row(screen, 2, 26, 65), "╔Attributes════════════════════════════╗")
        self.assertEqual(row(screen, 3, 26, 65), "║    +0  ST:  10    Basic damage       ║")
        q.keys("Space")
        screen = q.wait_for("A-Edit attributes")
        self.assertEqual(left(screen, 2), "║    +0  ST:  10    Basic damage       ║")

    def test_every_alt_window_leaves_the_screen_as_it_found_it(self):
        q = self.start("FANTASY")
        new_character(q)
        popups = [("M-a", "Encumbrance"), ("M-p", "Summary of character points"),
                  ("M-e", "Encumbrance"), ("M-d", "Armor/Shield information"),
                  ("M-c", "Total cash spent is $"), ("M-h", "Character description"),
                  ("M-m", "Summary of memory usage")]
        screens = [("skills", ("e", "s"), "skill categories shown", ("Escape", "Escape")),
                   ("advantages", ("e", "v"), "advantage categories shown", ("Escape", "Escape")),
                   ("equipment", ("e", "o", "e"), "equipment categories shown",
                    ("Escape", "Escape", "Escape"))]
        for name, keys, shown, back in screens:
            q.keys(*keys)
            before = q.wait_for(shown)
            for key, title in popups:
                with self.subTest(screen=name, key=key):
                    q.keys(key)
                    q.wait_for(title)
                    q.keys("Escape")
                    # The panel or list beneath is whole again, not blank until the list is left.
                    self.assertEqual(wait_for_screen(q, before), before)
            q.keys(*back)
            q.wait_for("Q-Quit from Quorvine")


def wait_for_screen(q, expected, timeout=5.0):
    """The screen once it equals the expected one, or as it is when the time is up."""
    deadline = time.time() + timeout
    screen = q.screen()
    while screen != expected and time.time() < deadline:
        time.sleep(0.1)
        screen = q.screen()
    return screen


if __name__ == "__main__":
    unittest.main()
