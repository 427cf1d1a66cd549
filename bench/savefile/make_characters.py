#!/usr/bin/env python3
"""Writes save files of large characters on a synthetic genre (make_genre.py).

Usage: make_characters.py GENRE_DIRECTORY OUTPUT_DIRECTORY [--sizes 10 100 1000]
                          [--bench build-bench/bench/savefile/savefile_load_bench]

For each size, OUTPUT_DIRECTORY receives Big_SIZE.SAV (and its XML export Big_SIZE.SVX): a
character named "Big SIZE" holding that many taken items of every kind, with levels, points,
modifiers, comments, carried locations and sorting keys. The benchmark program builds them with
the rules and writes them as the program saves them; each file is then loaded back, which must
happen without any message, and saved again, which should give the same bytes.
"""

import argparse
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
DEFAULT_BENCH = os.path.join(HERE, "..", "..", "build-bench", "bench", "savefile", "savefile_load_bench")


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("genre")
    parser.add_argument("output")
    parser.add_argument("--sizes", type=int, nargs="+", default=[10, 100, 1000])
    parser.add_argument("--bench", default=DEFAULT_BENCH, help="the savefile_load_bench program")
    args = parser.parse_args()
    if not os.path.exists(os.path.join(args.genre, "SYNTH.GEN")):
        sys.exit(f"{args.genre} holds no SYNTH.GEN (write one with bench/gurpsdat/make_genre.py)")
    if not os.access(args.bench, os.X_OK):
        sys.exit(f"{args.bench} is not built (cmake --build BUILD --target savefile_load_bench)")
    command = [args.bench, "--make-characters", args.genre, args.output] + [str(s) for s in args.sizes]
    sys.exit(subprocess.run(command).returncode)


if __name__ == "__main__":
    main()
