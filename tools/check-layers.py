#!/usr/bin/env python3
"""Fails when a source file includes a header of a layer its own layer may not use.

The layer map is the "### Layer map" block of ARCHITECTURE.md: one folder per line, followed by
`uses` and the folders it stands on directly. A folder may use its own files, the folders it
names and, transitively, everything those may use. A file belongs to the longest mapped folder
that holds it; includes that do not resolve to a file of the repository are not checked.
"""
import os
import re
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
# Folders outside the layering: they may use every layer.
UNCHECKED = ("build", "tests", "bench", "tools", "content", "cmake", ".git")
SOURCE = re.compile(r"\.(h|hpp|cpp|cc)$")
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def read_map():
    text = open(os.path.join(ROOT, "ARCHITECTURE.md"), encoding="utf-8").read()
    match = re.search(r"^### Layer map\n(.*?)(?=^#)", text, re.S | re.M)
    if not match:
        sys.exit("check-layers: ARCHITECTURE.md has no '### Layer map' section")
    uses = {}
    for line in match.group(1).splitlines():
        row = re.match(r"^    (\S+)(?:\s+uses\s+(.+))?\s*$", line)
        if row:
            uses[row.group(1)] = row.group(2).split() if row.group(2) else []
    for name, below in uses.items():
        for other in below:
            if other not in uses:
                sys.exit(f"check-layers: '{name}' uses '{other}', which the map does not list")
    return uses


def closure(uses):
    reach = {}

    def visit(name, path):
        if name in reach:
            return reach[name]
        if name in path:
            sys.exit("check-layers: the layer map has a cycle through " + " -> ".join(path + [name]))
        found = set()
        for other in uses[name]:
            found.add(other)
            found |= visit(other, path + [name])
        reach[name] = found
        return found

    for name in uses:
        visit(name, [])
    return reach


def layer_of(path, names):
    best = None
    for name in names:
        if (path == name or path.startswith(name + "/")) and (best is None or len(name) > len(best)):
            best = name
    return best


def main():
    uses = read_map()
    reach = closure(uses)
    failures = []
    for folder, dirs, files in os.walk(ROOT):
        rel_folder = os.path.relpath(folder, ROOT)
        if rel_folder == ".":
            dirs[:] = [d for d in dirs if d not in UNCHECKED]
            continue
        for file in sorted(files):
            if not SOURCE.search(file):
                continue
            rel = os.path.join(rel_folder, file).replace(os.sep, "/")
            own = layer_of(rel, uses)
            if own is None:
                failures.append(f"{rel}: its folder is not in the layer map of ARCHITECTURE.md")
                continue
            with open(os.path.join(folder, file), encoding="utf-8") as source:
                for number, line in enumerate(source, 1):
                    include = INCLUDE.match(line)
                    if not include or not os.path.isfile(os.path.join(ROOT, include.group(1))):
                        continue
                    target = layer_of(include.group(1), uses)
                    if target is None or target == own or target in reach[own]:
                        continue
                    failures.append(f'{rel}:{number}: includes "{include.group(1)}" of layer {target}, '
                                    f"which layer {own} may not use")
    for failure in failures:
        print(failure)
    if failures:
        print(f"check-layers: {len(failures)} include(s) break the layer map of ARCHITECTURE.md")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
