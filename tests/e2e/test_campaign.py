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


if __name__ == "__main__":
    unittest.main()
