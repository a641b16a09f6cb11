#!/usr/bin/env bash
# Writes cmake/kestrow-code-order.txt.gz, the order the release link lays the client's code out
# in (cmake/KestrowLayout.cmake): every client function a run to the hall executes, then those a
# quick battle adds, found by running the release client under callgrind (valgrind) against the
# loopback servers. The hall's functions come first and together, so that the hall keeps no
# battle code resident, and a battle adds its own pages after them. Run it after start-up, the
# hall or the battle changed much (a function the list does not name is laid out where the link
# puts it, and keeps a page around it resident): `tools/code-order.sh`.
set -euo pipefail
cd "$(dirname "$0")/.."

source tools/jobs.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$jobs" --target runnable
root="$PWD"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
# A tree beside the release one whose client runs under callgrind, into the file CALLS names.
mkdir -p "$work/tree/app" "$work/tree/tests"
ln -s "$root/build/release/content" "$work/tree/content"
ln -s "$root/build/release/tests/peers" "$work/tree/tests/peers"
cat >"$work/tree/app/kestrow" <<EOS
#!/usr/bin/env bash
exec valgrind --tool=callgrind --callgrind-out-file="\$CALLS" --demangle=no --dump-instr=no \
  "$root/build/release/app/kestrow" "\$@"
EOS
chmod +x "$work/tree/app/kestrow"
# 600 frames reach the hall with its loading done and stay there a while, logging as tools/run.sh
# and tools/hall-memory.sh do: the functions of the hall's idle frames are laid out with the rest.
CALLS="$work/hall" XDG_DATA_HOME="$work/hall-data" tools/loopback-run.sh "$work/tree" --frames 600 \
  --log-level 15 >"$work/log" 2>&1 || { cat "$work/log" >&2; exit 1; }
grep -q 'MainUIState' "$work/log" || { echo "code-order.sh: the run did not reach the hall" >&2; exit 1; }
# A quick battle's first 600 frames (the limit ends the run with exit code 1).
CALLS="$work/battle" XDG_DATA_HOME="$work/battle-data" tools/loopback-run.sh "$work/tree" \
  --play battle:600 --seed 1 >"$work/log" 2>&1 || true
grep -q 'play: in the room' "$work/log" || { cat "$work/log" >&2; echo "code-order.sh: the run did not reach the battle" >&2; exit 1; }
python3 - "$root/build/release/app/kestrow" "$work/hall" "$work/battle" <<'EOS' | gzip -9n >cmake/kestrow-code-order.txt.gz
import re
import sys


def executed(calls, program):
    # callgrind names an object or function in full once, then by its number alone.
    objects, functions, found, current = {}, {}, set(), None
    for line in open(calls, errors="replace"):
        m = re.match(r"^(c?ob|c?fn)=\((\d+)\)(?: (.*))?$", line.rstrip("\n"))
        if not m:
            continue
        kind, number, name = m.groups()
        table = objects if kind.endswith("ob") else functions
        if name:
            table[number] = name
        if kind == "ob":
            current = objects[number]
        elif kind == "fn" and current == program:
            found.add(functions[number].split("'")[0])
    return found


program, hall, battle = sys.argv[1:4]
first = executed(hall, program)
then = executed(battle, program) - first
print("\n".join(sorted(first) + sorted(then)))
EOS
echo "code-order.sh: $(gzip -dc cmake/kestrow-code-order.txt.gz | wc -l) functions in cmake/kestrow-code-order.txt.gz"
