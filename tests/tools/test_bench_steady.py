#!/usr/bin/env python3
"""The steady-path check on a planted benchmark executable: a steady benchmark that allocates fails
the check, as do a steady name that ran no benchmark, one without an allocation counter, a run
that saw none of what it counts as seen and a failing executable; only the steady benchmarks are
asked for, each for its own measuring time."""
import json
import os
import stat
import subprocess
import sys
import tempfile
import unittest

CHECKER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "bench-steady.py")

# Writes the runs of RUNS (JSON) whose names the filter takes, as Google Benchmark's JSON output.
FAKE = """#!/usr/bin/env python3
import json, os, re, sys
args = dict(a[2:].split("=", 1) for a in sys.argv[1:])
runs = [r for r in json.loads(os.environ["RUNS"]) if re.search(args["benchmark_filter"], r["name"])]
print("ran", args["benchmark_filter"], "for", args["benchmark_min_time"])
with open(args["benchmark_out"], "w") as out:
    json.dump({"benchmarks": runs}, out)
sys.exit(int(os.environ.get("EXIT", "0")))
"""

FRAME = {"name": "BM_Frame", "run_type": "iteration", "allocs/frame": 0.0}
ALLOCATING = {"name": "BM_Scroll/1000", "run_type": "iteration", "allocs/frame": 1.5}
BASELINE = {"name": "BM_FrameBaseline", "run_type": "iteration", "allocs/frame": 3.0}
UNCOUNTED = {"name": "BM_Quiet", "run_type": "iteration"}
ROAD = {"name": "BM_Road", "run_type": "iteration", "allocs/frame": 0.0, "kills seen": 4.0, "revivals seen": 3.0}
NO_KILL = dict(ROAD, **{"kills seen": 0.0})

# (case, runs, --steady, exit status, a line the output holds)
CASES = [
    # The baseline allocates but is not steady: only the steady benchmarks are asked for.
    ("a steady path that allocates nothing", [FRAME, BASELINE], "BM_Frame", 0, None),
    ("a steady path that allocates", [FRAME, ALLOCATING], "BM_Frame,BM_Scroll", 1,
     "BM_Scroll/1000: 1.5 allocs/frame on a steady path"),
    ("a name no benchmark has", [FRAME], "BM_Frame,BM_Gone", 1, "BM_Gone: no such benchmark ran"),
    ("a benchmark without an allocation counter", [UNCOUNTED], "BM_Quiet", 1,
     "BM_Quiet: reports no allocation counter"),
    ("a long steady path that saw what it counts", [FRAME, ROAD], "BM_Frame,BM_Road@2", 0, None),
    ("a steady run that saw no kill", [NO_KILL], "BM_Road@2", 1, "BM_Road: no kills seen while measured"),
]


class BenchSteadyTest(unittest.TestCase):
    def setUp(self):
        self.work = tempfile.TemporaryDirectory()
        self.bench = os.path.join(self.work.name, "bench_fake")
        with open(self.bench, "w") as f:
            f.write(FAKE)
        os.chmod(self.bench, os.stat(self.bench).st_mode | stat.S_IXUSR)

    def tearDown(self):
        self.work.cleanup()

    def check(self, runs, steady, exit_status="0"):
        env = dict(os.environ, RUNS=json.dumps(runs), EXIT=exit_status)
        return subprocess.run([sys.executable, CHECKER, self.bench, "--steady", steady],
                              env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True, check=False)

    def test_cases(self):
        for case, runs, steady, status, line in CASES:
            with self.subTest(case):
                result = self.check(runs, steady)
                self.assertEqual(result.returncode, status, result.stdout)
                if line is not None:
                    self.assertIn(line, result.stdout)

    def test_each_name_runs_for_its_own_time(self):
        result = self.check([FRAME, ROAD, BASELINE], "BM_Frame,BM_Road@2")
        self.assertEqual(result.returncode, 0, result.stdout)
        self.assertIn("ran ^(BM_Frame)(/|$) for 0.01", result.stdout)
        self.assertIn("ran ^(BM_Road)(/|$) for 2", result.stdout)

    def test_a_failing_executable_fails(self):
        result = self.check([FRAME], "BM_Frame", exit_status="3")
        self.assertEqual(result.returncode, 1)
        self.assertIn("bench_fake ended with 3", result.stdout)


if __name__ == "__main__":
    unittest.main()
