# Writes the text key catalogue header from the one key list, at build time:
#   cmake -DKEYS=list.txt -DOUT=LTKey.h [-DTABLES="a.json;b.json"] -P GenerateTextKeys.cmake
# Every line of the list is one key, used as the constant's name and value. The build fails on a
# key that is not an identifier, on a repeated key, and on a row of a listed language table
# whose key is not on the list.
file(STRINGS ${KEYS} keys)
set(seen "")
set(body "")
list(LENGTH keys count)
foreach(key IN LISTS keys)
  if(NOT key MATCHES "^[A-Za-z][A-Za-z0-9_]*$")
    message(FATAL_ERROR "${KEYS}: '${key}' is not a text key")
  endif()
  string(APPEND body "    static constexpr std::string_view ${key} = \"${key}\";\n")
endforeach()
list(REMOVE_DUPLICATES keys)
list(LENGTH keys unique)
if(NOT unique EQUAL count)
  message(FATAL_ERROR "${KEYS}: a key is listed twice")
endif()

foreach(table IN LISTS TABLES)
  file(READ ${table} json)
  string(JSON rows GET "${json}" rows)
  string(JSON rowCount LENGTH "${rows}")
  if(rowCount GREATER 0)
    math(EXPR last "${rowCount} - 1")
    foreach(i RANGE ${last})
      string(JSON id GET "${rows}" ${i} 0)
      list(FIND keys "${id}" found)
      if(found EQUAL -1)
        message(FATAL_ERROR "${table}: row ${i} has the key '${id}', which is not on ${KEYS}")
      endif()
    endforeach()
  endif()
endforeach()

set(header "#pragma once
// Generated at build time from content/text/TextKeys.txt; add keys there, not here.
// A key named in code that is not on the list does not compile.

#include <cstddef>
#include <string_view>

namespace kestrow::app {

struct LTKey {
    static constexpr std::size_t kCount = ${count};
${body}};

}  // namespace kestrow::app
")
if(EXISTS ${OUT})
  file(READ ${OUT} old)
endif()
if(NOT old STREQUAL header)
  file(WRITE ${OUT} "${header}")
endif()
