# Sourced by the build scripts: sets `jobs`, how many compilers run at once. A unity batch takes
# up to 3 GB to compile (most well under 2), so the count follows the memory free now as well as
# the cores, at 2.5 GB a compiler: an 8-core machine with 24 GB keeps its eight, and one shared
# with other work does not lose a compiler to the out-of-memory killer. KESTROW_JOBS, when set,
# wins.
kestrow_jobs() {
  local cores available_kb by_memory
  cores=$(nproc)
  available_kb=$(sed -n 's/^MemAvailable: *\([0-9]*\) kB$/\1/p' /proc/meminfo)
  by_memory=$((${available_kb:-0} * 2 / (5 * 1024 * 1024)))
  if [ "$by_memory" -lt "$cores" ]; then cores=$by_memory; fi
  if [ "$cores" -lt 1 ]; then cores=1; fi
  echo "$cores"
}
jobs=${KESTROW_JOBS:-$(kestrow_jobs)}
