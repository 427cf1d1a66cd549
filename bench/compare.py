#!/usr/bin/env python3
"""The reading comparison of scripts/bench --compare, in one run.

Usage: compare.py PROGRAM [--sizes 25000 100000 400000] [--runs 15] [--warmup 3]
                  [--chains 25000 100000 400000] [--packages 250 1000 4000]
                  [--cycles 1000 4000 16000] [--characters 1000 4000 16000]
                  [--second-generator /work/shared/perf/gen.py] [--directory DIR]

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


def second_genre(directory, items, generator):
    """The second generator's genre of mixed items: DIR/syn.GEN and four data files."""
    if not os.path.exists(os.path.join(directory, "syn.GEN")):
        subprocess.run([sys.executable, generator, directory, str(items)], check=True,
                       stdout=subprocess.DEVNULL)
    with open(os.path.join(directory, "syn.GEN"), encoding="latin-1") as f:
        files = f.read().splitlines()[9].split()
    return [os.path.join(directory, name) for name in files]


def in_program_dir(directory):
    return {**os.environ, "QUORVINE_DIR": directory}


def hyperfine(commands, directory, runs, warmup, env=None, preexec_fn=None):
    with tempfile.NamedTemporaryFile(suffix=".json") as out:
        subprocess.run(["hyperfine", "-N", "-i", "--style", "none", "--warmup", str(warmup), "--runs",
                        str(runs), "--export-json", out.name] + commands, cwd=directory,
                       check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                       env=env if env is not None else in_program_dir(directory),
                       preexec_fn=preexec_fn)
        with open(out.name) as f:
            results = json.load(f)["results"]
    return [r["median"] for r in results]


def peak_rss(command, directory):
    """Peak resident set of one run of the command, in bytes."""
    before = resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss
    subprocess.run(command, cwd=directory, check=False, stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL, env=in_program_dir(directory))
    after = resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss
    if after <= before:
        # ru_maxrss of children is the largest so far: measure in a fresh process.
        probe = subprocess.run([sys.executable, "-c",
                                "import resource,subprocess,sys;"
                                "subprocess.run(sys.argv[1:],stdout=subprocess.DEVNULL,"
                                "stderr=subprocess.DEVNULL);"
                                "print(resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss)"]
                               + command, cwd=directory, capture_output=True, text=True,
                               env=in_program_dir(directory))
        return int(probe.stdout.strip()) * 1024
    return after * 1024


def ms(seconds):
    return f"{seconds * 1000:.1f} ms"


def reading(args, program):
    generators = [("make_genre.py", "SYNTH", "quorvine_compare_{}",
                   lambda directory, items: genre(directory, items))]
    if os.path.exists(args.second_generator):
        generators.append(("gen.py", "syn", "quorvine_compare_mixed_{}",
                           lambda directory, items: second_genre(directory, items,
                                                                 args.second_generator)))
    else:
        print(f"(no second generator at {args.second_generator})")
    rows = []
    for generator, genre_name, pattern, make in generators:
        for items in args.sizes:
            directory = os.path.join(args.directory, pattern.format(items))
            files = make(directory, items)
            names = [os.path.basename(f) for f in files]
            size = sum(os.path.getsize(f) for f in files)
            ours, awk, cat, check = hyperfine([f"{program} --sheet {genre_name} Nobody",
                                               "awk -F; {n+=NF} " + " ".join(names),
                                               "cat " + " ".join(names),
                                               f"{program} --check {genre_name}"],
                                              directory, args.runs, args.warmup)
            rss = peak_rss([program, "--sheet", genre_name, "Nobody"], directory)
            check_rss = peak_rss([program, "--check", genre_name], directory)
            rows.append((generator, items, size, ours, awk, cat, check, rss, check_rss))
    print(f"Reading, medians of {args.runs} runs after {args.warmup} warm-ups "
          "(targets: reading / awk at most 3, growth per 4x at most 4.4, RSS / bytes at most 4, "
          "--check / reading at most 1.2)")
    print("| Generator | Items | Bytes | reading | awk | cat | reading / awk "
          "| growth per 4x (reading, awk) | peak RSS (RSS / bytes) | --check | --check / reading "
          "| --check peak RSS |")
    print("|---|---|---|---|---|---|---|---|---|---|---|---|")
    previous = None
    for generator, items, size, ours, awk, cat, check, rss, check_rss in rows:
        growth = ""
        if previous is not None and previous[0] == generator and items == previous[1] * 4:
            growth = f"{ours / previous[2]:.2f}, {awk / previous[3]:.2f}"
        print(f"| {generator} | {items:,} | {size / 1e6:.1f} MB | {ms(ours)} | {ms(awk)} | "
              f"{ms(cat)} | {ours / awk:.2f} | {growth} | {rss / 1e6:.1f} MB ({rss / size:.2f}) | "
              f"{ms(check)} | {check / ours:.2f} | {check_rss / 1e6:.1f} MB |")
        previous = (generator, items, ours, awk)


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
                                env=in_program_dir(directory),
                                preexec_fn=ordinary_stack, stdout=subprocess.DEVNULL,
                                stderr=subprocess.DEVNULL).returncode
        [t] = hyperfine([f"{program} --check CHAIN"], directory, max(3, args.runs // 3), 1,
                        preexec_fn=ordinary_stack)
        times.append((packages, status, t))
    print()
    print("Package chains (`--check`, stack limited to 8 MB soft and hard), medians")
    print("| Packages | exit status | --check | growth |")
    print("|---|---|---|---|")
    previous = None
    for packages, status, t in times:
        growth = f"{t / previous[1]:.2f} for {packages / previous[0]:.0f}x" if previous else ""
        print(f"| {packages:,} | {status} | {ms(t)} | {growth} |")
        previous = (packages, t)


def package_genre(directory, packages):
    """Packages that each give six new items of their own: two skills defaulting to an attribute
    and to the skill before, an advantage and a piece of equipment, each giving a bonus, and a
    skill and piece of equipment more."""
    if os.path.exists(os.path.join(directory, "PKG.GEN")):
        return
    os.makedirs(directory, exist_ok=True)
    lines = [HEADER, "type bonus"] + [f"Bonus {b}" for b in range(20)] + ["type skill"]
    for i in range(packages):
        before = f",S{i - 1}c-2" if i else ""
        lines += [f"S{i}a;P/A(DX);DX-5{before};;;;+3 Bonus {i % 20}",
                  f"S{i}b;M/A(IQ);IQ-5,S{i}a-3",
                  f"S{i}c;M/H(IQ);IQ-6,S{i}b-2"]
    lines.append("type advantage")
    lines += [f"A{i};10/5;3;+1 Bonus {i % 20}" for i in range(packages)]
    lines.append("type equipment")
    for i in range(packages):
        lines += [f"E{i}a;;10,1.5;;+1 Bonus {(i + 7) % 20}", f"E{i}b;;5,0.5"]
    lines.append("type package")
    lines += [f"K{i};10/0;;S{i}a@2,S{i}b@1,S{i}c@1,A{i};E{i}a@1,E{i}b@2" for i in range(packages)]
    with open(os.path.join(directory, "PKG.DTA"), "w", newline="") as f:
        f.write("\n".join(lines) + "\n")
    with open(os.path.join(directory, "PKG.GEN"), "w", newline="") as f:
        f.write("\n".join(["2", "Packages", "Packages giving items of their own", "Bench", "3",
                           "0", "10", "20", "20", "PKG.DTA"]) + "\n")


def packages(args, program):
    rows = []
    for count in args.packages:
        directory = os.path.join(args.directory, f"quorvine_compare_packages_{count}")
        package_genre(directory, count)
        [t] = hyperfine([f"{program} --check PKG"], directory, max(3, args.runs // 3), 1)
        rows.append((count, t))
    print()
    print("Packages that each give six new items (`--check`), medians (target: linear, "
          "growth per 4x about 4)")
    print("| Packages | --check | growth per 4x |")
    print("|---|---|---|")
    for i, (count, t) in enumerate(rows):
        growth = f"{t / rows[i - 1][1]:.2f}" if i and count == rows[i - 1][0] * 4 else ""
        print(f"| {count:,} | {ms(t)} | {growth} |")


def cycle(args, program):
    """A cycle of n skills that all read and give "Ring Bonus": the levels of a character holding
    them are computed together, as one cycle, when it is loaded."""
    directory = os.path.join(args.directory, "quorvine_compare_cycle")
    largest = max(args.cycles)
    data = os.path.join(directory, "CYCLE.DTA")
    if not os.path.exists(data) or open(data).read().count("\n") < largest + 4:
        os.makedirs(directory, exist_ok=True)
        lines = [HEADER, "type bonus", "Ring Bonus", "type skill"]
        lines += [f"Ring {i};P/E(DX);;;+Ring Bonus;;+10000 Ring Bonus" for i in range(largest)]
        with open(data, "w", newline="") as f:
            f.write("\n".join(lines) + "\n")
        with open(os.path.join(directory, "CYCLE.GEN"), "w", newline="") as f:
            f.write("\n".join(["2", "Cycle", "A bonus cycle", "Bench", "3", "0", "10", "20", "20",
                               "CYCLE.DTA"]) + "\n")
        subprocess.run([sys.executable, MAKE_SAVE, directory, directory, "--genre-file",
                        "CYCLE.GEN", "--sizes"] + [str(n) for n in args.cycles], check=True,
                       stdout=subprocess.DEVNULL)
    commands = [f"{program} --sheet CYCLE Nobody"]
    commands += [f"{program} --sheet CYCLE 'Mixed {n}' --text -o sheet.txt" for n in args.cycles]
    times = hyperfine(commands, directory, max(3, args.runs // 3), 1)
    print()
    print(f"A bonus cycle of n members (load and text sheet less the reading of the genre, "
          f"{ms(times[0])}), medians (target: O(n), growth per 4x about 4)")
    print("| Members | load and sheet | growth per 4x |")
    print("|---|---|---|")
    previous = None
    for n, t in zip(args.cycles, times[1:]):
        t = max(t - times[0], 1e-6)
        growth = f"{t / previous[1]:.2f}" if previous and n == previous[0] * 4 else ""
        print(f"| {n:,} | {ms(t)} | {growth} |")
        previous = (n, t)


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
    parser.add_argument("--packages", type=int, nargs="*", default=[250, 1000, 4000])
    parser.add_argument("--cycles", type=int, nargs="*", default=[1000, 4000, 16000])
    parser.add_argument("--second-generator", default="/work/shared/perf/gen.py")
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
    if args.packages:
        packages(args, program)
    if args.cycles:
        cycle(args, program)
    if args.characters:
        characters(args, program)
    print(f"\nLoad after: {load()}")


if __name__ == "__main__":
    main()
