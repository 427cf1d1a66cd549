#!/usr/bin/env python3
"""Checks a sample genre and its GURPS data files.

Reads the genre file and every data file it names with the line rules of the data-file
reader (header, comments, continued lines, normalisation, sections, the item line of each
kind, name resolution through a model of the symbol table), then checks what the character
rules need of the data: every name defined, bonuses and counters declared in their sections,
modifier categories defined before they are named, weapons and armour readable, and packages
that can be measured without asking the user anything.

Usage: check_sample.py GENRE_FILE      check a genre and its data files
       check_sample.py --self-test     check that known faults are reported
Exit status 0 when nothing is wrong.
"""

import os
import re
import sys

HEADER = "GURPS data file (this MUST be the first line!)"
KINDS = ["attribute", "advantage", "disadvantage", "quirk", "skill", "spell", "equipment",
         "bonus", "category", "counter", "modifier", "list", "package", "unknown"]
DIFFICULTIES = ["P/E", "P/A", "P/H", "P/VH", "P/S", "M/E", "M/A", "M/H", "M/VH", "M/S",
                "MA/A", "MA/H", "MA/S", "MS/H", "MS/VH"]
ATTRIBUTES = ["ST", "DX", "IQ", "HT"]
ADVANTAGE_KINDS = ("advantage", "disadvantage", "quirk")
MAX_LINE = 1000

# Bonus names the character rules and the sheet ask for by name.
RULE_BONUSES = {
    "ST Bonus", "DX Bonus", "IQ Bonus", "HT Bonus", "Speed Bonus", "Move Bonus",
    "MoveOnly Bonus", "Active Defense Bonus", "Dodge Bonus", "Skill Point Bonus",
    "Spell Bonus", "High IQ Guns Bonus", "Encumbrance Bonus", "None Encumbrance Bonus",
    "Light Encumbrance Bonus", "Medium Encumbrance Bonus", "Heavy Encumbrance Bonus",
    "Extra Heavy Encumbrance Bonus", "DR Bonus", "PD Bonus", "Hit Points Bonus",
    "Fatigue Points Bonus", "Will Bonus", "Vision Bonus", "Hearing Bonus", "Smell Bonus",
    "Punching Damage Bonus", "Kicking Damage Bonus", "Point Cost", "$ Cost", "Weight Bonus",
    "Damage Dice Bonus", "Damage Add Bonus", "Weapon Skill Bonus", "Malf Bonus", "Acc Bonus"}
# Value names that only modifiers act on, and whose value type is REAL or whole.
MODIFIER_VALUES = {"Point Cost", "$ Cost", "Weight Bonus", "DR Bonus", "PD Bonus",
                   "Damage Dice Bonus", "Damage Add Bonus", "Weapon Skill Bonus", "Malf Bonus",
                   "Acc Bonus"}

# The program's armour areas (Alt-D and the sheet) and their hit locations.
AREAS = {"skull": {3, 4}, "face": {5}, "arms": {6, 8}, "hands": {7}, "torso": {9, 10, 11},
         "legs": {12, 13, 14}, "feet": {15, 16}, "vitals": {17, 18}}
# The areas each sample armour must cover, exactly; an armour missing here is reported.
ARMOUR_AREAS = {
    # Fantasy
    "Cloth Jacket": "torso vitals",
    "Leather Jacket": "arms torso vitals",
    "Leather Armor": "torso vitals",
    "Studded Leather": "torso vitals",
    "Chainmail Shirt": "torso vitals",
    "Chainmail Suit": "arms torso legs vitals",
    "Scale Armor": "torso vitals",
    "Breastplate": "torso vitals",
    "Heavy Plate Corselet": "torso vitals",
    "Leather Leggings": "legs",
    "Leather Sleeves": "arms",
    "Chain Leggings": "legs",
    "Chain Sleeves": "arms",
    "Plate Vambraces": "arms",
    "Plate Greaves": "legs",
    "Leather Cap": "skull",
    "Pot-Helm": "skull",
    "Greathelm": "skull face",
    "Leather Gloves": "hands",
    "Gauntlets": "hands",
    "Leather Shoes": "feet",
    "Heavy Boots": "feet",
    # Modern
    "Concealable Ballistic Vest": "torso vitals",
    "Patrol Ballistic Vest": "torso vitals",
    "Tactical Vest": "torso vitals",
    "Plate Carrier": "torso vitals",
    "Ballistic Jacket": "arms torso vitals",
    "Stab Vest": "torso vitals",
    "Riot Armor": "arms torso legs vitals",
    "Bomb Disposal Suit": "skull face arms hands torso legs feet vitals",
    "Motorcycle Leathers": "arms torso legs vitals",
    "Flak Jacket": "torso vitals",
    "Liquid Armor Vest": "torso vitals",
    "Smart Fabric Bodysuit": "arms torso legs vitals",
    "Ballistic Helmet": "skull",
    "Riot Helmet with Visor": "skull face",
    "Motorcycle Helmet": "skull face",
    "Hard Hat": "skull",
    "Ballistic Face Shield": "face",
    "Ballistic Arm Guards": "arms",
    "Ballistic Leg Guards": "legs",
    "Tactical Gloves": "hands",
    "Cut-Resistant Gloves": "hands",
    "Combat Boots": "feet",
    "Steel-Toed Boots": "feet",
}


def AreasOf(locations):
    """The area names whose locations a coverage set touches, in display order."""
    return [area for area, numbers in AREAS.items() if numbers & locations]


# Figures of the published rules (GURPS 3rd edition, Revised) that the sample genres once
# had wrong: a trait's cost at each of its levels and the bonuses it gives, and a skill's
# difficulty and defaults. A trait of every genre must be defined in each; the others are
# checked where they are defined.
PUBLISHED_TRAITS = [
    # name, cost at each level, bonuses given (None: not checked), in every genre
    ("Wealth (Comfortable)", [10], None, True),
    ("Wealth (Wealthy)", [20], None, True),
    ("Wealth (Very Wealthy)", [30], None, True),
    ("Wealth (Filthy Rich)", [50], None, True),
    ("Multimillionaire", [25, 50, 75, 100, 125], None, True),
    ("Poverty (Struggling)", [-10], None, True),
    ("Poverty (Poor)", [-15], None, True),
    ("Poverty (Dead Broke)", [-25], None, True),
    ("Pacifism (Self-Defense Only)", [-15], None, True),
    ("Pacifism (Cannot Kill)", [-15], None, True),
    ("Pacifism (Total Nonviolence)", [-30], None, True),
    ("Fat", [-10, -20], [], False),
    ("Overweight", [-5], None, True),
    ("Luck", [15], None, True),
    ("Extraordinary Luck", [30], None, True),
    ("Youth", [-2, -4, -6], None, True),
    ("Age", [-3 * years for years in range(1, 31)], None, True),
]
# Traits whose published levels differ in cost by uneven steps: one trait with levels
# cannot carry them, so each level is a trait of its own and these names stay undefined.
LEVELLED_BY_NAME = ["Wealth", "Poverty", "Pacifism"]
# What a player of a genre reaches for at once: (genre name, kind, item name).
REQUIRED_ITEMS = [
    ("Quorvine Sample Modern", "skill", "Guns (Light Anti-Armor Weapon)"),
    ("Quorvine Sample Modern", "equipment", "66mm Light Anti-Armor Weapon"),
    ("Quorvine Sample Modern", "equipment", "9mm Hollow-Point Ammunition (50)"),
    ("Quorvine Sample Modern", "equipment", "9mm Armor-Piercing Ammunition (50)"),
    ("Quorvine Sample Modern", "equipment", "Pepper Spray"),
]
PUBLISHED_SKILLS = [
    # name, difficulty, the published defaults (those naming a skill the genre lacks are
    # left out there)
    ("Leadership", "M/A", ["ST-5"]),
    ("Navigation", "M/H", ["IQ-5", "Astronomy-5", "Seamanship-5"]),
    ("Mathematics", "M/H", ["IQ-6"]),
]

# Weapons used with these skills are firearms: they give Acc, Malf (a number, or "Crit." for a
# reliable arm), the ranges (1/2D, "-" when damage is never halved, and Max), the least ST,
# and last the RoF, whose text runs to the end.
FIREARM_SKILLS = ("Guns", "Beam Weapons", "Gunner")
FIREARM_FIGURES = [("Acc", r"Acc\+\d"), ("Malf", r"Malf (\d|Crit\.)"), ("1/2D", r"1/2D (\d+|-) "),
                   ("Max", r"Max \d+ "), ("ST", r"(^| )ST \d+ "), ("RoF", r"RoF \S")]

INTEGER = re.compile(r"^[+-]?\d+$")
REAL = re.compile(r"^[+-]?(\d+\.?\d*|\.\d+)$")


class Symbol:
    def __init__(self, name, kind, category):
        self.name = name
        self.Reset(kind, category)

    def Reset(self, kind, category):
        self.kind = kind
        self.category = category
        self.item_kind = "unknown"
        self.listed = False
        self.fields = {}
        self.where = None


class Reader:
    """A model of the reader and symbol table; collects messages instead of printing them."""

    def __init__(self):
        self.table = {}                 # name -> symbols of that name, newest first
        self.kind_lists = {k: set() for k in KINDS}
        self.messages = []              # (file, line number, text)
        self.section_kinds = {}         # category symbol -> kinds of the sections using it
        for index, name in enumerate(ATTRIBUTES):
            self.AddToLists(self.Define(name, "attribute", None), "attribute")
        for name, kind in [("User Entered Equipment", "equipment"),
                           ("User Entered Quirks", "quirk"),
                           ("User Entered Skills", "skill"),
                           ("User Entered Advantages", "advantage"),
                           ("User Entered Disadvantages", "disadvantage")]:
            category = self.Define(name, "category", None)
            category.item_kind = kind
            self.AddToLists(category, "category")

    # Symbol table.
    def Lookup(self, name, kind, category):
        for symbol in self.table.get(name, []):
            kind_matches = kind == "unknown" or symbol.kind == kind or symbol.kind == "unknown"
            category_matches = (category is None or symbol.category is category
                                or symbol.category is None)
            if kind_matches and category_matches:
                return symbol
        return None

    def Define(self, name, kind, category):
        symbol = self.Lookup(name, kind, category)
        if symbol is not None and symbol.kind != "unknown":
            return None
        if symbol is None:
            symbol = Symbol(name[:80], kind, category)
            self.table.setdefault(name, []).insert(0, symbol)
        symbol.Reset(kind, category)
        return symbol

    def AddToLists(self, symbol, kind):
        symbol.listed = True
        self.kind_lists[kind].add(symbol.name)

    def LookupChain(self, name, kinds):
        for kind in kinds:
            symbol = self.Lookup(name, kind, None)
            if symbol is not None:
                return symbol
        return self.Define(name, "unknown", None)

    # Messages.
    def Error(self, text):
        self.messages.append((self.file, self.line_number, "ERROR--" + text, self.raw))

    def Warning(self, text):
        self.messages.append((self.file, self.line_number, "WARNING--" + text, self.raw))

    def Note(self, text):
        self.messages.append((self.file, self.line_number, "CHECK--" + text, self.raw))

    # Lines.
    @staticmethod
    def PhysicalLines(text):
        lines = []
        for line in text.split("\n"):
            line = line.replace("\r", "")
            while len(line) > MAX_LINE:
                lines.append(line[:MAX_LINE])
                line = line[MAX_LINE:]
            lines.append(line)
        if lines and lines[-1] == "":
            lines.pop()
        return lines

    def LogicalLines(self, lines):
        """Yields (line number, raw joined line) for every non-comment logical line."""
        i = 1
        while i < len(lines):
            number, line = i + 1, lines[i]
            i += 1
            if line.startswith("*"):
                continue
            if line.endswith("\\"):
                line = line[:-1]
                while i < len(lines) and lines[i].startswith("*"):
                    i += 1
                if i < len(lines):
                    line = (line + lines[i])[:MAX_LINE]
                    i += 1
            yield number, line

    @staticmethod
    def Normalise(raw):
        text = raw.lstrip(" ")
        out = []
        skipping = False
        for c in text:
            if c == "\t":
                c = " "
            if skipping and c == " ":
                continue
            if c in " ,;|":
                while out and out[-1] == " ":
                    out.pop()
                out.append(c)
                skipping = True
            else:
                out.append(c)
                skipping = False
        return "".join(out)

    # Field primitives over self.rest.
    def NextField(self, separator):
        index = self.rest.find(separator)
        if index < 0:
            field, self.rest = self.rest, ""
        else:
            field, self.rest = self.rest[:index], self.rest[index + 1:]
        return field

    # A file.
    def ReadFile(self, path):
        self.file = os.path.basename(path)
        self.line_number, self.raw = 1, ""
        try:
            with open(path, "rb") as f:
                data = f.read()
        except OSError as e:
            self.Error("cannot open: %s" % e)
            return
        try:
            text = data.decode("ascii")
        except UnicodeDecodeError:
            self.Note("the file holds characters beyond ASCII")
            text = data.decode("latin-1")
        lines = self.PhysicalLines(text)
        if not lines or lines[0][:80] != HEADER:
            self.Error("not a GURPS data file (wrong first line)")
            return
        for number, line in enumerate(lines[1:], start=2):
            self.line_number, self.raw = number, line
            if line != line.rstrip(" \t"):
                self.Note("trailing blanks")
            if "\t" in line:
                self.Note("tab character")
        self.kind = None
        self.category = None
        self.spell_chain = None
        self.spell_count = None
        self.items_in_file = 0
        for number, raw in self.LogicalLines(lines):
            self.line_number, self.raw = number, raw
            line = self.Normalise(raw)
            if line.startswith("type "):
                name = line[5:]
                if name not in KINDS:
                    self.Error("Couldn't determine next type")
                    return
                self.kind = name
                self.category = None
                continue
            if self.kind is None:
                if line.startswith("title ") and line != raw.lstrip(" "):
                    self.Note("the title is shown normalised: %r" % line[6:])
                continue            # preamble: titles and anything else
            if line.startswith("category "):
                self.CategoryLine(line[9:])
                continue
            self.rest = line
            parser = {
                "advantage": self.AdvantageLine, "disadvantage": self.AdvantageLine,
                "quirk": self.NameOnlyLine, "bonus": self.NameOnlyLine,
                "counter": self.NameOnlyLine, "modifier": self.ModifierLine,
                "list": self.ListLine, "skill": self.SkillLine, "spell": self.SkillLine,
                "equipment": self.EquipmentLine, "package": self.PackageLine,
            }.get(self.kind)
            if parser is not None:
                parser()
        if self.kind is None:
            self.Error("no type line")

    def CategoryLine(self, name):
        category = self.Lookup(name, "category", None)
        if category is None:
            category = self.Define(name, "category", None)
            category.item_kind = self.kind
            self.AddToLists(category, "category")
        elif category.kind != "category":
            self.Note("category name %r is already a placeholder" % name)
        elif not category.listed:
            self.Note("category %r was named by a category reference before its definition"
                      % name)
        self.section_kinds.setdefault(category, set()).add(self.kind)
        self.category = category
        if self.kind == "spell":
            if self.spell_count is None:
                self.spell_count = self.CounterSymbol("Spell Count")
            self.spell_chain = [self.CounterSymbol(name + " Count"), self.spell_count]

    def CounterSymbol(self, name):
        return self.Lookup(name, "counter", None) or self.Define(name, "counter", None)

    def BonusSymbol(self, name):
        return self.Lookup(name, "bonus", None) or self.Define(name, "bonus", None)

    def Stamp(self, symbol):
        symbol.where = (self.file, self.line_number)
        self.items_in_file += 1

    def DefineItem(self):
        name = self.NextField(";")
        if name == "":
            return None
        for _ in range(name.count(",")):
            self.Error("Names should not contain a comma")
        symbol = self.Define(name, self.kind, self.category)
        if symbol is None:
            old = self.Lookup(name, self.kind, None)
            self.Warning('"%s" is being overridden' % name)
            if old.category is not self.category:
                self.Warning('"%s" was previously defined in a different category' % name)
            old.kind = "unknown"
            symbol = self.Define(name, self.kind, self.category)
            if symbol is None:
                return None
        symbol.category = self.category
        self.Stamp(symbol)
        return symbol

    def BonusList(self):
        field = self.NextField(";")
        nodes = []
        for entry in field.split(",") if field else []:
            first = entry[:1]
            if first in ("+", "-"):
                op, number_text = "add", entry
            elif first in ("*", "/"):
                op, number_text = ("multiply" if first == "*" else "divide"), entry[1:]
            else:
                self.Error("Modifier for bonus must be a number preceeded by one of +, -, *, /")
                break
            word, _, name = number_text.partition(" ")
            if not (REAL.match(word) or INTEGER.match(word)):
                self.Error("Modifier for bonus must be a number preceeded by one of +, -, *, /")
                break
            value = float(word)
            is_real = abs(value - int(value)) >= 0.001
            if name == "":
                self.Note("bonus entry %r names no bonus" % entry)
            nodes.insert(0, (self.BonusSymbol(name), op, is_real, value))
        return nodes

    def GivesList(self):
        field = self.NextField(";")
        nodes = []
        for entry in field.split(",") if field else []:
            name, at, level_text = entry.partition("@")
            level = 1
            if level_text == "":
                kinds = ["advantage", "disadvantage"]
            else:
                if INTEGER.match(level_text):
                    level = int(level_text)
                else:
                    self.Error('"Gives" must be of the form "name" or "name@level"')
                    level = 0
                if level < 1:
                    kinds = ["skill", "spell"]
                elif level < 4:
                    kinds = ["advantage", "disadvantage"]
                else:
                    kinds = []
            nodes.insert(0, (self.LookupChain(name, kinds + ["unknown"]), level))
        return nodes

    def CategoryRefs(self):
        field = self.NextField(";")
        nodes = []
        for entry in field.split(",") if field else []:
            symbol = self.Lookup(entry, "category", None)
            if symbol is None:
                symbol = self.Define(entry, "category", None)
            nodes.insert(0, symbol)
        return nodes

    def AdvantageLine(self):
        symbol = self.DefineItem()
        if symbol is None:
            return
        cost = self.NextField(";")
        first, slash, second = cost.partition("/")
        initial = increment = 0
        if not INTEGER.match(first[:16]):
            self.Error("No advantage/disadvantage initial cost found")
        else:
            initial = int(first[:16])
            if not INTEGER.match(second[:16]):
                self.Error("No advantage/disadvantage increment cost found")
            else:
                increment = int(second[:16])
        word = self.NextField(";").split(" ")[0]
        maximum = 1
        if INTEGER.match(word[:16]):
            maximum = int(word[:16])
            if maximum < 1:
                maximum = 1
                self.Error("Maximum increments must be at least 1")
        symbol.fields.update(initial=initial, increment=increment, maximum=maximum,
                             bonuses=self.BonusList(), gives=self.GivesList(),
                             refs=self.CategoryRefs())
        self.AddToLists(symbol, self.kind)

    def NameOnlyLine(self):
        symbol = self.DefineItem()
        if symbol is not None:
            self.AddToLists(symbol, self.kind)

    def ModifierLine(self):
        symbol = self.DefineItem()
        if symbol is not None:
            symbol.fields["bonuses"] = self.BonusList()
            self.AddToLists(symbol, self.kind)

    def ListLine(self):
        symbol = self.DefineItem()
        if symbol is None:
            return
        members = []
        for name in self.rest.split(",") if self.rest else []:
            if name == "":
                self.Note("empty list member")
            members.append(self.Lookup(name, "unknown", None)
                           or self.Define(name, "unknown", None))
        symbol.fields["members"] = members
        self.AddToLists(symbol, self.kind)

    def DifficultyField(self, fields):
        field = self.NextField(";")
        bracket = field.find("(")
        if 0 <= bracket < 5:
            difficulty = field[:bracket]
            close = field.find(")", bracket)
            if close < 0:
                self.Note("difficulty bracket not closed")
                close = len(field)
            attribute, rest = field[bracket + 1:close], field[close + 1:]
        else:
            difficulty, _, rest = field.partition(",")
            attribute = None
        if difficulty not in DIFFICULTIES:
            self.Error("A difficulty must be P/E, P/A, P/H, etc., and was '%s'" % difficulty)
            difficulty = "P/S"
        if attribute is not None and attribute not in ATTRIBUTES:
            self.Error("A skill may only be based on ST, DX, IQ, or HT")
        fields.update(difficulty=difficulty, attribute=attribute, tl="TL" in rest,
                      specialization=1 if "Opt" in rest else 2 if "Req" in rest else 0)

    def Defaults(self):
        field = self.NextField(";")
        nodes = []
        own, other = ("skill", "spell") if self.kind == "skill" else ("spell", "skill")
        for entry in field.split(",") if field else []:
            if len(entry) < 3:
                self.Error("A default must be 'name+#', 'name-#', 'name*#', or 'name/#'")
                continue
            i = len(entry) - 1
            while i >= 0 and (entry[i].isdigit() or entry[i] == "."):
                i -= 1
            if i <= 0 or entry[i] not in "+-*/":
                self.Error("A default must be 'name+#', 'name-#', 'name*#', or 'name/#'")
            name = entry[:max(i, 0)]
            target = self.LookupChain(name, [own, other, "unknown"])
            nodes.insert(0, (target, entry[i:] if i >= 0 else entry))
        return nodes

    def Prerequisites(self):
        field = self.NextField(";")
        if field == "":
            return []
        items = []
        texts = field.split(",")
        for index, text in enumerate(texts):
            alternative = index + 1 < len(texts) and texts[index + 1].startswith("|")
            if alternative:
                texts[index + 1] = texts[index + 1][1:]
            name, at, level_text = text.partition("@")
            comparison, level = 0, 0
            if level_text == "":
                target = self.LookupChain(name, ["advantage", "unknown"])
            else:
                comparison = 2
                if level_text.startswith("<"):
                    comparison, level_text = 1, level_text[1:]
                if INTEGER.match(level_text):
                    level = int(level_text)
                else:
                    self.Error('Prerequisite must be of the form "name@number", '
                               '"name@<number" or "name"')
                target = self.LookupChain(name, [self.kind, "unknown"])
            items.append((target, comparison, level, alternative))
        return items

    def SkillModifiers(self):
        field = self.NextField(";")
        nodes = []
        for entry in field.split(",") if field else []:
            if entry[:1] not in ("+", "-"):
                self.Error('Modifier must of of the form "+Some Bonus" or "-Some Bonus"')
                break
            nodes.insert(0, self.BonusSymbol(entry[1:]))
        return nodes

    def Counters(self):
        nodes = list(self.spell_chain or []) if self.kind == "spell" else []
        field = self.NextField(";")
        for entry in field.split(",") if field else []:
            nodes.insert(0, self.CounterSymbol(entry))
        return nodes

    def SkillLine(self):
        name = self.NextField(";")
        if name == "":
            return
        fields = {}
        self.DifficultyField(fields)
        fields.update(defaults=self.Defaults(), prerequisites=self.Prerequisites(),
                      modifiers=self.SkillModifiers(), counters=self.Counters(),
                      bonuses=self.BonusList())
        symbol = self.Define(name, self.kind, self.category)
        if symbol is None:
            old = self.Lookup(name, self.kind, None)
            old.kind = "unknown"
            symbol = self.Define(name, self.kind, self.category)
            if symbol is None:
                self.Warning('"%s" is defined in several categories (you want to fix this)'
                             % name)
                return
            self.Warning('"%s" is being overridden' % name)
        symbol.fields = fields
        symbol.category = self.category
        self.Stamp(symbol)
        self.AddToLists(symbol, self.kind)

    def EquipmentLine(self):
        symbol = self.DefineItem()
        if symbol is None:
            return
        description = self.NextField(";")
        cost_weight = self.NextField(";")
        skill_name = self.NextField(";")
        cost_text, _, weight_text = cost_weight.partition(",")
        if not INTEGER.match(cost_text[:16]):
            self.Error("No item cost found for %s, proper form is 'cost, weight' "
                       "(e.g., '10, 100')" % symbol.name)
            return
        weight_text = weight_text.split(";")[0]
        if not (REAL.match(weight_text) or INTEGER.match(weight_text)):
            self.Error("No item weight found for %s, proper form is 'cost, weight' "
                       "(e.g., '10, 100')" % symbol.name)
            return
        if len(description) > 80:
            self.Note("description longer than 80 characters")
        weapon = ParseEquipmentDescription(description) if description else {"type": "other"}
        skill = None
        if weapon["type"] == "weapon" and skill_name:
            skill = self.Lookup(skill_name, "skill", None)
        symbol.fields.update(description=description, cost=int(cost_text),
                             weight=float(weight_text), weapon=weapon, skill_name=skill_name,
                             skill=skill, bonuses=self.BonusList(), refs=self.CategoryRefs())
        self.AddToLists(symbol, self.kind)

    def PackageLine(self):
        symbol = self.DefineItem()
        if symbol is None:
            return
        value_field = self.NextField(";")
        value, _, money = value_field.partition("/")
        if not (REAL.match(value) or INTEGER.match(value)) or \
                not (REAL.match(money) or INTEGER.match(money)):
            self.Error("No package cost found")
        symbol.fields.update(bonuses=self.BonusList(), gives=self.GivesList(),
                             gives2=self.GivesList())
        self.AddToLists(symbol, self.kind)


def ParseEquipmentDescription(text):
    """The parts of the equipment description parser the checks need."""
    result = {"type": "other"}
    if "PD" in text:
        result["type"] = "armour" if "DR" in text else "shield"
        result["PD"] = DigitsAfter(text, "PD") or 0
        result["DR"] = DigitsAfter(text, "DR") or 0
        result["coverage"] = Coverage(text)
        return result
    if not any(mark in text for mark in ("Cut/", "Imp/", "Cr/", "Oth/", "cut/", "imp/",
                                         "oth/", "cr/")):
        return result
    result["type"] = "weapon"
    result["damage"] = Damage(text)
    return result


def DigitsAfter(text, mark):
    index = text.find(mark)
    if index < 0:
        return None
    digits = re.match(r"\d*", text[index + len(mark):]).group()
    return int(digits) if digits else 0


def Coverage(text):
    index = text.find("Covers:")
    if index < 0:
        index = text.find("covers:")
    if index < 0:
        return set()
    covered = set()
    low = high = 0
    ranged = False

    def Add():
        nonlocal low, high, ranged
        if low or high:
            lo = max(low, 3)
            hi = lo if high <= 3 else min(high, 18)
            covered.update(range(lo, hi + 1))
        low = high = 0
        ranged = False

    for c in text[index + 7:]:
        if c.isdigit():
            if ranged:
                high = high * 10 + int(c)
            else:
                low = low * 10 + int(c)
        elif c == "-":
            ranged = True
        elif c == " ":
            continue
        elif c == ",":
            Add()
        else:
            Add()
            return covered
    if low:
        Add()
    return covered


def Damage(text):
    """Damage entries as (type, base, dice, adds); parsing stops at the first bad entry."""
    entries = []
    rest = text
    while len(entries) < 3:
        slash = rest.find("/")
        if slash <= 0 or slash > 3:
            break
        part = rest[:slash]
        kind = None
        for name in ("Impaling", "Cutting", "Crushing", "Other"):
            if name.startswith(part):
                kind = name
        if kind is None:
            break
        after = rest[slash + 1:]
        if len(after) < 2:
            entries.append((kind, "dice", 0, 0))
            break
        match = re.match(r"(\d+|thr|th|sw)([+-]\d+)?", after, re.IGNORECASE)
        if match is None:
            entries.append((None, None, 0, 0))
            break
        base = match.group(1).lower()
        dice = int(base) if base.isdigit() else 0
        base = "dice" if base.isdigit() else "thrust" if base.startswith("th") else "swing"
        entries.append((kind, base, dice, int(match.group(2) or 0)))
        comma = after.find(",")
        if comma < 0:
            break
        rest = after[comma + 1:]
    return entries


class Checker:
    """The checks of what the character rules need, over a finished Reader."""

    def __init__(self, reader, genre_name=None):
        self.reader = reader
        self.genre_name = genre_name
        self.problems = []

    def Problem(self, symbol, text):
        where = "%s:%d: " % symbol.where if symbol is not None and symbol.where else ""
        self.problems.append(where + text)

    def Symbols(self):
        for symbols in self.reader.table.values():
            for symbol in symbols:
                yield symbol

    def Run(self):
        for file, number, text, raw in self.reader.messages:
            self.problems.append("%s:%d: %s in line, \"%s\"" % (file, number, text, raw))
        names_by_kind = {}
        for symbol in self.Symbols():
            if symbol.kind == "unknown":
                self.Problem(None, "undefined symbol %r" % symbol.name)
                continue
            names_by_kind.setdefault(symbol.name, set()).add(symbol.kind)
        for name, kinds in names_by_kind.items():
            if len(kinds) > 1:
                self.Problem(None, "%r is defined as %s" % (name, " and ".join(sorted(kinds))))
        self.CheckCategories()
        self.CheckPackageOverlaps()
        self.CheckPublishedFigures()
        read_bonuses = self.BonusesTheRulesRead()
        for symbol in self.Symbols():
            kind = symbol.kind
            for node in symbol.fields.get("bonuses", []):
                self.CheckBonus(symbol, node)
            if kind in ADVANTAGE_KINDS + ("equipment",):
                for ref in symbol.fields.get("refs", []):
                    if ref.item_kind != "modifier" or not ref.listed:
                        self.Problem(symbol, "category reference %r is no modifier category"
                                     % ref.name)
            if kind in ADVANTAGE_KINDS:
                for target, level in symbol.fields.get("gives", []):
                    if target.kind not in ("skill", "spell", "package") + ADVANTAGE_KINDS:
                        self.Problem(symbol, "gives %r, a %s" % (target.name, target.kind))
            if kind in ("skill", "spell"):
                self.CheckSkill(symbol)
            if kind == "equipment" and symbol.listed:
                self.CheckEquipment(symbol)
            if kind == "package":
                self.CheckPackage(symbol)
            if kind == "bonus" and symbol.name not in read_bonuses:
                self.Problem(symbol, "bonus %r is read by no rule" % symbol.name)
            if kind == "bonus" and not symbol.listed:
                self.Problem(None, "bonus %r is not defined in a bonus section" % symbol.name)
            if kind == "counter" and not symbol.listed:
                self.Problem(None, "counter %r is not defined in a counter section"
                             % symbol.name)
        return self.problems

    def Defined(self, name, kinds):
        for symbol in self.reader.table.get(name, []):
            if symbol.kind in kinds and symbol.listed:
                return symbol
        return None

    def CheckPublishedFigures(self):
        for name, costs, bonuses, everywhere in PUBLISHED_TRAITS:
            trait = self.Defined(name, ADVANTAGE_KINDS)
            if trait is None:
                if everywhere:
                    self.Problem(None, "trait %r is missing" % name)
                continue
            fields = trait.fields
            have = [fields["initial"] + level * fields["increment"]
                    for level in range(fields["maximum"])]
            if have != costs:
                self.Problem(trait, "%r costs %s by level, published %s" % (name, have, costs))
            given = sorted(target.name for target, _, _, _ in fields["bonuses"])
            if bonuses is not None and given != sorted(bonuses):
                self.Problem(trait, "%r gives %s, published %s" % (name, given, bonuses))
        for genre, kind, name in REQUIRED_ITEMS:
            if genre == self.genre_name and self.Defined(name, (kind,)) is None:
                self.Problem(None, "%s %r is missing" % (kind, name))
        for symbol in self.Symbols():
            if symbol.kind == "equipment" and symbol.listed and symbol.category is not None \
                    and symbol.category.name == "Vehicles" and not symbol.fields["description"]:
                self.Problem(symbol, "vehicle %r has no description of its speed and "
                             "occupants" % symbol.name)
        for name in LEVELLED_BY_NAME:
            trait = self.Defined(name, ADVANTAGE_KINDS)
            if trait is not None:
                self.Problem(trait, "%r has levels of uneven cost; define each level as a trait"
                             % name)
        for name, difficulty, defaults in PUBLISHED_SKILLS:
            skill = self.Defined(name, ("skill",))
            if skill is None:
                continue
            fields = skill.fields
            if fields["difficulty"] != difficulty:
                self.Problem(skill, "%r is %s, published %s"
                             % (name, fields["difficulty"], difficulty))
            have = {target.name + text for target, text in fields["defaults"]}
            wanted = set()
            for entry in defaults:
                source = re.match(r"^(.*?)[-+*/][\d.]+$", entry).group(1)
                if source in ATTRIBUTES or self.Defined(source, ("skill",)):
                    wanted.add(entry)
            if have != wanted:
                self.Problem(skill, "%r defaults to %s, published %s"
                             % (name, sorted(have), sorted(wanted)))

    def CheckCategories(self):
        for category, kinds in self.reader.section_kinds.items():
            if len(kinds) > 1:
                self.Problem(None, "category %r is used in sections of %s"
                             % (category.name, ", ".join(sorted(kinds))))
            if category.name in self.reader.kind_lists["counter"] or \
                    any(s.kind not in ("category", "unknown")
                        for s in self.reader.table.get(category.name, [])):
                self.Problem(None, "category %r shares its name with an item" % category.name)
            if "spell" in kinds and \
                    (category.name + " Count") not in self.reader.kind_lists["counter"]:
                self.Problem(None, "college %r has no counter %r"
                             % (category.name, category.name + " Count"))

    def BonusesTheRulesRead(self):
        read = set(RULE_BONUSES)
        for symbol in self.Symbols():
            if symbol.kind in ("skill", "spell") or \
                    (symbol.kind == "category" and symbol.item_kind in ("skill", "spell")):
                read.add(symbol.name + " Bonus")
            if symbol.kind in ("skill", "spell"):
                read.update(node.name for node in symbol.fields["modifiers"])
                read.update(target.name for target, _, _, _ in symbol.fields["prerequisites"]
                            if target.kind == "bonus")
        return read

    def CheckBonus(self, symbol, node):
        target, op, is_real, value = node
        name = target.name
        if symbol.kind == "modifier" and name not in MODIFIER_VALUES:
            self.Problem(symbol, "modifier changes %r, which no value of an item is" % name)
        if symbol.kind != "modifier" and name in MODIFIER_VALUES - {"DR Bonus", "PD Bonus"}:
            self.Problem(symbol, "%r only works in a modifier" % name)
        if op == "divide" and value == 0:
            self.Problem(symbol, "divides by 0")
        if name in ("ST Bonus", "DX Bonus", "IQ Bonus", "HT Bonus"):
            if symbol.kind not in ADVANTAGE_KINDS + ("package",):
                self.Problem(symbol, "%r on a %s changes the attribute's cost, not the "
                             "attribute" % (name, symbol.kind))
            if op == "divide" or (op != "add" and is_real):
                self.Problem(symbol, "attribute bonus %r with a real factor or a divisor has "
                             "no effect" % name)

    def CheckSkill(self, symbol):
        fields = symbol.fields
        for target, text in fields["defaults"]:
            if target.kind not in ("skill", "attribute"):
                self.Problem(symbol, "default %r names a %s" % (target.name, target.kind))
        for target, comparison, level, alternative in fields["prerequisites"]:
            if target.kind not in ("attribute", "skill", "spell", "bonus", "counter") + \
                    ADVANTAGE_KINDS:
                self.Problem(symbol, "prerequisite %r is a %s" % (target.name, target.kind))
            if target.kind in ADVANTAGE_KINDS and \
                    level > target.fields.get("maximum", 1):
                self.Problem(symbol, "prerequisite %r above its highest level" % target.name)
        for counter in fields["counters"]:
            if counter.kind != "counter" or not counter.listed:
                self.Problem(symbol, "counter %r not defined in a counter section"
                             % counter.name)
        if symbol.kind == "spell" and symbol.category is None:
            self.Problem(symbol, "spell outside a college")

    def CheckEquipment(self, symbol):
        fields = symbol.fields
        weapon = fields["weapon"]
        if weapon["type"] == "weapon":
            damage = weapon["damage"]
            if not damage or any(kind is None or (base == "dice" and dice == 0)
                                 for kind, base, dice, _ in damage):
                self.Problem(symbol, "weapon damage %r does not read" % fields["description"])
            if fields["skill"] is None:
                self.Problem(symbol, "weapon skill %r is not a skill" % fields["skill_name"])
            if fields["skill_name"].startswith(FIREARM_SKILLS):
                description = fields["description"]
                for label, pattern in FIREARM_FIGURES:
                    if not re.search(pattern, description):
                        self.Problem(symbol, "firearm without %s" % label)
                rate = description.partition("RoF ")[2]
                if any(re.search(pattern, rate) for _, pattern in FIREARM_FIGURES):
                    self.Problem(symbol, "firearm figures after its RoF are read as the RoF")
        elif fields["skill_name"]:
            self.Problem(symbol, "weapon skill given for an item that is no weapon")
        if weapon["type"] == "armour" and (not weapon["coverage"] or not weapon["DR"]):
            self.Problem(symbol, "armour without DR or coverage")
        if weapon["type"] == "armour":
            self.CheckCoverage(symbol, weapon["coverage"])
        if weapon["type"] in ("armour", "shield") and not weapon["PD"] and \
                "PD0" not in fields["description"]:
            self.Problem(symbol, "PD does not read")

    def CheckCoverage(self, symbol, coverage):
        expected = ARMOUR_AREAS.get(symbol.name)
        if expected is None:
            self.Problem(symbol, "armour %r has no entry in the table of armour areas"
                         % symbol.name)
            return
        wanted = set()
        for area in expected.split():
            wanted |= AREAS[area]
        if coverage != wanted:
            self.Problem(symbol, "armour %r covers %s (locations %s), not %s"
                         % (symbol.name, " ".join(AreasOf(coverage)) or "nothing",
                            ",".join(map(str, sorted(coverage))), expected))

    def CheckPackageOverlaps(self):
        """A package's cost counts only what it adds to the packages read before it in its
        file, so an advantage of one level given by two of them is counted once."""
        given_in_file = {}
        packages = sorted((s for s in self.Symbols() if s.kind == "package" and s.where),
                          key=lambda s: s.where)
        for package in packages:
            given = given_in_file.setdefault(package.where[0], {})
            for target in self.AdvantagesGiven(package):
                if target.fields.get("maximum", 1) == 1:
                    if target.name in given:
                        self.Problem(package, "gives %r, which %r gives too"
                                     % (target.name, given[target.name]))
                    given[target.name] = package.name

    @staticmethod
    def AdvantagesGiven(symbol):
        found, pending, seen = [], [symbol], set()
        while pending:
            item = pending.pop()
            if id(item) in seen:
                continue
            seen.add(id(item))
            for target, level in item.fields.get("gives", []):
                if target.kind in ADVANTAGE_KINDS:
                    found.append(target)
                if target.kind in ADVANTAGE_KINDS + ("package",):
                    pending.append(target)
        return found

    def CheckPackage(self, symbol):
        """What a package gives is taken while the file is read: nothing may ask the user."""
        for target, level in symbol.fields["gives2"]:
            if target.kind != "equipment":
                self.Problem(symbol, "equipment gives %r, a %s" % (target.name, target.kind))
        for target, level in symbol.fields["gives"]:
            if target.kind not in ("skill", "spell", "package") + ADVANTAGE_KINDS:
                self.Problem(symbol, "gives %r, a %s" % (target.name, target.kind))
        seen = set()
        pending = [symbol]
        while pending:
            item = pending.pop()
            if id(item) in seen:
                continue
            seen.add(id(item))
            for target, level in item.fields.get("gives", []):
                if target.kind in ("skill", "spell") and target.fields["prerequisites"]:
                    self.Problem(symbol, "gives %r, which has prerequisites" % target.name)
                if target.kind in ADVANTAGE_KINDS and target.fields.get("refs"):
                    self.Problem(symbol, "gives %r, which names modifier categories"
                                 % target.name)
                if target.kind in ADVANTAGE_KINDS + ("package",):
                    pending.append(target)


def ReadGenre(path):
    """The data-file names of a genre file, and the problems of its format."""
    problems = []
    with open(path, "rb") as f:
        lines = f.read().decode("ascii").replace("\r", "").split("\n")
    if len(lines) < 10:
        return [], ["genre file has fewer than 10 lines"]
    if not re.match(r"^2(\D|$)", lines[0]):
        problems.append("genre format version is not 2")
    if not 0 < len(lines[1]) <= 99:
        problems.append("genre name missing or longer than 99 characters")
    for number, text, length in ((3, lines[2], 199), (4, lines[3], 199)):
        if not 0 < len(text) <= length:
            problems.append("line %d missing or longer than %d characters" % (number, length))
    limits = [("default tech level", 15), ("minimum tech level", 15),
              ("maximum tech level", 15), ("maximum attribute default", 40),
              ("maximum skill default", 40)]
    values = []
    for (label, maximum), text in zip(limits, lines[4:9]):
        match = re.match(r"^\s*(\d+)", text)
        if not match or int(match.group(1)) > maximum:
            problems.append("the %s is not a number 0..%d" % (label, maximum))
        values.append(int(match.group(1)) if match else 0)
    if not values[1] <= values[0] <= values[2]:
        problems.append("the default tech level lies outside the minimum and maximum")
    if len(lines[9]) > 999:
        problems.append("data-file line longer than 999 characters")
    # The campaign budget: optional lines, each a whole number and a note.
    for text, label in zip(lines[10:12], ("starting points", "starting money")):
        if text.strip() and not re.match(r"^\s*\d+(\D|$)", text):
            problems.append("the %s is not a whole number" % label)
    return lines[9].split(), problems


def ReadGrimoire(path):
    """The grimoire's records as lists of six trimmed lines; an incomplete last one is dropped."""
    with open(path, "rb") as f:
        lines = [line.strip(" \t") for line in
                 f.read().decode("latin-1").replace("\r", "").split("\n")]
    if lines and lines[-1] == "":
        lines.pop()
    return [lines[i:i + 6] for i in range(0, len(lines) - 5, 6)]


def GrimoireRecordOf(records, name):
    """The record the sheet finds for a spell: records stand in order of their first character,
    and the search gives up at the first record whose name begins with a later one."""
    for record in records:
        if not record[0] or record[0][0] > name[0]:
            return None
        if record[0] == name:
            return record
    return None


def CheckGrimoire(reader, path):
    spells = sorted(s.name for symbols in reader.table.values() for s in symbols
                    if s.kind == "spell" and s.listed)
    if not spells:
        return []
    if not os.path.exists(path):
        return ["the genre has spells but no grimoire %s" % os.path.basename(path)]
    problems = []
    records = ReadGrimoire(path)
    for name in spells:
        record = GrimoireRecordOf(records, name)
        if record is None:
            problems.append("spell %r has no grimoire record the sheet can find" % name)
        elif not all(record[1:]):
            problems.append("grimoire record of %r has an empty field" % name)
    return problems


def CheckGenre(genre_path):
    directory = os.path.dirname(os.path.abspath(genre_path))
    names, problems = ReadGenre(genre_path)
    if not names:
        problems.append("the genre names no data files")
    reader = Reader()
    counts = {}
    for name in names:
        path = os.path.join(directory, name)
        if not os.path.exists(path):
            problems.append("data file %s does not exist" % name)
            continue
        reader.ReadFile(path)
        counts[name] = reader.items_in_file
    with open(genre_path, "rb") as f:
        lines = f.read().decode("ascii").replace("\r", "").split("\n")
    genre_name = lines[1] if len(lines) > 1 else None
    problems += Checker(reader, genre_name).Run()
    problems += CheckGrimoire(reader, os.path.join(directory, "QUORVINE.GRI"))
    return reader, counts, problems


def Summary(reader, counts):
    by_kind = {}
    for symbols in reader.table.values():
        for symbol in symbols:
            if symbol.listed and symbol.where is not None:
                by_kind[symbol.kind] = by_kind.get(symbol.kind, 0) + 1
    lines = ["items per file: " + ", ".join("%s %d" % item for item in counts.items()),
             "items per kind: " + ", ".join("%s %d" % (kind, by_kind[kind])
                                            for kind in KINDS if kind in by_kind),
             "items in all: %d" % sum(by_kind.values())]
    return "\n".join(lines)


# Faults the checker must report: one small data file per case.
SELF_TEST_CASES = [
    ("wrong header", "GURPS data file\ntype quirk\nA\n", "not a GURPS data file"),
    ("unknown type", "type skils\n", "Couldn't determine next type"),
    ("title changed by normalisation", "title A, B\ntype quirk\nQ\n", "shown normalised"),
    ("comma in a name", "type quirk\nA,B\n", "Names should not contain a comma"),
    ("missing increment", "type advantage\nLuck;15\n", "increment cost"),
    ("bad bonus operator", "type bonus\nX Bonus\ntype advantage\nA;1/1;1;3 X Bonus\n",
     "Modifier for bonus"),
    ("bad difficulty", "type skill\nX;MS/VH(IQ)\n", "A difficulty must be"),
    ("bad default", "type skill\nX;P/E;12\n", "A default must be"),
    ("undefined default", "type skill\nX;P/E;Y-2\n", "undefined symbol 'Y'"),
    ("override", "type quirk\nA\nA\n", "is being overridden"),
    ("bonus defined only by use", "type advantage\nA;1/1;1;+1 ST Bonus\n",
     "not defined in a bonus section"),
    ("bonus nobody reads", "type bonus\nNobody Bonus\n", "read by no rule"),
    ("undeclared college counter", "type spell\ncategory Fire\nA;M/H\n",
     "not defined in a counter section"),
    ("modifier category named first",
     "type advantage\nA;1/1;1;;;Mods\ntype modifier\ncategory Mods\nM;*2 Point Cost\n",
     "no modifier category"),
    ("equipment weight missing", "type equipment\nRope;;5\n", "No item weight found"),
    ("unreadable weapon", "type skill\nS;P/E\ntype equipment\nW;Cut/xy;1,1;S\n",
     "does not read"),
    ("weapon without dice", "type skill\nS;P/E\ntype equipment\nW;Cr/2d;1,1;S\nV;Cr/x;1,1;S\n",
     "'Cr/x' does not read"),
    ("firearm without its numbers",
     "type skill\nGuns (Pistol);P/E\ntype equipment\nP;Cr/2 Acc+2 RoF 3~;1,1;Guns (Pistol)\n",
     "firearm without Malf"),
    ("firearm without its ranges",
     "type skill\nGuns (Rifle);P/E\ntype equipment\n"
     "R;Cr/5 Acc+10 SS 12 Malf Crit. Shots 30 RoF 12*;1,1;Guns (Rifle)\n",
     "firearm without 1/2D"),
    ("firearm figures after the RoF",
     "type skill\nGuns (Rifle);P/E\ntype equipment\nR;Cr/5 Acc+10 SS 12 Malf Crit. "
     "Shots 30 RoF 12* 1/2D 500 Max 3800 ST 9;1,1;Guns (Rifle)\n",
     "read as the RoF"),
    ("vehicle without figures", "type equipment\ncategory Vehicles\nSedan;;28000,0\n",
     "vehicle 'Sedan' has no description"),
    ("weapon skill missing", "type equipment\nW;Cut/sw;1,1;Nothing\n", "is not a skill"),
    ("package gives a skill with prerequisites",
     "type advantage\nA;1/0\ntype skill\nS;P/E;;A\ntype package\nP;0/0;;S@1\n",
     "which has prerequisites"),
    ("two packages give one advantage",
     "type advantage\nA;1/0\nB;1/0;1;;A\ntype package\nP;0/0;;A\nQ;0/0;;B\n",
     "which 'P' gives too"),
    ("armour on the wrong areas", "type equipment\nGauntlets;PD2 DR2 Covers: 15;100,2\n",
     "covers feet (locations 15), not hands"),
    ("armour covering a part of an area", "type equipment\nLeather Sleeves;PD2 DR2 Covers: 8;50,2\n",
     "covers arms (locations 8), not arms"),
    ("armour missing from the table", "type equipment\nTin Hat;PD1 DR1 Covers: 3-4;5,1\n",
     "no entry in the table of armour areas"),
    ("trait at a cost not published", "type disadvantage\nFat;-20/0\n",
     "'Fat' costs [-20] by level, published [-10, -20]"),
    ("trait with a bonus not published", "type bonus\nDodge Bonus\ntype disadvantage\n"
     "Fat;-10/-10;2;-1 Dodge Bonus\n", "'Fat' gives ['Dodge Bonus'], published []"),
    ("trait missing", "type quirk\nQ\n", "trait 'Wealth (Filthy Rich)' is missing"),
    ("levels of uneven cost in one trait", "type advantage\nWealth;10/10;5\n",
     "'Wealth' has levels of uneven cost"),
    ("skill default not published", "type skill\nLeadership;M/A;IQ-5\n",
     "'Leadership' defaults to ['IQ-5'], published ['ST-5']"),
    ("published default missing",
     "type skill\nSeamanship;M/E;IQ-4\nNavigation;M/H;Seamanship-5\n",
     "'Navigation' defaults to ['Seamanship-5'], published ['IQ-5', 'Seamanship-5']"),
    ("package gives equipment in the skill list",
     "type equipment\nE;;1,1\ntype package\nP;0/0;;E@1\n", "gives 'E', a equipment"),
]


# Grimoires the checker must fault, each with the spell it reads: (case, grimoire, spells, text).
GRIMOIRE_CASES = [
    ("spell without a record", "Light\nSF 37\n1 second\n1 minute\n1\nA light.\n",
     ["Light", "Daze"], "'Daze' has no grimoire record"),
    ("record out of order", "Fireball\nSF 31\n1 second\nInstant\n1\nBoom.\n"
     "Create Fire\nSF 30\n1 second\n1 minute\n2\nFire.\n",
     ["Fireball", "Create Fire"], "'Create Fire' has no grimoire record"),
    ("record with an empty field", "Light\nSF 37\n\n1 minute\n1\nA light.\n",
     ["Light"], "grimoire record of 'Light' has an empty field"),
]


def SelfTestGrimoire(directory):
    failures = 0
    for name, grimoire, spells, expected in GRIMOIRE_CASES:
        path = os.path.join(directory, "QUORVINE.GRI")
        with open(path, "w") as f:
            f.write(grimoire)
        reader = Reader()
        for spell in spells:
            reader.AddToLists(reader.Define(spell, "spell", None), "spell")
        problems = CheckGrimoire(reader, path)
        if not any(expected in problem for problem in problems):
            failures += 1
            print("self-test %r: expected %r among %r" % (name, expected, problems))
    return failures


def SelfTest():
    import tempfile
    failures = 0
    with tempfile.TemporaryDirectory() as directory:
        failures += SelfTestGrimoire(directory)
        for name, body, expected in SELF_TEST_CASES:
            path = os.path.join(directory, "T.DTA")
            with open(path, "w") as f:
                f.write(body if body.startswith("GURPS") else HEADER + "\n" + body)
            reader = Reader()
            reader.ReadFile(path)
            problems = Checker(reader).Run()
            if not any(expected in problem for problem in problems):
                failures += 1
                print("self-test %r: expected %r among %r" % (name, expected, problems))
    print("self-test: %d of %d cases failed"
          % (failures, len(SELF_TEST_CASES) + len(GRIMOIRE_CASES)))
    return failures == 0


def main(argv):
    if len(argv) == 2 and argv[1] == "--self-test":
        return 0 if SelfTest() else 1
    if len(argv) != 2:
        print(__doc__)
        return 2
    reader, counts, problems = CheckGenre(argv[1])
    for problem in problems:
        print(problem)
    print(Summary(reader, counts))
    print("%d problems" % len(problems))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
