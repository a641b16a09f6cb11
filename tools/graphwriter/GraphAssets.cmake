# kestrow_add_graph_assets(TARGET OUTPUT OUT_FILE SOURCE in.json FILE main|tip)
#   Writes the graph file OUT_FILE from its text form with the numbering of FILE; TARGET builds it.
function(kestrow_add_graph_assets target)
  cmake_parse_arguments(ARG "" "OUTPUT;SOURCE;FILE" "" ${ARGN})
  get_filename_component(abs ${ARG_SOURCE} ABSOLUTE)
  get_filename_component(dir ${ARG_OUTPUT} DIRECTORY)
  add_custom_command(OUTPUT ${ARG_OUTPUT}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}
    COMMAND graphwriter ${ARG_FILE} ${abs} ${ARG_OUTPUT}
    DEPENDS graphwriter ${abs}
    COMMENT "Writing graph ${ARG_OUTPUT}"
    VERBATIM)
  add_custom_target(${target} ALL DEPENDS ${ARG_OUTPUT})
endfunction()
