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
#   tree only (KestrowOptions.cmake), and that code optimised at -O1: unoptimised, the room targets
#   (ten players made and taken down for every input) ran 13 to 76 inputs a second against 69 to
#   200, and the battle program's code took 311 MB against 80, most of each target's memory.
function(kestrow_fuzz_coverage target)
  if(KESTROW_FUZZ)
    target_compile_options(${target} PRIVATE -fsanitize=fuzzer-no-link -O1)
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

# kestrow_static_twin(TARGET OUT_VAR): a static library of TARGET's own object files, linked to the
#   twins of what TARGET links, for the fuzz targets of a tree whose libraries are shared. A fuzz
#   process against the 21 instrumented shared libraries read their relocation records and symbol
#   names at load and wrote the pages the relocations change (about 230 MB of a room target's
#   1 GB). Linked from the same objects into an executable at a fixed address, none of that exists,
#   and nothing is compiled twice. The twins are thin archives (tests/fuzz sets the archive command),
#   so they cost no disk. An imported or unknown name stays as it is; objects that must all be
#   linked (the generated messages register themselves, protocol/CMakeLists.txt) go in whole.
function(kestrow_static_twin dep out_var)
  if(NOT TARGET ${dep} OR dep MATCHES "::")
    set(${out_var} ${dep} PARENT_SCOPE)
    return()
  endif()
  set(twin ${dep}_static_twin)
  if(NOT TARGET ${twin})
    get_target_property(type ${dep} TYPE)
    if(type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(links ${dep} INTERFACE_LINK_LIBRARIES)
      add_library(${twin} INTERFACE)
    elseif(type STREQUAL "SHARED_LIBRARY" OR type STREQUAL "STATIC_LIBRARY")
      get_target_property(links ${dep} LINK_LIBRARIES)
      add_library(${twin} STATIC $<TARGET_OBJECTS:${dep}>)
      set_target_properties(${twin} PROPERTIES LINKER_LANGUAGE CXX)
      add_dependencies(${twin} ${dep})
    else()
      set(${out_var} ${dep} PARENT_SCOPE)
      return()
    endif()
    if(NOT links)
      set(links)
    endif()
    set(twin_links)
    foreach(link IN LISTS links)
      if(link MATCHES "^::@")
        continue()
      endif()
      kestrow_static_twin(${link} link_twin)
      if(link MATCHES "_objects$" AND TARGET ${link})
        set(link_twin "$<LINK_LIBRARY:WHOLE_ARCHIVE,${link_twin}>")
      endif()
      list(APPEND twin_links ${link_twin})
    endforeach()
    # The twin links its own twins; what compiling against it takes comes from the original.
    foreach(prop INCLUDE_DIRECTORIES SYSTEM_INCLUDE_DIRECTORIES COMPILE_DEFINITIONS COMPILE_OPTIONS)
      set_property(TARGET ${twin} PROPERTY INTERFACE_${prop} "$<TARGET_PROPERTY:${dep},INTERFACE_${prop}>")
    endforeach()
    set_property(TARGET ${twin} PROPERTY INTERFACE_LINK_LIBRARIES ${twin_links})
  endif()
  set(${out_var} ${twin} PARENT_SCOPE)
endfunction()

# kestrow_add_fuzzer(NAME SOURCES ... [DEPS ...] [CORPUS dir] [RUNS n] [MAX_LEN bytes] [RSS_LIMIT_MB n]
#                   [FLAGS libFuzzer-flag ...])
#   A libFuzzer target, built only with KESTROW_FUZZ; CTest runs it for RUNS inputs of at most
#   MAX_LEN bytes (64 KiB unless given) over its seed corpus under the label "fuzz", and for at
#   most KESTROW_FUZZ_SECONDS: the test command runs every target side by side, so that is the
#   fuzz phase's whole budget. tools/fuzz-long.sh runs the same commands for longer. A run stops
#   past RSS_LIMIT_MB of memory (2048 unless given). FLAGS go to libFuzzer after the others.
#   In a shared-library tree the target is a link to one of kestrow_fuzz_programs' programs.
#   The sanitizer holds freed memory back for 64 MB of later frees (256 by default) before using it
#   again: a fast target filled the default in seconds and kept it, most of its memory, while a
#   use after free within an input (or a few) is still caught.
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
  set(own_sources ON)
  foreach(source IN LISTS ARG_SOURCES)
    if(IS_ABSOLUTE ${source})
      set(own_sources OFF)
    endif()
  endforeach()
  set(program $<TARGET_FILE:${name}>)
  if(KESTROW_SHARED_LIBS)
    set(deps)
    foreach(dep IN LISTS ARG_DEPS)
      kestrow_static_twin(${dep} dep)
      list(APPEND deps ${dep})
    endforeach()
    if(own_sources)
      # One of the programs of kestrow_fuzz_programs: NAME is its code, and a link of that name to
      # the program runs it. The program by the highest layer the target links (ARCHITECTURE.md).
      set(program_name fuzz_program_base)
      foreach(dep IN LISTS ARG_DEPS)
        if(dep MATCHES "^kestrow_(shell|battle|battle_script|room_link|tutorial|diagnostics)$")
          set(program_name fuzz_program_battle)
        elseif(dep MATCHES "^kestrow_(app|data|presentation|hall_[a-z]+)$"
               AND NOT program_name STREQUAL "fuzz_program_battle")
          set(program_name fuzz_program_app)
        endif()
      endforeach()
      add_library(${name} OBJECT ${ARG_SOURCES})
      target_link_libraries(${name} PRIVATE kestrow_options ${deps})
      string(MAKE_C_IDENTIFIER ${name} id)
      target_compile_definitions(${name} PRIVATE LLVMFuzzerTestOneInput=kestrow_${id}_one
                                                 LLVMFuzzerInitialize=kestrow_${id}_init)
      set_property(GLOBAL APPEND PROPERTY KESTROW_FUZZ_PROGRAMS ${program_name})
      set_property(GLOBAL APPEND PROPERTY KESTROW_FUZZ_PROGRAM_TARGETS_${program_name} ${name})
      set_property(GLOBAL APPEND PROPERTY KESTROW_FUZZ_PROGRAM_DEPS_${program_name} ${deps})
      set(program ${CMAKE_CURRENT_BINARY_DIR}/${name})
    else()
      # Its sources include a library's own files, which the program's libraries hold too.
      add_executable(${name} ${ARG_SOURCES})
      target_link_libraries(${name} PRIVATE kestrow_options ${deps})
      target_link_options(${name} PRIVATE -no-pie -fsanitize=fuzzer)
      add_dependencies(fuzzers ${name})
    endif()
  else()
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE kestrow_options ${ARG_DEPS})
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    add_dependencies(fuzzers ${name})
  endif()
  kestrow_fuzz_coverage(${name})
  # The corpus a target grows lives beside the build tree, so the tree can go and the corpus stay.
  cmake_path(GET CMAKE_BINARY_DIR PARENT_PATH build_root)
  set(work ${build_root}/fuzz-corpus/${name})
  add_test(NAME ${name}
    COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=1:quarantine_size_mb=64
            ${program} -runs=${ARG_RUNS} -max_total_time=${KESTROW_FUZZ_SECONDS}
            -max_len=${ARG_MAX_LEN} -rss_limit_mb=${ARG_RSS_LIMIT_MB} ${ARG_FLAGS} ${work} ${ARG_CORPUS})
  set_tests_properties(${name} PROPERTIES LABELS fuzz)
  file(MAKE_DIRECTORY ${work})
endfunction()

# kestrow_fuzz_programs(): in a shared-library tree, the fuzz targets kestrow_add_fuzzer made, as
#   three executables by layer (base, app, battle), each linked at a fixed address against the
#   libraries' static twins, and a link to its program named after each target; run through a link,
#   the program is that target (by the name it was started as). Each target its own executable held
#   its own copy of the libraries' code, about 17 GB in all; one program of all of them made the
#   small targets pay for the battle's code (libFuzzer's counters span the whole program, and every
#   static initialiser runs): two to three times slower.
function(kestrow_fuzz_programs)
  get_property(programs GLOBAL PROPERTY KESTROW_FUZZ_PROGRAMS)
  list(REMOVE_DUPLICATES programs)
  foreach(program IN LISTS programs)
    kestrow_fuzz_program(${program})
  endforeach()
endfunction()

function(kestrow_fuzz_program name)
  get_property(targets GLOBAL PROPERTY KESTROW_FUZZ_PROGRAM_TARGETS_${name})
  get_property(deps GLOBAL PROPERTY KESTROW_FUZZ_PROGRAM_DEPS_${name})
  if(NOT targets)
    return()
  endif()
  list(REMOVE_DUPLICATES deps)
  set(declarations)
  set(rows)
  foreach(target IN LISTS targets)
    string(MAKE_C_IDENTIFIER ${target} id)
    string(APPEND declarations "int kestrow_${id}_one(const std::uint8_t*, std::size_t);\n"
                               "__attribute__((weak)) int kestrow_${id}_init(int*, char***);\n")
    string(APPEND rows "    {\"${target}\", &kestrow_${id}_one, &kestrow_${id}_init},\n")
  endforeach()
  set(dispatch ${CMAKE_CURRENT_BINARY_DIR}/${name}_targets.cpp)
  file(CONFIGURE OUTPUT ${dispatch} CONTENT [=[// Generated by kestrow_fuzz_programs (cmake/KestrowTargets.cmake).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

extern "C" {
@declarations@}

namespace {

struct Target {
    const char* name;
    int (*one)(const std::uint8_t*, std::size_t);
    int (*init)(int*, char***);
};

const Target kTargets[] = {
@rows@};

const Target* g_target = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    std::string_view self = (*argv)[0];
    self = self.substr(self.find_last_of('/') + 1);
    for (const Target& target : kTargets) {
        if (self == target.name) {
            g_target = &target;
        }
    }
    if (g_target == nullptr) {
        std::fprintf(stderr, "%.*s: run through the link of a fuzz target (e.g. %s)%c", static_cast<int>(self.size()),
                     self.data(), kTargets[0].name, 10);
        std::exit(2);
    }
    return g_target->init != nullptr ? g_target->init(argc, argv) : 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return g_target->one(data, size);
}
]=] @ONLY)
  set(objects)
  foreach(target IN LISTS targets)
    list(APPEND objects $<TARGET_OBJECTS:${target}>)
  endforeach()
  add_executable(${name} ${dispatch} ${objects})
  target_link_libraries(${name} PRIVATE kestrow_options ${deps})
  target_link_options(${name} PRIVATE -no-pie -fsanitize=fuzzer)
  add_dependencies(fuzzers ${name})
  foreach(target IN LISTS targets)
    add_dependencies(${name} ${target})
    add_custom_command(TARGET ${name} POST_BUILD
      COMMAND ${CMAKE_COMMAND} -E create_symlink ${name} ${CMAKE_CURRENT_BINARY_DIR}/${target}
      VERBATIM)
  endforeach()
endfunction()

# kestrow_add_benchmark(NAME SOURCES ... [DEPS ...] [STATE] [STEADY BENCHMARK...])
#   A Google Benchmark executable; the target `benchmarks` builds them all. STATE: its benchmarks
#   first bring something to the state they measure (a client in the hall, a connection), and a
#   state not reached is a failure: the test NAME_reaches_its_state runs each of them briefly and
#   fails on any that could not (tools/bench-state.sh; the release tree's tests run it). STEADY:
#   those of its benchmarks that measure a steady path, whose allocation counters must read 0: the
#   test NAME_steady_allocates_nothing runs them briefly (tools/bench-steady.py) and fails on any
#   that allocated; BENCHMARK@SECONDS runs that one as long, for a path whose rare events (a
#   battle's kills and revivals) reach their pools' peaks only over many frames.
function(kestrow_add_benchmark name)
  cmake_parse_arguments(ARG "STATE" "" "SOURCES;DEPS;STEADY" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE kestrow_options ${ARG_DEPS} benchmark::benchmark benchmark::benchmark_main)
  add_dependencies(benchmarks ${name})
  if(ARG_STATE)
    add_test(NAME ${name}_reaches_its_state
      COMMAND sh ${PROJECT_SOURCE_DIR}/tools/bench-state.sh $<TARGET_FILE:${name}>)
    set_tests_properties(${name}_reaches_its_state PROPERTIES LABELS benchmark)
  endif()
  if(ARG_STEADY)
    list(JOIN ARG_STEADY "," steady)
    add_test(NAME ${name}_steady_allocates_nothing
      COMMAND python3 ${PROJECT_SOURCE_DIR}/tools/bench-steady.py $<TARGET_FILE:${name}>
              --steady ${steady})
    set_tests_properties(${name}_steady_allocates_nothing PROPERTIES LABELS benchmark)
  endif()
endfunction()

add_custom_target(concurrency_tests)
# Every test executable: the release tree builds them all, so an optimised build's warnings show.
add_custom_target(unit_tests)
add_custom_target(fuzzers)
add_custom_target(benchmarks)
