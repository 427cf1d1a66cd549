#!/usr/bin/env python3
"""The reading comparison of scripts/bench --compare, in one run.

Usage: compare.py PROGRAM [--sizes 25000 100000 400000] [--runs 15] [--warmup 3]
                  [--chains 25000 100000 400000] [--characters 1000 4000 16000]
                  [--directory DIR]

For each size, make_genre.py writes a synthetic genre (20,000 items a file, so that the
genre's data-file line holds every file), and hyperfine times, on the same files and with
warm-ups: the program reading the genre (`PROGRAM --sheet SYNTH Nobody`, which reads every
data file and then finds no such character), `awk -F';' '{n+=NF}'`, `cat`, and `PROGRAM
--check SYNTH` (reading with the check's record of where each name is defined and first used,
and its report). It prints the medians, the reading's ratio to awk and the growth of each per
4 times the items, and the peak memory (resident set) of both runs against the input bytes. Then, on a genre of 40,000 items, make_save.py writes characters of
the --characters sizes (equipment only, the heaviest list to sort and print, and mixed kinds),
and hyperfine times `PROGRAM --sheet SYNTH NAME` (genre, load and sheet) less the reading of
the genre alone. Package chains of the --chains sizes (each package giving the one before, and
one of a second file the last) are checked with `PROGRAM --check CHAIN` on a stack limited to
8 MB; the exit status and the growth of the time are printed. The machine's load (uptime) is printed before and after.
"""

import argparse
import json
import os
import resource
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
MAKE_GENRE = os.path.join(HERE, "gurpsdat", "make_genre.py")
MAKE_SAVE = os.path.join(HERE, "savefile", "make_save.py")


def load():
    with open("/proc/loadavg") as f:
        return " ".join(f.read().split()[:3])


def genre(directory, items, per_file=20000, packages=10):
    if not os.path.exists(os.path.join(directory, "SYNTH.GEN")):
        subprocess.run([sys.executable, MAKE_GENRE, str(items), directory, "--per-file",
                        str(per_file), "--packages-per-file", str(packages)],
                       check=True, stdout=subprocess.DEVNULL)
    with open(os.path.join(directory, "SYNTH.GEN"), encoding="latin-1") as f:
        files = f.read().splitlines()[9].split()
    return [os.path.join(directory, name) for name in files]


def hyperfine(commands, directory, runs, warmup):
    with tempfile.NamedTemporaryFile(suffix=".json") as out:
        subprocess.run(["hyperfine", "-N", "-i", "--style", "none", "--warmup", str(warmup), "--runs",
                        str(runs), "--export-json", out.name] + commands, cwd=directory,
                       check=True, stdout=subprocess.DEVNULL)
        with open(out.name) as f:
            results = json.load(f)["results"]
    return [r["median"] for r in results]


def peak_rss(command, directory):
    """Peak resident set of one run of the command, in bytes."""
    before = resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss
    subprocess.run(command, cwd=directory, check=False, stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL)
    after = resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss
    if after <= before:
        # ru_maxrss of children is the largest so far: measure in a fresh process.
        probe = subprocess.run([sys.executable, "-c",
                                "import resource,subprocess,sys;"
                                "subprocess.run(sys.argv[1:],stdout=subprocess.DEVNULL,"
                                "stderr=subprocess.DEVNULL);"
                                "print(resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss)"]
                               + command, cwd=directory, capture_output=True, text=True)
        return int(probe.stdout.strip()) * 1024
    return after * 1024


def ms(seconds):
    return f"{seconds * 1000:.1f} ms"


def reading(args, program):
    rows = []
    for items in args.sizes:
        directory = os.path.join(args.directory, f"quorvine_compare_{items}")
        files = genre(directory, items)
        names = [os.path.basename(f) for f in files]
        size = sum(os.path.getsize(f) for f in files)
        ours, awk, cat, check = hyperfine([f"{program} --sheet SYNTH Nobody",
                                           "awk -F; {n+=NF} " + " ".join(names),
                                           "cat " + " ".join(names),
                                           f"{program} --check SYNTH"],
                                          directory, args.runs, args.warmup)
        rss = peak_rss([program, "--sheet", "SYNTH", "Nobody"], directory)
        check_rss = peak_rss([program, "--check", "SYNTH"], directory)
        rows.append((items, size, ours, awk, cat, check, rss, check_rss))
    print(f"Reading, medians of {args.runs} runs after {args.warmup} warm-ups")
    print("| Items | Bytes | reading | awk | cat | reading / awk | growth per 4x (reading, awk) "
          "| peak RSS (RSS / bytes) | --check | --check / awk | --check peak RSS |")
    print("|---|---|---|---|---|---|---|---|---|---|---|")
    previous = None
    for items, size, ours, awk, cat, check, rss, check_rss in rows:
        growth = ""
        if previous is not None and items == previous[0] * 4:
            growth = f"{ours / previous[2]:.2f}, {awk / previous[3]:.2f}"
        print(f"| {items:,} | {size / 1e6:.1f} MB | {ms(ours)} | {ms(awk)} | {ms(cat)} | "
              f"{ours / awk:.2f} | {growth} | {rss / 1e6:.1f} MB ({rss / size:.2f}) | "
              f"{ms(check)} | {check / awk:.2f} | {check_rss / 1e6:.1f} MB |")
        previous = (items, size, ours, awk)


HEADER = "GURPS data file (this MUST be the first line!)"


def chain_genre(directory, packages):
    """A chain of packages, each giving the one before, and in a second file one package giving
    the last: taking it takes the whole chain."""
    if not os.path.exists(os.path.join(directory, "CHAIN.GEN")):
        os.makedirs(directory, exist_ok=True)
        with open(os.path.join(directory, "A.DTA"), "w", newline="") as f:
            f.write(HEADER + "\ntype package\nP0;0/0;;;\n")
            f.writelines(f"P{i};0/0;;P{i - 1}@1;\n" for i in range(1, packages))
        with open(os.path.join(directory, "B.DTA"), "w", newline="") as f:
            f.write(f"{HEADER}\ntype package\nQ;0/0;;P{packages - 1}@1;\n")
        with open(os.path.join(directory, "CHAIN.GEN"), "w", newline="") as f:
            f.write("\n".join(["2", "Chain", "A chain of packages", "Bench", "3", "0", "10", "20",
                               "20", "A.DTA B.DTA"]) + "\n")


def ordinary_stack():
    resource.setrlimit(resource.RLIMIT_STACK, (8 << 20, 8 << 20))


def chains(args, program):
    times = []
    for packages in args.chains:
        directory = os.path.join(args.directory, f"quorvine_compare_chain_{packages}")
        chain_genre(directory, packages)
        status = subprocess.run([program, "--check", "CHAIN"], cwd=directory,
                                env={**os.environ, "QUORVINE_DIR": directory},
                                preexec_fn=ordinary_stack, stdout=subprocess.DEVNULL,
                                stderr=subprocess.DEVNULL).returncode
        with tempfile.NamedTemporaryFile(suffix=".json") as out:
            subprocess.run(["hyperfine", "-N", "-i", "--style", "none", "--warmup", "1", "--runs",
                            str(max(3, args.runs // 3)), "--export-json", out.name,
                            f"{program} --check CHAIN"], cwd=directory,
                           env={**os.environ, "QUORVINE_DIR": directory},
                           preexec_fn=ordinary_stack, check=True, stdout=subprocess.DEVNULL)
            with open(out.name) as f:
                times.append((packages, status, json.load(f)["results"][0]["median"]))
    print()
    print("Package chains (`--check`, stack limited to 8 MB soft and hard), medians")
    print("| Packages | exit status | --check | growth |")
    print("|---|---|---|---|")
    previous = None
    for packages, status, t in times:
        growth = f"{t / previous[1]:.2f} for {packages / previous[0]:.0f}x" if previous else ""
        print(f"| {packages:,} | {status} | {ms(t)} | {growth} |")
        previous = (packages, t)


def characters(args, program):
    directory = os.path.join(args.directory, "quorvine_compare_characters")
    genre(directory, 40000, per_file=5000)
    wanted = [f"Equip_{str(n)[:2]}.SAV" for n in args.characters]
    if not all(os.path.exists(os.path.join(directory, name)) for name in wanted):
        subprocess.run([sys.executable, MAKE_SAVE, directory, directory, "--sizes"] +
                       [str(n) for n in args.characters] + ["--equipment"] +
                       [str(n) for n in args.characters], check=True, stdout=subprocess.DEVNULL)
    env_dir = os.environ.get("QUORVINE_DIR", "")
    for support in ("QUORVINE.CSS", "QUORVINE.GRI"):
        source = os.path.join(env_dir, support)
        if os.path.exists(source):
            shutil.copy(source, directory)
    commands = [f"{program} --sheet SYNTH Nobody"]
    for kind in ("Equip", "Mixed"):
        for n in args.characters:
            commands.append(f"{program} --sheet SYNTH '{kind} {n}'")
    runs = max(3, args.runs // 3)
    times = hyperfine(commands, directory, runs, 1)
    genre_time = times[0]
    print()
    print(f"Loading and printing (--sheet less the reading of the 40,000-item genre, "
          f"{ms(genre_time)}), medians of {runs} runs")
    print("| Character | items | load and sheet | growth per 4x | n log n growth per 4x |")
    print("|---|---|---|---|---|")
    import math
    at = 1
    for kind in ("Equip", "Mixed"):
        previous = None
        for n in args.characters:
            t = max(times[at] - genre_time, 1e-6)
            at += 1
            growth = nlogn = ""
            if previous is not None and n == previous[0] * 4:
                growth = f"{t / previous[1]:.2f}"
                nlogn = f"{4 * math.log(n) / math.log(previous[0]):.2f}"
            print(f"| {kind} {n} | {n:,} | {ms(t)} | {growth} | {nlogn} |")
            previous = (n, t)


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("program")
    parser.add_argument("--sizes", type=int, nargs="*", default=[25000, 100000, 400000])
    parser.add_argument("--characters", type=int, nargs="*", default=[1000, 4000, 16000])
    parser.add_argument("--chains", type=int, nargs="*", default=[25000, 100000, 400000])
    parser.add_argument("--runs", type=int, default=15)
    parser.add_argument("--warmup", type=int, default=3)
    parser.add_argument("--directory", default=os.environ.get("QUORVINE_BENCH_DIR",
                                                              tempfile.gettempdir()))
    args = parser.parse_args()
    if shutil.which("hyperfine") is None:
        sys.exit("hyperfine is not installed (Debian: apt-get install hyperfine)")
    program = os.path.abspath(args.program)
    print(f"Load before: {load()}")
    if args.sizes:
        reading(args, program)
    if args.chains:
        chains(args, program)
    if args.characters:
        characters(args, program)
    print(f"\nLoad after: {load()}")


if __name__ == "__main__":
    main()
