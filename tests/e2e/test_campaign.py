"""The tools for a campaign: characters as JSON (checked against doc/character.schema.json)
and the party roster, both with the figures of the character sheets."""

import json
import os
import shutil
import subprocess
import unittest

from e2e_support import BINARY, DATA, QuorvineTest
from test_sample_genres import row_starting, sheet_tree, table_rows

FIXTURES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "../fixtures")
SCHEMA = os.path.join(os.path.dirname(os.path.abspath(__file__)), "../../doc/character.schema.json")
# Three sample characters of the fantasy genre, and the names of their sheets.
PARTY = {"Aldra_Ve": "Aldra Venn", "Aldra_Va": "Aldra Vane", "Aldra_Ba": "Aldra Bad"}


class CampaignToolTest(QuorvineTest):
    def setUp(self):
        super().setUp()
        for name in PARTY:
            shutil.copy(os.path.join(FIXTURES, "tools", name + ".SAV"), self.characters)

    def run_tool(self, *args):
        return subprocess.run([BINARY, *args], cwd=self.characters,
                              env={**os.environ, "QUORVINE_DIR": DATA}, capture_output=True,
                              text=True, errors="replace", timeout=60, stdin=subprocess.DEVNULL)

    def sheet(self, name):
        """The XHTML sheet of a character as an element tree."""
        result = self.run_tool("--sheet", "FANTASY", name, "-o", "sheet.htm")
        self.assertEqual(result.returncode, 0, result.stderr)
        return sheet_tree(os.path.join(self.characters, "sheet.htm"))

    def character_json(self, name):
        result = self.run_tool("--json", "FANTASY", name, "-o", "-")
        self.assertEqual(result.returncode, 0, result.stderr)
        return json.loads(result.stdout)

    # ---- --json ----

    def test_json_of_each_sample_character_follows_the_schema_with_the_sheets_figures(self):
        try:
            import jsonschema
        except ImportError:
            self.skipTest("python3-jsonschema is not installed")
        with open(SCHEMA, encoding="utf-8") as f:
            schema = json.load(f)
        jsonschema.Draft202012Validator.check_schema(schema)
        for name in PARTY:
            with self.subTest(name=name):
                character = self.character_json(name)
                jsonschema.validate(character, schema, cls=jsonschema.Draft202012Validator)
                tree = self.sheet(name)
                derived = character["derived"]
                for label in ("ST", "DX", "HT", "IQ"):
                    attribute = character["attributes"][label]
                    cells = row_starting(table_rows(tree, "attributes"), label)
                    self.assertEqual(cells[1], str(attribute["level"]))
                    self.assertEqual(cells[2], "--" if attribute["points"] == 0
                                     else "%+d" % attribute["points"])
                hits = table_rows(tree, "hitsfatigue")
                self.assertEqual(row_starting(hits, "Hit Points")[1], str(derived["hitPoints"]))
                self.assertEqual(row_starting(hits, "Fatigue")[1], str(derived["fatigue"]))
                moves = table_rows(tree, "moves")
                self.assertEqual(float(row_starting(moves, "Speed")[1]),
                                 derived["movement"]["speed"])
                self.assertEqual(row_starting(moves, "Move")[1], str(derived["movement"]["move"]))
                defences = table_rows(tree, "activedefenses")
                self.assertEqual(row_starting(defences, "Dodge:")[1],
                                 "%d +PD" % derived["defences"]["dodge"])
                block = derived["defences"]["block"]
                self.assertEqual(row_starting(defences, "Block:")[1],
                                 ("__/__" if block is None else str(block)) + " +PD")
                self.assertEqual(row_starting(table_rows(tree, "passivedefenses"), "DR:")[1:],
                                 [str(area["dr"]) for area in derived["armour"]])
                damage = table_rows(tree, "basedamages")
                self.assertEqual(row_starting(damage, "Thrust")[1], derived["damage"]["thrust"])
                self.assertEqual(row_starting(damage, "Swing")[1], derived["damage"]["swing"])
                weapons = [[w["name"], w["damage"], "" if w["skill"] is None else str(w["skill"])]
                           for w in derived["weapons"]]
                self.assertEqual([cells[:3] for cells in table_rows(tree, "weapons")[1:]
                                  if cells[0]], weapons[:5])
                total = row_starting(table_rows(tree, "pointsummary"), "Character Point Total")
                self.assertEqual(float(total[1]), derived["points"]["total"])
                self.assertEqual(derived["points"]["left"], 100 - derived["points"]["total"])

    def test_json_of_the_modern_sample_character_with_guns_follows_the_schema(self):
        try:
            import jsonschema
        except ImportError:
            self.skipTest("python3-jsonschema is not installed")
        shutil.copy(os.path.join(DATA, "characters", "Dana_Rey.SAV"), self.characters)
        result = self.run_tool("--json", "MODERN", "Dana_Rey", "-o", "-")
        self.assertEqual(result.returncode, 0, result.stderr)
        character = json.loads(result.stdout)
        with open(SCHEMA, encoding="utf-8") as f:
            jsonschema.validate(character, json.load(f), cls=jsonschema.Draft202012Validator)
        self.assertEqual(character["character"]["fullName"], "Officer Dana Reyes")
        pistol = character["derived"]["weapons"][0]
        self.assertEqual((pistol["acc"], pistol["rcl"], pistol["rof"]), ("+2", "-1", "3~"))

    def test_json_items_carry_what_the_save_file_holds(self):
        character = self.character_json("Aldra_Ve")
        self.assertEqual(character["genre"], "Quorvine Sample Fantasy")
        self.assertEqual(character["character"]["fullName"], "Mistress Aldra Venn of the Grey Tower")
        self.assertEqual(character["character"]["player"], "Sam & Robin")
        items = {(item["kind"], item["name"]): item for item in character["items"]}
        self.assertEqual(items[("advantage", "Magery")]["level"], 2)
        self.assertEqual(items[("advantage", "Magery")]["points"], 25)
        broadsword = items[("skill", "Broadsword")]
        self.assertEqual((broadsword["level"], broadsword["category"]), (14, "Melee Combat"))
        self.assertEqual(items[("equipment", "Dagger")]["carried"], "concealed")
        self.assertEqual(character["derived"]["money"], {"spent": 1308, "left": -308})

    def test_json_to_its_file_or_a_named_one_and_the_errors(self):
        result = self.run_tool("--json", "FANTASY", "Aldra_Ve")
        self.assertEqual((result.returncode, result.stdout, result.stderr), (0, "", ""))
        with open(os.path.join(self.characters, "Aldra Venn.json"), encoding="utf-8") as f:
            self.assertEqual(json.load(f)["character"]["name"], "Aldra Venn")
        result = self.run_tool("--json", "FANTASY", "Aldra_Ve", "-o", "party/aldra.json")
        self.assertEqual(result.returncode, 2)
        self.assertIn('quorvine: the JSON file "party/aldra.json" could not be written', result.stderr)
        result = self.run_tool("--json", "FANTASY", "nobody")
        self.assertEqual((result.returncode, result.stdout), (2, ""))
        self.assertIn("quorvine: there is no nobody.SAV nor nobody.TPL", result.stderr)
        result = self.run_tool("--json", "FANTASY", "Aldra_Ve", "Aldra_Va")
        self.assertEqual(result.returncode, 2)
        self.assertIn("usage: quorvine --json GENRE NAME", result.stderr)

    # ---- --roster ----

    def roster_rows(self, path):
        """The roster's body rows, each as the list of its cell texts."""
        tree = sheet_tree(path)
        return [["\n".join(t.strip() for t in cell.itertext()) for cell in tr]
                for tr in tree.iter("tr") if tr.find("td") is not None]

    def test_roster_of_three_characters_has_the_figures_of_their_sheets(self):
        result = self.run_tool("--roster", "FANTASY", *PARTY)
        self.assertEqual(result.returncode, 0, result.stderr)
        path = os.path.join(self.characters, "roster.htm")
        if shutil.which("xmllint"):
            check = subprocess.run(["xmllint", "--noout", "--valid", path], capture_output=True,
                                   text=True)
            self.assertEqual(check.returncode, 0, check.stderr)
        rows = self.roster_rows(path)
        self.assertEqual(len(rows), len(PARTY))
        for cells, name in zip(rows, PARTY):
            with self.subTest(name=name):
                tree = self.sheet(name)
                self.assertTrue(cells[0].startswith("Mistress " + PARTY[name]), cells[0])
                self.assertTrue(cells[0].endswith("Sam & Robin"), cells[0])
                total = row_starting(table_rows(tree, "pointsummary"), "Character Point Total")
                self.assertEqual(cells[1], total[1])
                attributes = table_rows(tree, "attributes")
                self.assertEqual(cells[2:6], [row_starting(attributes, a)[1]
                                              for a in ("ST", "DX", "IQ", "HT")])
                hits = table_rows(tree, "hitsfatigue")
                self.assertEqual(cells[6:8], [row_starting(hits, "Hit Points")[1],
                                              row_starting(hits, "Fatigue")[1]])
                moves = table_rows(tree, "moves")
                self.assertEqual(cells[8:10], [row_starting(moves, "Speed")[1],
                                               row_starting(moves, "Move")[1]])
                defences = table_rows(tree, "activedefenses")
                self.assertEqual(cells[10:12], [row_starting(defences, "Dodge:")[1][:-4],
                                                row_starting(defences, "Block:")[1][:-4]])
                self.assertEqual(cells[13], row_starting(table_rows(tree, "passivedefenses"),
                                                         "DR:")[3])
                # The three weapons of the highest skill, with the sheet's skill and damage.
                sheet_weapons = {w[0]: w for w in table_rows(tree, "weapons")[1:] if w[0]}
                weapons = cells[14].split("\n")
                self.assertEqual(len(weapons), 3)
                for line in weapons:
                    label, damage = line.split(": ", 1)
                    weapon, skill = label.rsplit(" ", 1)
                    if weapon in sheet_weapons:
                        self.assertEqual(sheet_weapons[weapon][1:3], [damage, skill])
                self.assertEqual(len(cells[15].split("\n")), 5)
                skills = [int(line.rsplit(" ", 1)[1]) for line in cells[15].split("\n")]
                self.assertEqual(skills, sorted(skills, reverse=True))

    def test_roster_as_text_fits_100_columns_and_lists_each_character(self):
        result = self.run_tool("--roster", "FANTASY", *PARTY, "--text", "-o", "-")
        self.assertEqual(result.returncode, 0, result.stderr)
        lines = result.stdout.split("\n")
        self.assertTrue(all(len(line) <= 100 for line in lines),
                        max(lines, key=len))
        self.assertEqual(lines[0], "PARTY ROSTER - Quorvine Sample Fantasy")
        self.assertIn("Aldra Venn                          123  11  12  13  11  11  11   5.75"
                      "    3     4     7     8   5", lines)
        for name in PARTY.values():
            self.assertIn("  Mistress %s of the Grey Tower, player Sam & Robin" % name, lines)
        self.assertEqual(sum(line.startswith("  Notes: ") for line in lines), len(PARTY))

    def test_roster_errors_name_the_file_and_list_the_others(self):
        result = self.run_tool("--roster", "FANTASY", "Aldra_Ve", "nobody", "Aldra_Va", "--text",
                               "-o", "party.txt")
        self.assertEqual((result.returncode, result.stdout), (2, ""))
        self.assertIn("quorvine: there is no nobody.SAV nor nobody.TPL", result.stderr)
        with open(os.path.join(self.characters, "party.txt"), encoding="utf-8") as f:
            text = f.read()
        self.assertIn("Aldra Venn ", text)
        self.assertIn("Aldra Vane ", text)
        result = self.run_tool("--roster", "FANTASY")
        self.assertEqual(result.returncode, 2)
        self.assertIn("usage: quorvine --roster GENRE NAME...", result.stderr)
        result = self.run_tool("--roster", "FANTASY", "Aldra_Ve", "--web")
        self.assertEqual(result.returncode, 2)
        self.assertIn("--web does not go with --roster", result.stderr)


if __name__ == "__main__":
    unittest.main()
