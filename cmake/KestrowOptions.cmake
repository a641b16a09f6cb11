# Warnings and sanitizer flags shared by every target of the project. The project's own code
# builds with warnings as errors; generated and third-party code is compiled without them.
option(KESTROW_WERROR "Treat warnings in the project's own code as errors" ON)
add_library(kestrow_options INTERFACE)
target_compile_options(kestrow_options INTERFACE -Wall -Wextra -Wpedantic -Wno-unused-parameter)
if(KESTROW_WERROR)
  target_compile_options(kestrow_options INTERFACE -Werror)
endif()
# Optimised code puts each function in a section of its own, so that the linker can lay the
# client's code out by first use (cmake/KestrowLayout.cmake).
target_compile_options(kestrow_options INTERFACE $<$<CONFIG:Release>:-ffunction-sections>)

# What the test executables (and their precompiled header) add to those, after them.
add_library(kestrow_test_options INTERFACE)
if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  # A test's fakes implement faces whose destructors are protected and not virtual, and a test
  # owns each fake by the fake's own type, which clang still reports where the standard library
  # destroys one (g++ does not).
  target_compile_options(kestrow_test_options INTERFACE -Wno-delete-non-abstract-non-virtual-dtor)
endif()
# g++ 12 optimising misreads the bounds of the string and vector copies inlined into test cases
# (-Warray-bounds, -Wrestrict, -Wstringop-overflow, -Wstringop-overread at their memcpy; e.g.
# `"p" + std::to_string(i) + "_"`): the test command builds no test optimised, so each new report
# broke only the release preset's whole build. Test code runs under AddressSanitizer in the suite,
# which catches a real out-of-bounds access, overflow, overread or overlapping copy there exactly;
# the client's own code keeps these warnings in every build.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  set(_optimised $<CONFIG:Release,RelWithDebInfo,MinSizeRel>)
  target_compile_options(kestrow_test_options INTERFACE $<${_optimised}:-Wno-array-bounds>
                         $<${_optimised}:-Wno-restrict> $<${_optimised}:-Wno-stringop-overflow>
                         $<${_optimised}:-Wno-stringop-overread>)
endif()

# ccache when it is installed (tools/install-deps.sh installs it; its cache is the user's, outside
# the build). A launcher given on the command line wins. The test executables use a precompiled
# header, which ccache caches only when told to accept one (and, for clang's, its file times).
# Paths are hashed relative to the checkout, so clones and work trees in other folders share it,
# but for what reads a precompiled header (the clang trees' libraries and tests): clang's header
# holds the absolute paths of its checkout's build tree, and one taken from another checkout fails
# to load once that checkout is gone, so those stay keyed by their checkout's folder (its -Xclang
# arguments, which ccache leaves absolute). A fresh clone at the folder of the last one hits them.
# The coverage tree keeps absolute paths: with relative ones a header is named through each
# library's build folder ("build/coverage/ui/../../app/X.h") and its lines split between the names.
find_program(KESTROW_CCACHE ccache)
if(KESTROW_CCACHE)
  set(_ccache_paths CCACHE_BASEDIR=${PROJECT_SOURCE_DIR} CCACHE_NOHASHDIR=1)
  if(KESTROW_COVERAGE)
    set(_ccache_paths)
  endif()
  foreach(lang C CXX)
    if(NOT CMAKE_${lang}_COMPILER_LAUNCHER)
      set(CMAKE_${lang}_COMPILER_LAUNCHER
          ${CMAKE_COMMAND} -E env CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
              ${_ccache_paths} ${KESTROW_CCACHE})
    endif()
  endforeach()
endif()
target_include_directories(kestrow_options INTERFACE ${PROJECT_SOURCE_DIR})

# mold, else lld, when installed (tools/install-deps.sh installs both): the sanitizer trees link
# every library as a shared object and dozens of test and fuzz executables against them, which the
# default linker takes several times longer over; mold takes a third of lld's CPU time on them.
find_program(KESTROW_MOLD ld.mold)
find_program(KESTROW_LLD ld.lld)
if(KESTROW_MOLD)
  add_link_options(-fuse-ld=mold)
elseif(KESTROW_LLD)
  add_link_options(-fuse-ld=lld)
endif()
# Both merge .text.startup, .text.unlikely and .text.hot into .text unless told to keep them apart
# (the default linker keeps them): the static initialisers then lie scattered through the code,
# and running them at start-up makes a page of code resident around each.
if(KESTROW_MOLD OR KESTROW_LLD)
  add_link_options(-Wl,-z,keep-text-section-prefix)
endif()

# The fuzz targets are built in the AddressSanitizer tree: the project's libraries and the fuzz
# targets carry the fuzzer's coverage hooks (-fsanitize=fuzzer-no-link, kestrow_fuzz_coverage in
# KestrowTargets.cmake), which the test executables leave to the sanitizer runtime's empty
# defaults, and only the fuzz targets link libFuzzer and its main. Test code is not instrumented:
# no fuzzer runs it, and the hooks were a fifth of its compile. The instrumented code is compiled
# at -O1 and the test code at the tree's -O0.
if(KESTROW_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "KESTROW_FUZZ needs clang")
  endif()
  if(KESTROW_SANITIZE STREQUAL "")
    set(KESTROW_SANITIZE address-undefined)
  elseif(NOT KESTROW_SANITIZE STREQUAL "address-undefined")
    message(FATAL_ERROR "KESTROW_FUZZ builds with KESTROW_SANITIZE=address-undefined")
  endif()
endif()

# The fuzz targets of a shared-library tree link static twins of the libraries (KestrowTargets.cmake)
# from tests/fuzz, which must see the imported targets a library's own directory found.
if(KESTROW_FUZZ AND KESTROW_SHARED_LIBS)
  set(CMAKE_FIND_PACKAGE_TARGETS_GLOBAL ON)
endif()

if(KESTROW_SANITIZE STREQUAL "address-undefined")
  # Undefined behaviour stops the run, so neither a test nor a fuzz target can pass over it.
  set(_san -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    # clang 14 cannot emit the function-type checks for coroutines next to the fuzzer's
    # coverage sections ("Cannot represent a difference across sections").
    list(APPEND _san -fno-sanitize=function)
  endif()
  add_compile_options(${_san})
  add_link_options(${_san})
  add_compile_definitions(KESTROW_CHECKED=1)
elseif(KESTROW_SANITIZE STREQUAL "thread")
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # g++ warns (-Wtsan) at every std::atomic_thread_fence that ThreadSanitizer does not model;
    # the only ones are inlined from asio's and libstdc++'s headers, none in the project's code.
    target_compile_options(kestrow_options INTERFACE -Wno-tsan)
  endif()
  add_link_options(-fsanitize=thread)
  add_compile_definitions(KESTROW_CHECKED=1)
elseif(NOT KESTROW_SANITIZE STREQUAL "")
  message(FATAL_ERROR "unknown KESTROW_SANITIZE value '${KESTROW_SANITIZE}'")
endif()

# The run coverage tree (tools/run-coverage.sh): clang's source-based coverage over every target;
# each instrumented process writes its counts where LLVM_PROFILE_FILE says.
if(KESTROW_COVERAGE)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "KESTROW_COVERAGE needs clang")
  endif()
  add_compile_options(-fprofile-instr-generate -fcoverage-mapping)
  add_link_options(-fprofile-instr-generate)
endif()

# The cheat command exists only in developer builds: a release client cannot send it.
if(KESTROW_DEVELOPER_TOOLS)
  target_compile_definitions(kestrow_options INTERFACE KESTROW_DEVELOPER_TOOLS=1)
endif()

if(CMAKE_BUILD_TYPE STREQUAL "Debug")
  add_compile_definitions(KESTROW_CHECKED=1)
endif()

# Clang proves the lock rules written with engine/ThreadSafety.h; a broken one fails the build.
if(KESTROW_THREAD_SAFETY)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "KESTROW_THREAD_SAFETY needs clang")
  endif()
  target_compile_options(kestrow_options INTERFACE -Wthread-safety -Werror=thread-safety)
endif()

