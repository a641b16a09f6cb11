# Every dependency comes from a Debian package (tools/install-deps.sh).
find_package(Threads REQUIRED)
find_package(fmt REQUIRED)
find_package(nlohmann_json REQUIRED)
find_package(Protobuf REQUIRED)
find_package(utf8cpp REQUIRED)
find_package(date REQUIRED)
find_package(PkgConfig REQUIRED)
pkg_check_modules(LUA REQUIRED IMPORTED_TARGET lua5.4)
pkg_check_modules(ENET REQUIRED IMPORTED_TARGET libenet)
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)
find_package(CURL REQUIRED)
pkg_check_modules(SODIUM REQUIRED IMPORTED_TARGET libsodium)
pkg_check_modules(ZSTD REQUIRED IMPORTED_TARGET libzstd)
find_package(PNG REQUIRED)
if(KESTROW_TESTS OR KESTROW_BENCH)
  pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
endif()

# Standalone asio is header-only.
add_library(kestrow_asio INTERFACE)
# Handler memory is allocated in one file and may be freed in another: asio picks aligned_alloc or
# operator new by what the standard headers included before it say, so every file is held to
# aligned_alloc (which the C library has).
target_compile_definitions(kestrow_asio INTERFACE ASIO_STANDALONE ASIO_NO_DEPRECATED ASIO_HAS_STD_ALIGNED_ALLOC=1)
target_link_libraries(kestrow_asio INTERFACE Threads::Threads)

if(KESTROW_TESTS)
  find_package(GTest REQUIRED)
endif()
if(KESTROW_BENCH)
  find_package(benchmark REQUIRED)
endif()
