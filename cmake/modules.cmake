# A module is a shared object named as on Windows (KVDRVUI.DLL, KVDLGLIB.DLL, ...),
# placed in the build's module folder, with hidden visibility so that only what it
# exports (KV_API) is seen by GetProcAddress.
function(kv_add_module target)
  cmake_parse_arguments(M "" "FILE;RC" "SOURCES;LIBS;INCLUDES" ${ARGN})
  add_library(${target} SHARED ${M_SOURCES})
  get_filename_component(stem ${M_FILE} NAME_WE)
  get_filename_component(ext ${M_FILE} EXT)
  set_target_properties(${target} PROPERTIES
    PREFIX "" OUTPUT_NAME ${stem} SUFFIX ${ext}
    LIBRARY_OUTPUT_DIRECTORY ${KV_MODULE_DIR}
    CXX_VISIBILITY_PRESET hidden C_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
  # clang's sanitizer runtimes live in the program, which resolves a module's calls into
  # them when it is loaded.
  if(NOT KV_FUZZ)
    target_link_options(${target} PRIVATE -Wl,--no-undefined)
  endif()
  target_link_libraries(${target} PRIVATE kvplatform ${M_LIBS})
  if(M_INCLUDES)
    target_include_directories(${target} PRIVATE ${M_INCLUDES})
  endif()
  set_property(GLOBAL APPEND PROPERTY KV_MODULES ${target})
  if(M_RC)
    kv_embed_resources(${target} ${M_RC})
  endif()
endfunction()
