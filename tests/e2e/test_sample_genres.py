"""The sample genres as a player meets them: armour on the right places, and sheets of a modern
character with its guns, armour, package and the images beside it."""

import filecmp
import os
import shutil
import subprocess
import unittest
import xml.etree.ElementTree as ElementTree

from e2e_support import (BINARY, DATA, QuorvineTest, buy_broadsword_points, buy_chainmail_suit,
                          new_character, wait_for_all)

FIXTURES = os.path.join(DATA, "characters")
SHEET_IMAGES = ["gurps.png", "valid-xhtml10.png", "vcss.png"]


def sheet_tree(path):
    """The sheet as an element tree; its only entity, &nbsp;, is written as a number first."""
    with open(path, encoding="utf-8") as f:
        text = f.read().replace("&nbsp;", "&#160;")
    return ElementTree.fromstring(text[text.index("<html"):])


def table_rows(tree, css_class):
    """The rows of the table of that class, each as the list of its cell texts."""
    for table in tree.iter("table"):
        if table.get("class") == css_class:
            return [["".join(cell.itertext()).strip() for cell in tr if cell.tag in ("td", "th")]
                    for tr in table.iter("tr")]
    raise AssertionError(f"no table of class {css_class}")


def row_starting(rows, first):
    for cells in rows:
        if cells and cells[0] == first:
            return cells
    raise AssertionError(f"no row starting {first!r} in {rows!r}")


class SampleGenreTest(QuorvineTest):
    def test_gauntlets_cover_the_hands_and_a_chainmail_suit_does_not(self):
        q = self.start("FANTASY")
        new_character(q)
        buy_chainmail_suit(q)
        q.keys("Escape")
        q.wait_for("equipment categories shown")
        q.keys("l", "Enter")
        q.wait_for("Limb and Head Armor shown")
        q.keys("g", "Enter")
        wait_for_all(q, "a   1 Gauntlets", "Money spent: $  650")

        q.keys("M-d")
        screen = wait_for_all(q, "Armor/Shield information", "Hands (7)")
        for line in ["Skull (3,4)     0    2", "Face (5)        0    0", "Arms (6,8)      3    4",
                     "Hands (7)       2    2", "Torso (9,10,11) 3    4", "Vitals (17,18)  3    4",
                     "Legs (12,13,14  3    4", "Feet (15,16)    0    0"]:
            self.assertIn(line, screen)
        q.keys("Space")
        for screen_left in ["equipment categories shown", "E-Buy/sell equipment",
                            "A-Edit attributes", "Q-Quit from Quorvine"]:
            q.keys("Escape")
            q.wait_for(screen_left)

        q.keys("p")
        q.wait_for("not found (nor .jpg nor .gif)")
        q.keys("Space")
        q.wait_for('HTML file "Tester.htm" generated.')
        q.keys("Space")
        rows = table_rows(sheet_tree(os.path.join(self.characters, "Tester.htm")),
                          "passivedefenses")
        header = row_starting(rows, "")
        self.assertEqual(header, ["", "Head", "Torso", "Arm", "Hand", "Leg", "Foot", "Vitals"])
        # The Head heading spans skull and face, so the value rows have one cell more; the
        # skull's natural DR 2 is not the face's.
        self.assertEqual(row_starting(rows, "DR:"), ["DR:", "2", "0", "4", "4", "2", "4", "0", "4"])
        self.assertEqual(row_starting(rows, "PD:"), ["PD:", "0", "0", "3", "3", "2", "3", "0", "3"])
        q.keys("q")
        q.wait_for("ally want to quit? (y/n)")
        q.keys("y")
        self.assertEqual(q.exit_status(), 0)

    def test_the_fantasy_budget_shows_what_is_left_and_a_save_notes_the_overrun_once(self):
        q = self.start("FANTASY")
        new_character(q)
        q.keys("M-p")
        wait_for_all(q, "TOTAL POINTS:     0.0", "Points left: 100.0")
        q.keys("Space")
        q.keys("M-c")
        q.wait_for("Total cash spent is $0.  Money left: $1000")
        q.keys("Space")
        q.wait_for("Q-Quit from Quorvine")

        q.keys("e")
        q.wait_for("A-Edit attributes")
        q.keys("s")
        buy_broadsword_points(q, "120")
        q.wait_for("120.0 points")
        q.keys("M-p")
        q.wait_for("Points left: -20.0")
        q.keys("Space")
        q.keys("Escape", "Escape", "Escape")
        q.wait_for("Q-Quit from Quorvine")

        for noted in (True, False):
            q.keys("s")
            q.wait_for("Character saved to disk")
            q.keys("Space")
            if noted:
                q.wait_for("Tester is 20 points over the budget of 100.")
                q.keys("Space")
            screen = q.wait_for("Q-Quit from Quorvine")
            self.assertNotIn("over the budget", screen)
        q.keys("q")
        self.assertEqual(q.exit_status(), 0)

    def test_sheet_of_a_modern_officer_shows_acc_tech_levels_and_its_images(self):
        shutil.copy(os.path.join(FIXTURES, "Dana_Rey.SAV"), self.characters)
        # An image the user put beside the sheet is kept.
        with open(os.path.join(self.characters, "vcss.png"), "wb") as f:
            f.write(b"mine")
        result = subprocess.run([BINARY, "--sheet", "MODERN", "Dana_Rey"], cwd=self.characters,
                                env={**os.environ, "QUORVINE_DIR": DATA}, capture_output=True,
                                text=True, timeout=60, stdin=subprocess.DEVNULL)
        self.assertEqual((result.returncode, result.stderr), (0, ""))
        tree = sheet_tree(os.path.join(self.characters, "Dana Reyes.htm"))

        # Both guns are reliable ("Malf Crit."): with no malfunction number the Malf column
        # stays hidden; ranges and ST are in the description of the equipment list.
        weapons = table_rows(tree, "weapons")
        self.assertEqual(weapons[0], ["Weapon", "Damage", "Skill", "Acc", "Rcl", "RoF"])
        self.assertEqual(row_starting(weapons, "9mm Service Pistol, With Laser Sight"),
                         ["9mm Service Pistol, With Laser Sight", "2+2 Cru", "16", "+2", "-1",
                          "3~"])
        self.assertEqual(row_starting(weapons, "12-Gauge Pump Shotgun"),
                         ["12-Gauge Pump Shotgun", "4+0 Cru", "13", "+5", "-3", "2~"])
        self.assertEqual(row_starting(weapons, "Police Baton")[3], "")
        equipment = [cells for table in tree.iter("table") if table.get("class") == "equipment"
                     for cells in ([["".join(cell.itertext()).strip() for cell in tr
                                     if cell.tag in ("td", "th")] for tr in table.iter("tr")])]
        self.assertEqual(row_starting(equipment, "12-Gauge Pump Shotgun")[-1],
                         "Cr/4 Acc+5 SS 12 1/2D 25 Max 150 ST 11 Rcl-3 Malf Crit. Shots 7 RoF 2~")
        self.assertEqual(row_starting(equipment, "Police Cruiser")[-1],
                         "Top speed 130 mph. 5 occupants. Radio and light bar.")

        skills = table_rows(tree, "skills")
        self.assertEqual(row_starting(skills, "Guns (Pistol)/TL"),
                         ["Guns (Pistol)/TL", "15", "4", "P/E", "DX+3"])
        self.assertEqual(row_starting(skills, "Driving (Automobile)/TL")[0:2],
                         ["Driving (Automobile)/TL", "12"])
        self.assertEqual(row_starting(skills, "Law"), ["Law", "9", "1", "M/H", "IQ-2"])
        self.assertEqual(row_starting(table_rows(tree, "packages"), "Police Officer"),
                         ["Police Officer", "---"])
        armour = table_rows(tree, "passivedefenses")
        self.assertEqual(row_starting(armour, "DR:"), ["DR:", "2", "0", "6", "0", "1", "0", "2", "6"])

        for name in SHEET_IMAGES[:2] + ["images/defaultFemale.gif"]:
            with self.subTest(image=name):
                self.assertTrue(filecmp.cmp(os.path.join(self.characters, name),
                                            os.path.join(DATA, name), shallow=False))
        with open(os.path.join(self.characters, "vcss.png"), "rb") as f:
            self.assertEqual(f.read(), b"mine")
        self.assertFalse(os.path.exists(os.path.join(self.characters, "images/defaultMale.gif")))

    def test_the_sheets_of_both_sample_characters_are_valid_xhtml(self):
        if shutil.which("xmllint") is None:
            self.skipTest("xmllint missing")
        catalog = subprocess.run(["xmlcatalog", "/etc/xml/catalog", "-//W3C//DTD XHTML 1.0 Strict//EN"],
                                 capture_output=True)
        if catalog.returncode != 0:
            self.skipTest("the XHTML 1.0 DTD is not in the XML catalog (w3c-sgml-lib)")
        for genre, name in [("FANTASY", "Aldra_Ve"), ("MODERN", "Dana_Rey")]:
            shutil.copy(os.path.join(FIXTURES, name + ".SAV"), self.characters)
            for variant in ([], ["--web"]):
                with self.subTest(name=name, variant=variant):
                    sheet = name + "".join(variant) + ".htm"
                    result = subprocess.run([BINARY, "--sheet", genre, name, *variant, "-o", sheet],
                                            cwd=self.characters, env={**os.environ, "QUORVINE_DIR": DATA},
                                            capture_output=True, text=True, timeout=60,
                                            stdin=subprocess.DEVNULL)
                    self.assertEqual((result.returncode, result.stderr), (0, ""))
                    check = subprocess.run(["xmllint", "--noout", "--nonet", "--valid", sheet],
                                           cwd=self.characters, capture_output=True, text=True)
                    self.assertEqual((check.returncode, check.stderr), (0, ""))

    def test_a_modern_character_built_on_screen_prints_acc_and_tech_levels(self):
        q = self.start("MODERN")
        new_character(q, "Officer")
        q.keys("e")
        q.wait_for("A-Edit attributes")
        q.keys("p")
        q.wait_for("package categories shown")
        q.keys("p", "Enter")
        q.wait_for("Professions shown")
        q.keys("p", "Down", "+")
        q.wait_for("  +0 Police Officer")
        q.keys("Escape", "Escape")
        q.wait_for("A-Edit attributes")
        q.keys("o")
        q.wait_for("E-Buy/sell equipment")
        q.keys("e")
        q.wait_for("equipment categories shown")
        # Two guns and a jacket beside what the package gives.
        for letter, category, bought in [("h", "Handguns", "a   1 .22 Target Pistol"),
                                         ("l", "Long Guns", "Long Guns shown"),
                                         ("b", "Body Armor", "a   1 Ballistic Jacket")]:
            q.keys(letter, "Enter")
            q.wait_for(f"{category} shown")
            q.keys("+")
            q.wait_for(bought)
            q.keys("Escape")
            q.wait_for("equipment categories shown")
        for screen_left in ["E-Buy/sell equipment", "A-Edit attributes", "Q-Quit from Quorvine"]:
            q.keys("Escape")
            q.wait_for(screen_left)
        q.keys("p")
        q.wait_for("not found (nor .jpg nor .gif)")
        q.keys("Space")
        q.wait_for('HTML file "Officer.htm" generated.')
        q.keys("Space")
        tree = sheet_tree(os.path.join(self.characters, "Officer.htm"))
        weapons = table_rows(tree, "weapons")
        self.assertEqual(weapons[0][:4], ["Weapon", "Damage", "Skill", "Acc"])
        guns = [row for row in weapons[1:] if len(row) > 3 and row[3].startswith("+")]
        self.assertGreaterEqual(len(guns), 3, weapons)  # the package's pistol and the two bought
        self.assertIn(".22 Target Pistol", [row[0] for row in guns])
        skills = table_rows(tree, "skills")
        self.assertRegex(row_starting(skills, "Guns (Pistol)/TL")[1], r"^\d+")
        self.assertEqual(row_starting(table_rows(tree, "packages"), "Police Officer")[0],
                         "Police Officer")
        torso = row_starting(table_rows(tree, "passivedefenses"), "DR:")[3]
        self.assertGreater(int(torso), 0)
        q.keys("q")
        q.wait_for("ally want to quit? (y/n)")
        q.keys("y")
        self.assertEqual(q.exit_status(), 0)


if __name__ == "__main__":
    unittest.main()
