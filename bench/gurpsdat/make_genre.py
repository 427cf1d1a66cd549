#!/usr/bin/env python3
"""Writes a synthetic genre of N items for the data-file reading benchmark.

Usage: make_genre.py N DIRECTORY [--per-file M] [--packages-per-file P] [--seed S]

DIRECTORY receives SYNTH.GEN and the data files SYNTH001.DAT, ... of at most M items each
(default 5000), the last P of them packages (default 10). Every construct of the data-file format appears: all item kinds, categories
shared between kinds, lists, modifiers with category references, skills with defaults,
prerequisites with alternatives, tech-level and specialization marks, spell colleges,
bonuses of every operator, gives with levels, weapons, armour and shields, and packages.
Packages give only items that take no questions (no prerequisites, no modifiers reminder).
"""

import argparse
import os
import random

HEADER = "GURPS data file (this MUST be the first line!)"

# Share of each kind among the items, in the order the sections are written.
KINDS = [
    ("bonus", 2), ("counter", 1), ("modifier", 5), ("advantage", 14), ("disadvantage", 9),
    ("quirk", 5), ("skill", 24), ("spell", 15), ("equipment", 15), ("list", 3), ("package", 0),
]
CATEGORY_SIZE = 40
DIFFICULTIES = ["P/E", "P/A", "P/H", "P/VH", "M/E", "M/A", "M/H", "M/VH", "MA/A", "MA/H", "MS/H"]


class Genre:
    def __init__(self, rng):
        self.rng = rng
        self.names = {kind: [] for kind, _ in KINDS}
        self.plain_skills = []      # no prerequisites: packages may give them
        self.plain_advantages = []  # no gives and no category references
        self.file_packages = []
        self.modifier_categories = []

    def pick(self, kind, default):
        names = self.names[kind]
        return self.rng.choice(names) if names else default

    def pick_plain(self, names, default):
        return self.rng.choice(names) if names else default

    def bonus_list(self):
        r = self.rng
        entries = [
            f"+{r.randint(1, 3)} {self.pick('bonus', 'ST Bonus')}",
            f"-{r.randint(1, 2)}.5 Dodge Bonus",
            f"*1.{r.randint(1, 9)} Move Bonus",
            f"/{r.randint(2, 4)} Weight Bonus",
        ]
        return ",".join(r.sample(entries, r.randint(1, 3)))

    def category_refs(self):
        if not self.modifier_categories:
            return "Forward Modifiers"
        return ", ".join(self.rng.sample(self.modifier_categories, min(2, len(self.modifier_categories))))

    def line(self, kind, i):
        r = self.rng
        if kind == "bonus":
            return f"Bonus {i}"
        if kind == "counter":
            return f"Counter {i}"
        if kind == "modifier":
            return f"Modifier {i};+{r.randint(1, 50)} $ Cost,*0.{r.randint(5, 9)} Weight Bonus,/2 {self.pick('bonus', 'Bonus 0')}"
        if kind == "advantage":
            name = f"Advantage {i}"
            if i % 3 == 0:
                self.plain_advantages.append(name)
                return f"{name};{r.randint(1, 30)}/{r.randint(0, 10)};{r.randint(1, 5)};{self.bonus_list()}"
            gives = f"{self.pick('skill', 'Skill 0')}@-1,{self.pick('advantage', 'Wealth')},Wealth@5"
            return (f"{name} ; {r.randint(1, 30)} / {r.randint(0, 10)} ; {r.randint(1, 5)} ;"
                    f" {self.bonus_list()};{gives};{self.category_refs()}")
        if kind == "disadvantage":
            return f"Disadvantage {i};-{r.randint(5, 40)}/-5;{r.randint(1, 3)};-1 Reaction Bonus;;{self.category_refs()}"
        if kind == "quirk":
            return f"Quirk {i}; a harmless habit"
        if kind == "skill":
            name = f"Skill {i}"
            difficulty = r.choice(DIFFICULTIES)
            marks = r.choice(["", ",TL", "(IQ) TL", ",Opt'l spec'l", ",Req spec'l"])
            if marks.startswith("(") and len(difficulty) > 4:
                marks = ",TL"
            defaults = f"DX-5,{self.pick('skill', 'Skill 0')}-2,{self.pick('skill', 'IQ')}*0.5"
            if i % 4 == 0:
                self.plain_skills.append(name)
                return f"{name};{difficulty}{marks};{defaults};;;;+1 {self.pick('bonus', 'Bonus 0')}"
            prerequisites = (f"{self.pick('advantage', 'Magery')},|{self.pick('skill', 'Skill 0')}@12,"
                             f"{self.pick('skill', 'Skill 1')}@<3")
            return (f"{name};{difficulty}{marks};{defaults};{prerequisites};"
                    f"+Skill Bonus,-{self.pick('bonus', 'Bonus 0')};{self.pick('counter', 'Counter 0')};{self.bonus_list()}")
        if kind == "spell":
            return (f"Spell {i};M/{r.choice(['H', 'VH'])};{self.pick('spell', 'Magery')}-3,IQ-6;"
                    f"Magery@1,{self.pick('spell', 'Spell 0')};+Spell Bonus;;")
        if kind == "equipment":
            form = i % 4
            if form == 0:
                return (f"Sword {i};Cut/sw+1,Imp/thr+2 Acc+2 Malf 17 RoF 3~;{r.randint(10, 900)}, {r.randint(1, 9)}.5;"
                        f"{self.pick('skill', 'Broadsword')};+1 {self.pick('bonus', 'Bonus 0')};{self.category_refs()}")
            if form == 1:
                return f"Armour {i};PD2 DR3 Covers: 3-4, 9-11;{r.randint(50, 500)},{r.randint(5, 40)}"
            if form == 2:
                return f"Shield {i};PD{r.randint(1, 4)};{r.randint(20, 90)},{r.randint(5, 20)}"
            return f"Torch {i};;{r.randint(1, 5)},1"
        if kind == "list":
            return f"List {i};{self.pick('skill', 'Skill 0')},{self.pick('advantage', 'A')},{self.pick('spell', 'S')}"
        if kind == "package":
            gives = f"{self.pick_plain(self.plain_skills, 'Skill 0')}@1,{self.pick_plain(self.plain_advantages, 'Luck')}@1"
            if self.file_packages:
                gives += f",{r.choice(self.file_packages)}@1"
            name = f"Package {i}"
            self.file_packages.append(name)
            return (f"{name};{r.randint(5, 50)}/-{r.randint(0, 200)};+1 ST Bonus;{gives};"
                    f"{self.pick('equipment', 'Torch 0')}@2")
        raise ValueError(kind)

    def write_file(self, path, number, first, count, packages):
        self.file_packages = []
        total_weight = sum(weight for _, weight in KINDS)
        lines = [HEADER, f"title Synthetic data file {number}", "* generated by make_genre.py"]
        index = first
        for kind, weight in KINDS:
            share = count * weight // total_weight
            if kind == "package":
                share = count - (index - first)
            elif kind == "list":
                share = count - packages - (index - first)
            lines.append(f"type {kind}")
            for k in range(share):
                if k % CATEGORY_SIZE == 0:
                    if kind == "modifier":
                        category = f"Modifiers {index}"
                        self.modifier_categories.append(category)
                    elif kind == "spell":
                        category = f"College {index}"
                    else:
                        category = f"Group {index // 200}"  # shared by the kinds of a file
                    lines.append(f"category {category}")
                line = self.line(kind, index)
                name = line.split(";")[0].strip()
                if k % 97 == 5:  # a continued line
                    cut = line.find(";") + 1 if ";" in line else len(line) // 2
                    lines.append(line[:cut] + "\\")
                    lines.append("* a comment between a line and its continuation")
                    line = line[cut:]
                lines.append(line)
                if kind != "package":
                    self.names[kind].append(name)
                index += 1
        with open(path, "w", newline="") as out:
            out.write("\r\n".join(lines) + "\r\n")
        return index


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("items", type=int)
    parser.add_argument("directory")
    parser.add_argument("--per-file", type=int, default=5000)
    parser.add_argument("--packages-per-file", type=int, default=10)
    parser.add_argument("--seed", type=int, default=1)
    args = parser.parse_args()
    os.makedirs(args.directory, exist_ok=True)
    genre = Genre(random.Random(args.seed))
    names = []
    index = 0
    number = 1
    while index < args.items:
        count = min(args.per_file, args.items - index)
        name = f"SYNTH{number:03d}.DAT"
        packages = min(args.packages_per_file, count // 2)
        index = genre.write_file(os.path.join(args.directory, name), number, index, count, packages)
        names.append(name)
        number += 1
    with open(os.path.join(args.directory, "SYNTH.GEN"), "w", newline="") as out:
        out.write("\r\n".join(["2", f"Synthetic {args.items}", "A generated genre for benchmarks",
                               "make_genre.py", "7", "0", "15", "20", "20", " ".join(names)]) + "\r\n")


if __name__ == "__main__":
    main()
