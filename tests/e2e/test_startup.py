"""Start-up in the real terminal: a data file with many errors stops the program with every line
of the reading report left in the shell, and large genres are counted in full."""

import os
import re
import resource
import shutil
import subprocess
import unittest

from e2e_support import BINARY, DATA, QuorvineTest

HEADER = "GURPS data file (this MUST be the first line!)"
ERRORS = 16


def genre_file(data_files):
    return "\n".join(["2", "Scratch", "A scratch genre", "Tester", "3", "0", "10", "20", "20",
                      data_files]) + "\n"


class StartUpTest(QuorvineTest):
    def program_dir(self, data_files, genre_data):
        program = os.path.join(self.workdir, "program")
        os.mkdir(program)
        for name in ("QUORVINE.SCR", "QUORVINE.HLP", "README.1ST"):
            shutil.copy(os.path.join(DATA, name), program)
        for name, text in data_files.items():
            with open(os.path.join(program, name), "w", newline="") as f:
                f.write(text)
        with open(os.path.join(program, "SCRATCH.GEN"), "w") as f:
            f.write(genre_file(genre_data))
        return program

    def test_a_fatal_stop_leaves_the_whole_reading_report_in_the_shell(self):
        lines = [HEADER, "title Broken", "type advantage"]
        lines += [f"Bad,Name {i};5/0;1" for i in range(1, ERRORS + 1)]
        program = self.program_dir({"BAD.DTA": "\r\n".join(lines) + "\r\n"}, "BAD.DTA")
        q = self.start("SCRATCH", data=program, height=60)
        self.assertEqual(q.exit_status(), 1)
        shown = [line.rstrip() for line in q.screen().split("\n")]
        while shown and shown[-1] == "":
            shown.pop()

        self.assertRegex(shown[0], r"^\d+ bytes of memory available\.$")
        expected = ["", 'Reading data file "BAD.DTA"', "Broken"]
        for i in range(1, ERRORS + 1):
            expected += ["", "ERROR--Names should not contain a comma",
                         f' in line, "Bad,Name {i};5/0;1"']
        expected += ["", "Error reading data file"]
        self.assertEqual(shown[1:], expected)

    def test_the_item_count_goes_beyond_sixteen_bits(self):
        items = 70000
        lines = [HEADER, "type bonus"] + [f"Bonus {i}" for i in range(items)]
        program = self.program_dir({"MANY.DTA": "\n".join(lines) + "\n"}, "MANY.DTA")
        q = self.start("SCRATCH", data=program)
        screen = q.wait_for("items read from the data files.", timeout=30)
        count = re.search(r"(\d+) items read from the data files\.", screen)
        # The predefined attributes and user categories count too.
        self.assertEqual(int(count.group(1)), items + 9)

    def test_a_long_chain_of_packages_across_files_is_read_on_an_ordinary_stack(self):
        # Taking the package of the second file takes the whole chain of the first, one package
        # inside the other; the stack stays at 8 MB, soft and hard, whatever the chain's length.
        def ordinary_stack():
            resource.setrlimit(resource.RLIMIT_STACK, (8 << 20, 8 << 20))

        for chain in (100000, 400000):
            with self.subTest(chain=chain):
                first = [HEADER, "type package", "P0;0/0;;;"]
                first += [f"P{i};0/0;;P{i - 1}@1;" for i in range(1, chain)]
                second = [HEADER, "type package", f"Q;0/0;;P{chain - 1}@1;"]
                program = self.program_dir({"A.DTA": "\n".join(first) + "\n",
                                            "B.DTA": "\n".join(second) + "\n"}, "A.DTA B.DTA")
                result = subprocess.run([BINARY, "--check", "SCRATCH"], cwd=self.characters,
                                        env={**os.environ, "QUORVINE_DIR": program},
                                        preexec_fn=ordinary_stack,
                                        capture_output=True, text=True, timeout=300)
                shutil.rmtree(program)
                self.assertEqual((result.returncode, result.stderr), (0, ""))


if __name__ == "__main__":
    unittest.main()
