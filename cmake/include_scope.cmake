# What a component of the source tree may include is what its target's include paths
# grant: the plug-in, kvhost and the maker's modules never name the source tree's root.
# Relative and absolute includes, which no include path stops, fail the check below.

# kv_check_relative_includes(target [FILES file...]): the target's sources, and the
# further files given (its headers), include by name only.
function(kv_check_relative_includes target)
  cmake_parse_arguments(C "" "" "FILES" ${ARGN})
  get_target_property(sources ${target} SOURCES)
  set(files ${sources} ${C_FILES})
  list(FILTER files INCLUDE REGEX "\\.(c|cc|cpp|h|hpp)$")
  set(stamp ${CMAKE_BINARY_DIR}/include_check/${target}.stamp)
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -DWHO=${target} -DSTAMP=${stamp} "-DFILES=${files}"
            -P ${CMAKE_SOURCE_DIR}/cmake/check_relative_includes.cmake
    DEPENDS ${files} ${CMAKE_SOURCE_DIR}/cmake/check_relative_includes.cmake
    COMMENT "include check of ${target}" VERBATIM)
  target_sources(${target} PRIVATE ${stamp})
endfunction()
