# Resource scripts are compiled by windres into the standard .res format and the
# .res bytes are embedded in the module between two exported symbols, which the
# platform's loader finds to serve FindResource, LoadString and friends.
find_program(KV_WINDRES NAMES x86_64-w64-mingw32-windres windres REQUIRED)

function(kv_embed_resources target rc)
  get_filename_component(rc_abs ${rc} ABSOLUTE)
  get_filename_component(rc_dir ${rc_abs} DIRECTORY)
  set(res ${CMAKE_CURRENT_BINARY_DIR}/${target}.res)
  set(asm ${CMAKE_CURRENT_BINARY_DIR}/${target}_res.S)
  file(GLOB_RECURSE rc_deps CONFIGURE_DEPENDS ${rc_dir}/*.h ${rc_dir}/*.rc ${rc_dir}/*.bmp
       ${rc_dir}/*.ico ${rc_dir}/*.manifest ${rc_dir}/*.bin ${rc_dir}/*.dlg ${CMAKE_SOURCE_DIR}/platform/include/platform/styles.h
       ${CMAKE_SOURCE_DIR}/resources/resource.h)
  add_custom_command(
    OUTPUT ${res}
    COMMAND ${KV_WINDRES} --preprocessor=cpp --preprocessor-arg=-xc-header
            --preprocessor-arg=-DRC_INVOKED -I${rc_dir} -I${CMAKE_SOURCE_DIR}/platform/include -I${CMAKE_SOURCE_DIR}/resources
            -O res -c 65001 ${rc_abs} -o ${res}
    DEPENDS ${rc_abs} ${rc_deps}
    WORKING_DIRECTORY ${rc_dir}
    COMMENT "windres ${rc}")
  # Written through configure_file so that a new configure run leaves an unchanged file
  # (and the module) alone.
  file(WRITE ${asm}.in
    ".section .rodata.kvres,\"a\"\n"
    ".balign 16\n"
    ".globl kv_module_resources\n"
    ".type kv_module_resources, @object\n"
    "kv_module_resources:\n"
    ".incbin \"${res}\"\n"
    ".globl kv_module_resources_end\n"
    ".type kv_module_resources_end, @object\n"
    "kv_module_resources_end:\n"
    ".byte 0\n"
    ".section .note.GNU-stack,\"\",@progbits\n")
  configure_file(${asm}.in ${asm} COPYONLY)
  set_source_files_properties(${asm} PROPERTIES OBJECT_DEPENDS ${res})
  target_sources(${target} PRIVATE ${asm})
endfunction()
