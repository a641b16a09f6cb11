# The release client's code laid out by use: the functions a run to the hall executes, then those
# a quick battle adds (cmake/kestrow-code-order.txt.gz, written by tools/code-order.sh), come
# first and together, so that the hall keeps their pages resident and not a page around each of
# them scattered through the whole program. lld reads the order (mold cannot); a name the list
# no longer matches is placed as before, so a stale list only lays out less.
set(KESTROW_CODE_ORDER ${PROJECT_SOURCE_DIR}/cmake/kestrow-code-order.txt.gz)
function(kestrow_code_layout target)
  if(NOT CMAKE_BUILD_TYPE STREQUAL "Release" OR NOT KESTROW_LLD OR KESTROW_COVERAGE OR NOT EXISTS ${KESTROW_CODE_ORDER})
    return()
  endif()
  set(order ${CMAKE_BINARY_DIR}/kestrow-code-order.txt)
  # The link depends on the unpacked list: it is replaced only when it changed, so that a configure
  # run again (tools/run.sh after the test command) does not relink the client.
  execute_process(COMMAND gzip -dc ${KESTROW_CODE_ORDER} OUTPUT_FILE ${order}.new RESULT_VARIABLE unpacked)
  if(NOT unpacked EQUAL 0)
    message(FATAL_ERROR "cannot unpack ${KESTROW_CODE_ORDER}")
  endif()
  file(COPY_FILE ${order}.new ${order} ONLY_IF_DIFFERENT)
  file(REMOVE ${order}.new)
  set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${KESTROW_CODE_ORDER})
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${order})
  target_link_options(${target} PRIVATE -fuse-ld=lld -Wl,--symbol-ordering-file=${order}
                      -Wl,--no-warn-symbol-ordering)
  # Relative relocations packed: 2 MB of them read at every start shrink to 14 kB. The client
  # runs once after the link, so a loader that refuses the packed form fails the build.
  target_sources(${target} PRIVATE ${PROJECT_SOURCE_DIR}/cmake/relr-version-need.cpp)
  target_link_options(${target} PRIVATE -Wl,--pack-dyn-relocs=relr)
  # With each function in its own section, the functions nothing reaches are left out: 2 MB of
  # the program file (none of it was resident).
  target_link_options(${target} PRIVATE -Wl,--gc-sections)
  add_custom_command(TARGET ${target} POST_BUILD COMMAND sh -c "$<TARGET_FILE:${target}> --help > /dev/null"
                     VERBATIM)
endfunction()
