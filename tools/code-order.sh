#!/usr/bin/env bash
# Writes cmake/kestrow-code-order.txt.gz, the order the release link lays the client's code out
# in (cmake/KestrowLayout.cmake): every client function a run to the hall executes, found by
# running the release client under callgrind (valgrind) against the loopback servers. Run it
# after start-up or the hall changed much: `tools/code-order.sh`.
set -euo pipefail
cd "$(dirname "$0")/.."

source tools/jobs.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$jobs" --target runnable
root="$PWD"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
# A tree beside the release one whose client runs under callgrind.
mkdir -p "$work/tree/app" "$work/tree/tests" "$work/data"
ln -s "$root/build/release/content" "$work/tree/content"
ln -s "$root/build/release/tests/peers" "$work/tree/tests/peers"
cat >"$work/tree/app/kestrow" <<EOS
#!/usr/bin/env bash
exec valgrind --tool=callgrind --callgrind-out-file="$work/calls" --demangle=no --dump-instr=no \
  "$root/build/release/app/kestrow" "\$@"
EOS
chmod +x "$work/tree/app/kestrow"
# 200 frames reach the hall with its loading done.
XDG_DATA_HOME="$work/data" tools/loopback-run.sh "$work/tree" --frames 200 >"$work/log" 2>&1 ||
  { cat "$work/log" >&2; exit 1; }
grep -q 'MainUIState' "$work/log" || { echo "code-order.sh: the run did not reach the hall" >&2; exit 1; }
python3 - "$work/calls" "$root/build/release/app/kestrow" <<'EOS' | gzip -9n >cmake/kestrow-code-order.txt.gz
import re
import sys

# callgrind names an object or function in full once, then by its number alone.
objects, functions, executed, current = {}, {}, set(), None
for line in open(sys.argv[1], errors="replace"):
    m = re.match(r"^(c?ob|c?fn)=\((\d+)\)(?: (.*))?$", line.rstrip("\n"))
    if not m:
        continue
    kind, number, name = m.groups()
    table = objects if kind.endswith("ob") else functions
    if name:
        table[number] = name
    if kind == "ob":
        current = objects[number]
    elif kind == "fn" and current == sys.argv[2]:
        executed.add(functions[number].split("'")[0])
print("\n".join(sorted(executed)))
EOS
echo "code-order.sh: $(gzip -dc cmake/kestrow-code-order.txt.gz | wc -l) functions in cmake/kestrow-code-order.txt.gz"
