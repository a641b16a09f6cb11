# Sourced by the build scripts: sets `jobs`, how many compilers run at once. A unity batch takes
# up to 3 GB to compile (most well under 2), so the count follows the memory free now as well as
# the cores, at 2.5 GB a compiler: an 8-core machine with 24 GB keeps its eight, and one shared
# with other work does not lose a compiler to the out-of-memory killer. KESTROW_JOBS, when set,
# wins. `clang_jobs` is the same count for the sanitizer trees, whose batches (clang, -O0 or -O1,
# precompiled headers) took at most 2.0 GB and 1.2 GB on average, eight of them 9.4 GB: 1.5 GB a
# compiler. `plain_jobs` is the count for the plain build (g++ -O2, each file alone), whose largest
# file took 1.3 GB: 1.5 GB a compiler too, so it is not held to the batches' count.
kestrow_jobs() {
  local cores available_kb by_memory per_job_mb=${1:-2560}
  cores=$(nproc)
  available_kb=$(sed -n 's/^MemAvailable: *\([0-9]*\) kB$/\1/p' /proc/meminfo)
  by_memory=$((${available_kb:-0} / (per_job_mb * 1024)))
  if [ "$by_memory" -lt "$cores" ]; then cores=$by_memory; fi
  if [ "$cores" -lt 1 ]; then cores=1; fi
  echo "$cores"
}
jobs=${KESTROW_JOBS:-$(kestrow_jobs)}
clang_jobs=${KESTROW_JOBS:-$(kestrow_jobs 1536)}
plain_jobs=$clang_jobs
