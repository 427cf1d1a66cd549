#!/usr/bin/env python3
"""Writes save files of large characters straight from a genre's data files.

Usage: make_save.py GENRE_DIRECTORY OUTPUT_DIRECTORY [--sizes 1000 4000 16000]
                    [--equipment 16000] [--seed S] [--genre-file SYNTH.GEN]

For each size, OUTPUT_DIRECTORY receives Mixed_SIZE.SAV: a character "Mixed SIZE" of that many
items of every kind (advantages, disadvantages, quirks, skills, spells, equipment, packages) in
proportion to what the genre offers, each kind's lines in random order, so that loading has
every list to sort: levels and points of several sizes, free levels and points, carried
locations, sorting keys (mostly none), modifiers, comments. With --equipment N it also writes
Equip_N.SAV: N pieces of equipment, the genre's own first and then user-entered ones (with a
description line, so some are weapons, armour and shields), in random order.

Unlike savefile/make_characters.py, which builds characters with the rules, this needs no
program and writes characters of any size at once; the files are what the program reads, not
what it writes (saving one of them again writes its lists sorted).
"""

import argparse
import os
import random

HEADER = "GURPS data file (this MUST be the first line!)"
KIND_LETTERS = {"advantage": "a", "disadvantage": "d", "quirk": "q", "skill": "s", "spell": "m",
                "equipment": "e", "package": "k"}
USER_DESCRIPTIONS = ["", "", "PD2 DR3 Covers: 3-4,9-11", "PD1", "Cut;sw+1;1;Broadsword",
                     "Imp;thr+2;1;Spear", "SS10 Acc2 1/2D100 Max150 RoF1"]


def read_logical_lines(path):
    with open(path, encoding="latin-1", newline="") as f:
        text = f.read().replace("\r\n", "\n").replace("\r", "\n")
    lines = text.split("\n")
    joined = []
    i = 0
    while i < len(lines):
        line = lines[i]
        i += 1
        if line.startswith("*"):
            continue
        if line.endswith("\\"):
            line = line[:-1]
            while i < len(lines):
                piece = lines[i]
                i += 1
                if piece.startswith("*"):
                    continue
                line += piece
                break
        joined.append(line)
    return joined


def genre_names(directory, genre_file):
    """The names the genre's data files define, by kind, in file order."""
    with open(os.path.join(directory, genre_file), encoding="latin-1") as f:
        genre_lines = f.read().splitlines()
    names = {kind: [] for kind in KIND_LETTERS}
    modifiers = []
    seen = set()
    for file_name in genre_lines[9].split():
        lines = read_logical_lines(os.path.join(directory, file_name))
        if not lines or lines[0] != HEADER:
            continue
        kind = None
        for line in lines[1:]:
            text = line.lstrip(" ")
            if text.startswith("type "):
                kind = text[5:]
                continue
            if text.startswith("category ") or text.startswith("title ") or kind is None:
                continue
            name = text.split(";", 1)[0].strip().replace("\t", " ")
            if not name or "," in name:
                continue
            if kind == "modifier":
                modifiers.append(name)
            elif kind in names and (kind, name) not in seen:
                seen.add((kind, name))
                names[kind].append(name)
    return genre_lines[1], names, modifiers


def head(genre_name, character_name):
    return [
        "QUORVINE 11", genre_name, "Sir", character_name, "", "Benchmark", "03/14/24",
        "13", "10", "10", "10",
    ]


def tail():
    return ["P6'1\"", "P", "P", "P", "P", "P", "PA character of many items",
            "BWritten by make_save.py."]


def level_line(letter, level, free, name):
    return f"{letter}{level:6d} {free:6d} {name}"


def points_line(letter, points, free, from_default, name):
    return f"{letter}{points:6.2f} {free:6.2f} {from_default} {name}"


def equipment_line(quantity, where, weight, cost, key, name):
    return f"e{quantity:6d}  {where} {weight:6.2f} {cost:6d} {key:3d} {name}"


def follow_ups(rng, lines, step, modifiers, with_modifiers):
    if with_modifiers and modifiers and step % 2 == 0:
        lines.append("M" + rng.choice(modifiers))
    if step % 3 == 0:
        lines.append(f"cComment {step} <& \"quoted\">")


def sort_key(rng):
    return rng.randrange(ord("a"), ord("z") + 1) if rng.random() < 0.15 else 255


def mixed(rng, genre_name, names, modifiers, size):
    kinds = [k for k in KIND_LETTERS if names[k]]
    available = sum(len(names[k]) for k in kinds)
    if size > available:
        raise SystemExit(f"the genre offers {available} items, fewer than {size}")
    counts = {k: len(names[k]) * size // available for k in kinds}
    for k in kinds:
        if sum(counts.values()) >= size:
            break
        if counts[k] < len(names[k]):
            counts[k] += 1
    lines = head(genre_name, f"Mixed {size}")
    step = 0
    for kind in ["advantage", "disadvantage", "quirk", "skill", "spell", "equipment", "package"]:
        if kind not in counts:
            continue
        chosen = rng.sample(names[kind], counts[kind])
        letter = KIND_LETTERS[kind]
        for name in chosen:
            step += 1
            if kind in ("advantage", "disadvantage", "quirk"):
                lines.append(level_line(letter, 1 + step % 3, step % 5 == 0, name))
                follow_ups(rng, lines, step, modifiers, kind != "quirk")
            elif kind in ("skill", "spell"):
                # Spells stay below level 12, where they would count toward their colleges.
                points = [0.5, 1.0, 2.0, 4.0, 8.0][step % (5 if kind == "skill" else 3)]
                lines.append(points_line(letter, points, 1.0 if step % 7 == 0 else 0.0, 0, name))
                follow_ups(rng, lines, step, modifiers, False)
            elif kind == "equipment":
                lines.append(equipment_line(1 + step % 4, step % 5, 1.5, 10, sort_key(rng), name))
                follow_ups(rng, lines, step, modifiers, True)
            else:
                lines.append(f"k{name}")
    return lines + tail()


def equipment(rng, genre_name, names, modifiers, size):
    own = names["equipment"][:size]
    entries = [(name, None) for name in own]
    for i in range(size - len(own)):
        entries.append((f"Gear {i:05d}", USER_DESCRIPTIONS[i % len(USER_DESCRIPTIONS)]))
    rng.shuffle(entries)
    lines = head(genre_name, f"Equip {size}")
    for step, (name, description) in enumerate(entries, 1):
        weight = round(rng.uniform(0.5, 30.0), 2)
        lines.append(equipment_line(1 + step % 4, step % 5, weight, rng.randrange(1, 900),
                                    sort_key(rng), name))
        if description:
            lines.append("t" + description)
        follow_ups(rng, lines, step, modifiers, True)
    return lines + tail()


def write(directory, name, lines):
    path = os.path.join(directory, name.replace(" ", "_")[:8] + ".SAV")
    with open(path, "w", encoding="latin-1", newline="") as f:
        f.write("\r\n".join(lines) + "\r\n")
    return path


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("genre")
    parser.add_argument("output")
    parser.add_argument("--sizes", type=int, nargs="*", default=[1000, 4000, 16000])
    parser.add_argument("--equipment", type=int, nargs="*", default=[])
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--genre-file", default="SYNTH.GEN")
    args = parser.parse_args()
    genre_name, names, modifiers = genre_names(args.genre, args.genre_file)
    os.makedirs(args.output, exist_ok=True)
    for size in args.sizes:
        print(write(args.output, f"Mixed {size}", mixed(random.Random(args.seed + size), genre_name,
                                                       names, modifiers, size)))
    for size in args.equipment:
        print(write(args.output, f"Equip {size}",
                    equipment(random.Random(args.seed + size), genre_name, names, modifiers, size)))


if __name__ == "__main__":
    main()
