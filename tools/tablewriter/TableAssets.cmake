# kestrow_add_table_assets(TARGET OUTPUT_DIR dir [TABLES a.json ...] [OBJECTS b.json ...]
#                          [FILES c.txt ...] [FILES_BASE dir])
#   Builds every JSON source into OUTPUT_DIR/<stem> (tables with the table form, objects
#   with the tagged object form) and copies FILES unchanged (under their path below FILES_BASE
#   when it is given, else by name); TARGET builds them all.
function(kestrow_add_table_assets target)
  cmake_parse_arguments(ARG "" "OUTPUT_DIR;FILES_BASE" "TABLES;OBJECTS;FILES" ${ARGN})
  set(outputs)
  foreach(mode table object)
    if(mode STREQUAL "table")
      set(sources ${ARG_TABLES})
    else()
      set(sources ${ARG_OBJECTS})
    endif()
    foreach(src ${sources})
      get_filename_component(abs ${src} ABSOLUTE)
      get_filename_component(stem ${src} NAME_WE)
      set(out ${ARG_OUTPUT_DIR}/${stem})
      add_custom_command(OUTPUT ${out}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${ARG_OUTPUT_DIR}
        COMMAND tablewriter ${mode} ${abs} ${out}
        DEPENDS tablewriter ${abs}
        COMMENT "Writing ${mode} ${stem}"
        VERBATIM)
      list(APPEND outputs ${out})
    endforeach()
  endforeach()
  foreach(src ${ARG_FILES})
    get_filename_component(abs ${src} ABSOLUTE)
    if(ARG_FILES_BASE)
      file(RELATIVE_PATH name ${ARG_FILES_BASE} ${abs})
    else()
      get_filename_component(name ${src} NAME)
    endif()
    set(out ${ARG_OUTPUT_DIR}/${name})
    add_custom_command(OUTPUT ${out}
      COMMAND ${CMAKE_COMMAND} -E copy ${abs} ${out}
      DEPENDS ${abs}
      VERBATIM)
    list(APPEND outputs ${out})
  endforeach()
  add_custom_target(${target} ALL DEPENDS ${outputs})
endfunction()
