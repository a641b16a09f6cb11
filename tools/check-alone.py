#!/usr/bin/env python3
"""Checks that every source file a unity build batches also compiles alone.

A file in a batch compiles after the files before it, so a missing include or a using-declaration
it does not write itself stays hidden there. This compiles each batched file alone, for its syntax
only, with its batch's own command line (so with the tree's precompiled standard and test framework
headers: it checks the project's own includes, which those leave out, and through the tree's
compiler launcher), side by side. The first file
of a batch and the files built outside the batches already compile alone and are skipped.

Usage: tools/check-alone.py BUILD_DIR [-j JOBS] [--proven-by TREE TARGET]; BUILD_DIR is a built
unity tree (its generated headers and precompiled headers in place), e.g. build/asan. TREE is a
tree that compiles files one by one without a precompiled header (the plain build): a file its
TARGET compiles is proven there and skipped here, unless the file or a header of the checkout it includes tests a macro
whose value differs between trees (the build type's, the compiler's, the sanitizers', the project's
KESTROW_ switches) or asserts, which a Release tree compiles out. The check then proves those files
only once that tree has built.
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
PROJECT_INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)
TREE_DEPENDENT = re.compile(
    r"^\s*#\s*(?:if|ifdef|ifndef|elif)\b.*\b(?:KESTROW_\w+|NDEBUG|__clang__|__GNUC__|__has_feature|__SANITIZE_\w+)"
    r"|\bassert\s*\(", re.M)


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


def proven_alone(tree, target, root):
    """The checkout's files the tree's target compiles one by one whose text, with the checkout's
    headers it includes, tests nothing that differs between trees."""
    with open(os.path.join(tree, "compile_commands.json"), encoding="utf-8") as db:
        alone = {os.path.realpath(os.path.join(e["directory"], e["file"])) for e in json.load(db)
                 if not UNITY_SOURCE.search(e["file"])}
    inputs = subprocess.run(["ninja", "-C", tree, "-t", "inputs", target], capture_output=True, text=True,
                            check=True).stdout.split()
    alone &= {os.path.realpath(os.path.join(tree, path)) for path in inputs}
    texts = {}

    def text(path):
        if path not in texts:
            try:
                with open(path, encoding="utf-8", errors="replace") as f:
                    texts[path] = f.read()
            except OSError:
                texts[path] = ""
        return texts[path]

    dependent = {}

    def depends(path, seen):
        if path in dependent:
            return dependent[path]
        if path in seen:
            return False
        seen.add(path)
        found = bool(TREE_DEPENDENT.search(text(path)))
        for name in PROJECT_INCLUDE.findall(text(path)):
            if found:
                break
            for base in (root, os.path.dirname(path)):
                header = os.path.realpath(os.path.join(base, name))
                if header.startswith(root + os.sep) and os.path.isfile(header):
                    found = depends(header, seen)
                    break
        dependent[path] = found
        return found

    return {path for path in alone if path.startswith(root + os.sep) and not depends(path, set())}


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("build_dir")
    parser.add_argument("-j", "--jobs", type=int, default=os.cpu_count())
    parser.add_argument("--root", default=os.path.join(os.path.dirname(__file__), ".."),
                        help="the sources checked are those under it (the repository's root)")
    parser.add_argument("--proven-by", nargs=2, metavar=("TREE", "TARGET"),
                        help="a tree compiling files one by one: what TARGET compiles, as above, is skipped")
    options = parser.parse_args()
    root = os.path.realpath(options.root)
    build_dir = os.path.realpath(options.build_dir)
    proven = set()
    if options.proven_by:
        proven = proven_alone(os.path.realpath(options.proven_by[0]), options.proven_by[1], root)

    def check(job):
        source, directory, command = job
        run = subprocess.run(command, cwd=directory, capture_output=True, text=True)
        return source, run.returncode, run.stderr

    jobs = []
    skipped = 0
    for job in alone_commands(build_dir, root):
        if os.path.realpath(os.path.join(job[1], job[0])) in proven:
            skipped += 1
        else:
            jobs.append(job)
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
    by = f" ({skipped} more compile alone in {' '.join(options.proven_by)})" if options.proven_by else ""
    print(f"check-alone: all {len(jobs)} batched files compile alone{by}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
