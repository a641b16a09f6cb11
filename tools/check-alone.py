#!/usr/bin/env python3
"""Checks that every source file a unity build batches also compiles alone.

A file in a batch compiles after the files before it, so a missing include or a using-declaration
it does not write itself stays hidden there. This compiles each batched file alone, for its syntax
only, with its batch's own command line (so with the tree's precompiled standard and test framework
headers: it checks the project's own includes, which those leave out, and through the tree's
compiler launcher), side by side. The first file
of a batch and the files built outside the batches already compile alone and are skipped.

Usage: tools/check-alone.py BUILD_DIR [-j JOBS]; BUILD_DIR is a built unity tree (its generated
headers and precompiled headers in place), e.g. build/asan.
"""

import argparse
import concurrent.futures
import json
import os
import re
import shlex
import shutil
import subprocess
import sys

UNITY_SOURCE = re.compile(r"/Unity/unity_\d+_cxx\.cxx$")
BATCHED = re.compile(r'^#include "([^"]+)"$', re.M)
# The batch's own outputs and dependency file; a syntax check writes neither.
DROPPED_WITH_VALUE = {"-o", "-MT", "-MF", "-MQ"}
DROPPED = {"-c", "-MD", "-MMD"}


def compiler_of(build_dir):
    with open(os.path.join(build_dir, "CMakeCache.txt"), encoding="utf-8") as cache:
        for line in cache:
            if line.startswith("CMAKE_CXX_COMPILER:"):
                # A tree configured from the preset's bare name may keep it unresolved ("clang++").
                name = line.split("=", 1)[1].strip()
                return name if os.path.isabs(name) else (shutil.which(name) or name)
    sys.exit(f"check-alone: no C++ compiler in {build_dir}/CMakeCache.txt")


def launcher_of(build_dir, compiler):
    """The words the tree's compile rules run before the compiler (its ccache launcher), if any."""
    with open(os.path.join(build_dir, "CMakeFiles", "rules.ninja"), encoding="utf-8") as rules:
        for line in rules:
            line = line.strip()
            if line.startswith("command = ") and "$DEFINES" in line:
                words = shlex.split(line[len("command = "):])
                for i, word in enumerate(words):
                    if os.path.realpath(word) == compiler:
                        return words[:i]
    return []


def alone_commands(build_dir, root):
    compiler = os.path.realpath(compiler_of(build_dir))
    launcher = launcher_of(build_dir, compiler)
    with open(os.path.join(build_dir, "compile_commands.json"), encoding="utf-8") as db:
        entries = json.load(db)
    for entry in entries:
        batch = entry["file"]
        if not UNITY_SOURCE.search(batch):
            continue
        args = shlex.split(entry["command"])
        if not any(os.path.realpath(a) == compiler for a in args):
            sys.exit(f"check-alone: {batch}: the command does not run {compiler}")
        # Through the tree's launcher: ccache keeps a passed syntax check like an object, so a file
        # whose text and headers have not changed since any tree last checked it costs nothing.
        kept = list(launcher)
        skip = False
        for a in args:
            if skip:
                skip = False
            elif a in DROPPED_WITH_VALUE:
                skip = True
            elif a not in DROPPED and a != batch:
                kept.append(a)
        with open(batch, encoding="utf-8") as f:
            sources = BATCHED.findall(f.read())
        for source in sources[1:]:
            if os.path.realpath(source).startswith(root + os.sep):
                yield source, entry["directory"], kept + ["-fsyntax-only", source]


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("build_dir")
    parser.add_argument("-j", "--jobs", type=int, default=os.cpu_count())
    parser.add_argument("--root", default=os.path.join(os.path.dirname(__file__), ".."),
                        help="the sources checked are those under it (the repository's root)")
    options = parser.parse_args()
    root = os.path.realpath(options.root)
    build_dir = os.path.realpath(options.build_dir)

    def check(job):
        source, directory, command = job
        run = subprocess.run(command, cwd=directory, capture_output=True, text=True)
        return source, run.returncode, run.stderr

    jobs = list(alone_commands(build_dir, root))
    failures = []
    with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, options.jobs)) as pool:
        for source, status, errors in pool.map(check, jobs):
            if status != 0:
                failures.append(source)
                print(f"check-alone: {os.path.relpath(source, root)} does not compile alone:")
                print("\n".join(errors.splitlines()[:20]))
    if failures:
        print(f"check-alone: {len(failures)} of {len(jobs)} batched files do not compile alone")
        return 1
    print(f"check-alone: all {len(jobs)} batched files compile alone")
    return 0


if __name__ == "__main__":
    sys.exit(main())
