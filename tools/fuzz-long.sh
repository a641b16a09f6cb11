#!/usr/bin/env bash
# Long fuzz runs: builds the fuzz targets (in the asan tree) and runs the named ones (every one
# without names) side by side for SECONDS each (an hour unless given), on the commands the test
# command uses without their input count. What a target learns stays in its corpus folder beside the
# build tree (build/fuzz-corpus/<target>), so the next run and the test command start from it;
# crashing inputs are written to build/asan/artifacts/.
#   tools/fuzz-long.sh [--seconds SECONDS] [--jobs N] [target ...]
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=3600
source tools/jobs.sh
while [ $# -gt 0 ]; do
  case "$1" in
    --seconds) seconds=$2; shift 2 ;;
    --jobs) jobs=$2; shift 2 ;;
    -h|--help) sed -n '2,8p' "$0"; exit 0 ;;
    *) break ;;
  esac
done

cmake --preset asan >/dev/null
cmake --build --preset fuzz -j "$jobs"
mkdir -p build/asan/artifacts

ctest --preset fuzz --show-only=json-v1 | python3 -c '
import json, subprocess, sys
seconds, jobs, artifacts, wanted = sys.argv[1], int(sys.argv[2]), sys.argv[3], set(sys.argv[4:])
tests = [t for t in json.load(sys.stdin)["tests"] if not wanted or t["name"] in wanted]
missing = wanted - {t["name"] for t in tests}
if missing:
    sys.exit("fuzz-long: no fuzz target " + ", ".join(sorted(missing)))
def command(test):
    keep = [a for a in test["command"] if not a.startswith(("-runs=", "-max_total_time="))]
    at = next(i for i, a in enumerate(keep) if a.startswith("-max_len="))
    return keep[:at] + ["-max_total_time=" + seconds, "-artifact_prefix=" + artifacts + "/" + test["name"] + "-"] + keep[at:]
failed = []
for start in range(0, len(tests), jobs):
    batch = [(t["name"], subprocess.Popen(command(t), stdout=subprocess.DEVNULL, stderr=open(artifacts + "/" + t["name"] + ".log", "w")))
             for t in tests[start:start + jobs]]
    for name, process in batch:
        code = process.wait()
        status = "ok" if code == 0 else "failed (%d), see %s/%s.log" % (code, artifacts, name)
        print(name + ": " + status)
        if code != 0:
            failed.append(name)
sys.exit(1 if failed else 0)
' "$seconds" "$jobs" "$PWD/build/asan/artifacts" "$@"
