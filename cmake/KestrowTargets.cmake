# STATIC, or SHARED with KESTROW_SHARED_LIBS.
if(KESTROW_SHARED_LIBS)
  set(KESTROW_LIBRARY_KIND SHARED)
else()
  set(KESTROW_LIBRARY_KIND STATIC)
endif()

# In a batch, a type of one file's anonymous namespace sits in a file that is not the main one,
# which -Wsubobject-linkage reports for every member of such a type.
if(KESTROW_UNITY AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  target_compile_options(kestrow_options INTERFACE -Wno-subobject-linkage)
endif()

# kestrow_unity(TARGET SOURCES ...): batches a library's or a test executable's sources when
# KESTROW_UNITY (files per batch) is set, which the presets do: the test command builds the
# libraries three times. A test executable's batches hold KESTROW_TEST_UNITY files when that is set:
# a test file's own code is small beside the headers and instantiations each batch repeats.
# A file with a using-directive at file scope stays out: it would reach the files batched after
# it (one of the standard literal namespaces does no harm). So do the files of
# KESTROW_UNITY_ALONE (paths from the repository's root, tests/CMakeLists.txt lists them), which
# clash with another file of their batch.
function(kestrow_unity target)
  if(NOT KESTROW_UNITY)
    return()
  endif()
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${KESTROW_UNITY})
  foreach(source IN LISTS ARGN)
    file(STRINGS ${source} directives REGEX "^using namespace ")
    # The standard literal namespaces hold only literal operators, which no file-local name meets.
    list(FILTER directives EXCLUDE REGEX "^using namespace std::([a-z_]+_)?literals;")
    get_filename_component(path ${source} ABSOLUTE)
    file(RELATIVE_PATH path ${PROJECT_SOURCE_DIR} ${path})
    if(directives OR path IN_LIST KESTROW_UNITY_ALONE)
      set_source_files_properties(${source} TARGET_DIRECTORY ${target} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
    endif()
  endforeach()
endfunction()

# kestrow_fuzz_coverage(TARGET): the fuzzer's coverage hooks on a target's own code, in the fuzz
#   tree only (KestrowOptions.cmake).
function(kestrow_fuzz_coverage target)
  if(KESTROW_FUZZ)
    target_compile_options(${target} PRIVATE -fsanitize=fuzzer-no-link)
  endif()
endfunction()

# The standard and third-party headers nearly every library file reads, precompiled once per
# library in the clang trees: each batch spent seconds parsing them again. Only headers from
# outside the project, so a file still includes what it uses of the project's own. Not with g++:
# code inlined from a precompiled system header loses its system-header quiet, and g++ 12's
# false -Warray-bounds reports at -O3 then fail the release build.
option(KESTROW_LIBRARY_PCH "Precompile the standard and third-party headers of each library (clang)" ON)
set(KESTROW_LIBRARY_PCH_HEADERS
    <algorithm> <array> <atomic> <chrono> <cstdint> <functional> <map> <memory> <mutex> <optional>
    <set> <string> <string_view> <unordered_map> <unordered_set> <utility> <variant> <vector>
    <fmt/format.h> <nlohmann/json.hpp>)
function(kestrow_library_pch target)
  if(NOT KESTROW_LIBRARY_PCH OR NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    return()
  endif()
  target_precompile_headers(${target} PRIVATE ${KESTROW_LIBRARY_PCH_HEADERS})
  # ccache finds the header's compile in the preprocessed text only with this; clang stamps the
  # header's build time into it, which ccache would take for a change.
  target_compile_options(${target} PRIVATE -fpch-preprocess -Xclang -fno-pch-timestamp)
endfunction()

# kestrow_add_library(NAME SOURCES ... [DEPS ...])
#   A subsystem library `kestrow_<NAME>`; DEPS are the libraries (targets) it stands on.
function(kestrow_add_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  set(target kestrow_${name})
  if(ARG_SOURCES)
    add_library(${target} ${KESTROW_LIBRARY_KIND} ${ARG_SOURCES})
    target_link_libraries(${target} PUBLIC kestrow_options ${ARG_DEPS})
    kestrow_unity(${target} ${ARG_SOURCES})
    kestrow_library_pch(${target})
    kestrow_fuzz_coverage(${target})
  else()
    add_library(${target} INTERFACE)
    target_link_libraries(${target} INTERFACE kestrow_options ${ARG_DEPS})
  endif()
endfunction()

# kestrow_add_test(NAME SOURCES ... [DEPS ...] [LABELS ...])
#   A GoogleTest executable registered with CTest twice: each case on its own (named
#   `Suite.Case`, for `ctest -R` while working on a test) and the whole executable in one
#   process (named NAME, label "suite"), which the test command runs: a sanitizer process spends
#   most of a second mapping and relocating the instrumented libraries before its first case.
#   The presets' plain test runs leave out the "suite" ones, the `*-suites` ones the cases.
#   The label "concurrency" marks tests that the test command also runs under ThreadSanitizer.
#   SHARDS n runs a long executable as n processes side by side instead (NAME_shard0 …, each
#   taking every n-th case through GoogleTest's sharding), so it does not hold up the whole run.
function(kestrow_add_test name)
  cmake_parse_arguments(ARG "" "SHARDS" "SOURCES;DEPS;LABELS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE kestrow_options kestrow_test_options ${ARG_DEPS} kestrow_testing GTest::gmock
                        GTest::gtest_main)
  if(KESTROW_TEST_UNITY)
    set(KESTROW_UNITY ${KESTROW_TEST_UNITY})
  endif()
  kestrow_unity(${name} ${ARG_SOURCES})
  if(TARGET kestrow_test_pch)
    target_precompile_headers(${name} REUSE_FROM kestrow_test_pch)
    # ccache finds the header's compile in the preprocessed text only with this.
    target_compile_options(${name} PRIVATE -fpch-preprocess)
  endif()
  include(GoogleTest)
  # The time-outs here and in the test presets only guard against a hang: a sanitizer tree's
  # longest executables take over two minutes beside the others, and twice that on a machine
  # whose cores are half busy with other work.
  gtest_discover_tests(${name}
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    PROPERTIES LABELS "${ARG_LABELS}"
    DISCOVERY_TIMEOUT 180)
  if(ARG_SHARDS AND ARG_SHARDS GREATER 1)
    math(EXPR last "${ARG_SHARDS} - 1")
    foreach(shard RANGE ${last})
      add_test(NAME ${name}_shard${shard} COMMAND ${name} WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
      # Long by definition: started among the first.
      set_tests_properties(${name}_shard${shard} PROPERTIES LABELS "${ARG_LABELS};suite" COST 15
        ENVIRONMENT "GTEST_TOTAL_SHARDS=${ARG_SHARDS};GTEST_SHARD_INDEX=${shard}")
    endforeach()
  else()
    add_test(NAME ${name} COMMAND ${name} WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
    set_tests_properties(${name} PROPERTIES LABELS "${ARG_LABELS};suite")
  endif()
  if("concurrency" IN_LIST ARG_LABELS)
    add_dependencies(concurrency_tests ${name})
  endif()
  add_dependencies(unit_tests ${name})
endfunction()

# kestrow_threaded_test_sources(THREADED_VAR REST_VAR SOURCES ...): splits an area's test files
#   into those whose code runs beside another thread and the rest, so that only the first need the
#   "concurrency" label and the ThreadSanitizer build: a file counts as threaded when its name or
#   text says Loopback, or it starts a test server, a thread or the whole client. Scripted
#   connections and table fixtures run on the main thread alone, and so does a test that only reads
#   the sample content: the table manager's parse on worker threads is config_parallel_tests' own
#   ThreadSanitizer case, which a test of the content's screens repeated at the cost of its build.
set(KESTROW_THREADED_TEST_PATTERN
    "Loopback|HallTestServer|AssetServer|EchoPeer|HttpEndpointPeer|std::j?thread|std::async|shell/Client\\.h")
function(kestrow_threaded_test_sources threaded_var rest_var)
  set(threaded)
  set(rest)
  foreach(source IN LISTS ARGN)
    get_filename_component(name ${source} NAME)
    file(STRINGS ${source} hits REGEX "${KESTROW_THREADED_TEST_PATTERN}")
    if(hits OR name MATCHES "Loopback")
      list(APPEND threaded ${source})
    else()
      list(APPEND rest ${source})
    endif()
  endforeach()
  set(${threaded_var} ${threaded} PARENT_SCOPE)
  set(${rest_var} ${rest} PARENT_SCOPE)
endfunction()

# kestrow_add_fuzzer(NAME SOURCES ... [DEPS ...] [CORPUS dir] [RUNS n] [MAX_LEN bytes] [RSS_LIMIT_MB n]
#                   [FLAGS libFuzzer-flag ...])
#   A libFuzzer target, built only with KESTROW_FUZZ; CTest runs it for RUNS inputs of at most
#   MAX_LEN bytes (64 KiB unless given) over its seed corpus under the label "fuzz", and for at
#   most KESTROW_FUZZ_SECONDS: the test command runs every target side by side, so that is the
#   fuzz phase's whole budget. tools/fuzz-long.sh runs the same commands for longer. A run stops
#   past RSS_LIMIT_MB of memory (2048 unless given). FLAGS go to libFuzzer after the others.
set(KESTROW_FUZZ_SECONDS 60 CACHE STRING "Longest run of one fuzz target in the test command, in seconds")
function(kestrow_add_fuzzer name)
  if(NOT KESTROW_FUZZ)
    return()
  endif()
  cmake_parse_arguments(ARG "" "CORPUS;RUNS;MAX_LEN;RSS_LIMIT_MB" "SOURCES;DEPS;FLAGS" ${ARGN})
  if(NOT ARG_RSS_LIMIT_MB)
    set(ARG_RSS_LIMIT_MB 2048)
  endif()
  if(NOT ARG_RUNS)
    set(ARG_RUNS 20000)
  endif()
  if(NOT ARG_MAX_LEN)
    set(ARG_MAX_LEN 65536)
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE kestrow_options ${ARG_DEPS})
  kestrow_fuzz_coverage(${name})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  add_dependencies(fuzzers ${name})
  # The corpus a target grows lives beside the build tree, so the tree can go and the corpus stay.
  cmake_path(GET CMAKE_BINARY_DIR PARENT_PATH build_root)
  set(work ${build_root}/fuzz-corpus/${name})
  add_test(NAME ${name}
    COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=1
            $<TARGET_FILE:${name}> -runs=${ARG_RUNS} -max_total_time=${KESTROW_FUZZ_SECONDS}
            -max_len=${ARG_MAX_LEN} -rss_limit_mb=${ARG_RSS_LIMIT_MB} ${ARG_FLAGS} ${work} ${ARG_CORPUS})
  set_tests_properties(${name} PROPERTIES LABELS fuzz)
  file(MAKE_DIRECTORY ${work})
endfunction()

# kestrow_add_benchmark(NAME SOURCES ... [DEPS ...] [STATE])
#   A Google Benchmark executable; the target `benchmarks` builds them all. STATE: its benchmarks
#   first bring something to the state they measure (a client in the hall, a connection), and a
#   state not reached is a failure: the test NAME_reaches_its_state runs each of them briefly and
#   fails on any that could not (tools/bench-state.sh; the release tree's tests run it).
function(kestrow_add_benchmark name)
  cmake_parse_arguments(ARG "STATE" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE kestrow_options ${ARG_DEPS} benchmark::benchmark benchmark::benchmark_main)
  add_dependencies(benchmarks ${name})
  if(ARG_STATE)
    add_test(NAME ${name}_reaches_its_state
      COMMAND sh ${PROJECT_SOURCE_DIR}/tools/bench-state.sh $<TARGET_FILE:${name}>)
    set_tests_properties(${name}_reaches_its_state PROPERTIES LABELS benchmark)
  endif()
endfunction()

add_custom_target(concurrency_tests)
# Every test executable: the release tree builds them all, so an optimised build's warnings show.
add_custom_target(unit_tests)
add_custom_target(fuzzers)
add_custom_target(benchmarks)
