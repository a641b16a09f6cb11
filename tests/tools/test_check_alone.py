#!/usr/bin/env python3
"""The alone check on a planted unity tree: a batched file that leans on an include or a
using-declaration of the file before it fails naming that file, and passes once it writes its own;
the first file of a batch and files outside the checkout are not compiled; a file a plain tree's
target compiles alone is proven there, unless it or a header it includes tests what differs between
trees."""
import json
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

CHECKER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "check-alone.py")
COMPILER = shutil.which("c++") or shutil.which("g++")

HEADER = "#pragma once\nnamespace shop { struct Price { int cents = 0; }; }\n"
FIRST = '#include <string>\n#include "Price.h"\nnamespace shop { using std::string; int First() { return 1; } }\n'

# (what the second file does, its text, whether it compiles alone)
CASES = [
    ("leans on the first file's include", "namespace shop { int Cents(Price p) { return p.cents; } }\n", False),
    ("leans on the first file's using-declaration",
     '#include <string>\nnamespace shop { string Name() { return "x"; } }\n', False),
    ("includes what it uses", '#include "Price.h"\nnamespace shop { int Cents(Price p) { return p.cents; } }\n',
     True),
]


def plant(root, second, first=FIRST):
    src = os.path.join(root, "src")
    build = os.path.join(root, "build")
    os.makedirs(src)
    os.makedirs(os.path.join(build, "CMakeFiles"))
    os.makedirs(os.path.join(build, "Unity"))
    files = {"Price.h": HEADER, "First.cpp": first, "Second.cpp": second}
    for name, text in files.items():
        with open(os.path.join(src, name), "w") as f:
            f.write(text)
    batch = os.path.join(build, "Unity", "unity_0_cxx.cxx")
    with open(batch, "w") as f:
        for name in ("First.cpp", "Second.cpp"):
            f.write(f'#include "{os.path.join(src, name)}"\n\n')
    with open(os.path.join(build, "CMakeCache.txt"), "w") as f:
        f.write(f"CMAKE_CXX_COMPILER:FILEPATH={COMPILER}\n")
    with open(os.path.join(build, "CMakeFiles", "rules.ninja"), "w") as f:
        f.write(f"rule CXX_COMPILER__shop\n  command = {COMPILER} $DEFINES $INCLUDES $FLAGS -o $out -c $in\n")
    command = f"{COMPILER} -I{src} -std=c++20 -Werror -o Unity/unity_0_cxx.cxx.o -c {batch}"
    with open(os.path.join(build, "compile_commands.json"), "w") as f:
        json.dump([{"directory": build, "command": command, "file": batch}], f)
    return src, build


def run(build, root, *more):
    return subprocess.run([sys.executable, CHECKER, build, "--root", root, "-j", "2", *more], capture_output=True,
                          text=True)


def plant_plain(root, src):
    """A tree whose target `shop` compiles Second.cpp on its own."""
    plain = os.path.join(root, "plain")
    os.makedirs(plain)
    second = os.path.join(src, "Second.cpp")
    with open(os.path.join(plain, "build.ninja"), "w") as f:
        f.write(f"rule cc\n  command = true\nbuild Second.o: cc {second}\nbuild shop: phony Second.o\n")
    with open(os.path.join(plain, "compile_commands.json"), "w") as f:
        json.dump([{"directory": plain, "command": f"{COMPILER} -c {second}", "file": second}], f)
    return plain


# (what the broken second file or its header tests, its text, the header's, whether it is skipped)
PROVEN_CASES = [
    ("nothing", CASES[0][1], HEADER, True),
    ("a switch of the project", "#ifdef KESTROW_DEVELOPER_TOOLS\n#endif\n" + CASES[0][1], HEADER, False),
    ("an assert, in its header", '#include "Price.h"\n' + CASES[0][1].replace("shop {", "shop { Price q;", 1),
     HEADER + "#include <cassert>\ninline void Check(int c) { assert(c >= 0); }\n", False),
]


@unittest.skipIf(COMPILER is None, "no C++ compiler")
class CheckAloneTest(unittest.TestCase):
    def test_a_batched_file_passes_only_with_its_own_includes(self):
        for what, second, alone in CASES:
            with self.subTest(what), tempfile.TemporaryDirectory() as root:
                src, build = plant(root, second)
                result = run(build, src)
                self.assertEqual(result.returncode, 0 if alone else 1, result.stdout + result.stderr)
                if alone:
                    self.assertIn("all 1 batched files compile alone", result.stdout)
                else:
                    self.assertIn("Second.cpp does not compile alone", result.stdout)
                    self.assertNotIn("First.cpp", result.stdout)

    def test_only_the_checkouts_files_after_the_first_are_compiled(self):
        with tempfile.TemporaryDirectory() as root:
            # Broken alone, but first in its batch: nothing stood before it there either.
            src, build = plant(root, CASES[2][1], first="namespace shop { Price broken; }\n")
            self.assertEqual(run(build, src).returncode, 0)
            # Outside the root given, the broken second file is not this checkout's.
            shutil.rmtree(root)
            src, build = plant(root, CASES[0][1])
            result = run(build, os.path.join(root, "elsewhere"))
            self.assertEqual(result.returncode, 0, result.stdout)
            self.assertIn("all 0 batched files", result.stdout)


    def test_a_file_a_plain_tree_compiles_alone_is_proven_there(self):
        for what, second, header, skipped in PROVEN_CASES:
            with self.subTest(what), tempfile.TemporaryDirectory() as root:
                src, build = plant(root, second)
                with open(os.path.join(src, "Price.h"), "w") as f:
                    f.write(header)
                if not skipped:
                    # Broken alone whatever it includes: only a check here finds it.
                    with open(os.path.join(src, "Second.cpp"), "a") as f:
                        f.write("namespace shop { Missing broken; }\n")
                result = run(build, src, "--proven-by", plant_plain(root, src), "shop")
                if skipped:
                    self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
                    self.assertIn("all 0 batched files compile alone (1 more compile alone in", result.stdout)
                else:
                    self.assertEqual(result.returncode, 1, result.stdout + result.stderr)
                    self.assertIn("Second.cpp does not compile alone", result.stdout)


if __name__ == "__main__":
    unittest.main()
