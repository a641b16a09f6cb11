#!/usr/bin/env python3
"""Runs the steady paths a benchmark executable names, briefly, and fails when one allocates.

A steady path is a benchmark measuring what the client repeats once warm (a frame, a decode, a
refresh); its own counters say how many heap allocations an iteration made (every counter whose
name starts with "allocs"), and each must read 0. A name that matches no benchmark fails, so the
declaration does not outlive the benchmark.

A path whose rare events (a battle's kills and revivals) take pools to their peaks only over a
longer run is named NAME@SECONDS and measured that long. Every counter a steady run names
"... seen" (what its measured frames received) must be above 0: a run that saw no kill did not
measure the kills' path.

Usage: bench-steady.py EXECUTABLE --steady NAME[@SECONDS][,NAME...]
"""

import argparse
import json
import os
import re
import subprocess
import sys
import tempfile


BRIEF = 0.01


def names(text):
    """The steady names of `text` with the seconds each is measured: [(name, seconds)]."""
    steady = []
    for item in text.split(","):
        if not item:
            continue
        name, _, seconds = item.partition("@")
        steady.append((name, float(seconds) if seconds else BRIEF))
    return steady


def check(results, steady):
    """The failures for the steady benchmarks in `results` (Google Benchmark's JSON)."""
    failures = []
    for name in steady:
        # "BM_Frame" or one of its argument runs, "BM_Frame/16".
        runs = [
            run for run in results.get("benchmarks", [])
            if run.get("run_type", "iteration") == "iteration" and run["name"].split("/")[0] == name
        ]
        if not runs:
            failures.append(f"{name}: no such benchmark ran")
            continue
        counted = False
        for run in runs:
            if run.get("error_occurred"):
                failures.append(f"{run['name']}: {run.get('error_message', 'an error occurred')}")
                continue
            counters = {key: value for key, value in run.items() if key.startswith("allocs")}
            counted = counted or bool(counters)
            allocating = {key: value for key, value in counters.items() if value > 0}
            if allocating:
                seen = ", ".join(f"{value:g} {key}" for key, value in sorted(allocating.items()))
                failures.append(f"{run['name']}: {seen} on a steady path")
            unseen = sorted(key for key, value in run.items() if key.endswith(" seen") and not value > 0)
            if unseen:
                failures.append(f"{run['name']}: no {', '.join(unseen)} while measured")
        if runs and not counted:
            failures.append(f"{name}: reports no allocation counter")
    return failures


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("executable")
    parser.add_argument("--steady", type=names, required=True)
    args = parser.parse_args()

    bench = os.path.basename(args.executable)
    # One run per measuring time, the brief ones together.
    groups = {}
    for name, seconds in args.steady:
        groups.setdefault(seconds, []).append(name)
    results = {"benchmarks": []}
    with tempfile.TemporaryDirectory() as work:
        for seconds, group in sorted(groups.items()):
            pattern = "^(" + "|".join(re.escape(name) for name in group) + ")(/|$)"
            out = os.path.join(work, "results.json")
            run = subprocess.run(
                [args.executable, f"--benchmark_min_time={seconds:g}", f"--benchmark_filter={pattern}",
                 f"--benchmark_out={out}", "--benchmark_out_format=json"],
                stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True, check=False)
            print(run.stdout, end="")
            if run.returncode != 0:
                print(f"{bench} ended with {run.returncode}")
                return 1
            with open(out, encoding="utf-8") as ran:
                results["benchmarks"] += json.load(ran).get("benchmarks", [])
    failures = check(results, [name for name, _ in args.steady])
    for failure in failures:
        print(f"{bench}: {failure}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
