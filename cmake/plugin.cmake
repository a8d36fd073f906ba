# The plug-in: KVDRVUI.DLL, built from the subsystem folders and its resources.
set(KV_PLUGIN_FOLDERS core rules pages preview presets config)
set(KV_PLUGIN_SOURCES "")
set(KV_PLUGIN_HEADERS "")
foreach(folder IN LISTS KV_PLUGIN_FOLDERS)
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${folder}/*.cpp)
  file(GLOB_RECURSE hdrs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${folder}/*.h)
  list(APPEND KV_PLUGIN_SOURCES ${srcs})
  list(APPEND KV_PLUGIN_HEADERS ${hdrs})
endforeach()
# What the plug-in publishes to readers of its records (kvhost among them).
add_library(kvdrvui_headers INTERFACE)
target_include_directories(kvdrvui_headers INTERFACE ${CMAKE_SOURCE_DIR}/core/include)
# What the plug-in itself sees: its own folders (by links in the build tree, so that the
# source tree's root, with the core driver, kvhost and the maker's modules, is no include
# path of it), its resources, the headers it and the maker's modules publish and the
# platform's declarations. A folder that is not there yet leaves a link that waits for it.
set(KV_PLUGIN_INCLUDE_DIR ${CMAKE_BINARY_DIR}/plugin_include)
file(MAKE_DIRECTORY ${KV_PLUGIN_INCLUDE_DIR})
foreach(folder IN LISTS KV_PLUGIN_FOLDERS)
  if(NOT IS_SYMLINK ${KV_PLUGIN_INCLUDE_DIR}/${folder})
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${folder} ${KV_PLUGIN_INCLUDE_DIR}/${folder} SYMBOLIC)
  endif()
endforeach()
add_library(kvdrvui_includes INTERFACE)
target_include_directories(kvdrvui_includes INTERFACE ${KV_PLUGIN_INCLUDE_DIR} ${CMAKE_SOURCE_DIR}/resources)
target_link_libraries(kvdrvui_includes INTERFACE kvplatform_headers kvdrvui_headers kvevtlib_headers)
# The plug-in's objects also form a static library, so that tests reach inside them
# directly; the module is that library linked whole, with its resources.
add_library(kvdrvui_objs STATIC ${KV_PLUGIN_SOURCES})
target_link_libraries(kvdrvui_objs PUBLIC kvplatform kvdrvui_includes)
kv_check_relative_includes(kvdrvui_objs FILES ${KV_PLUGIN_HEADERS})
set_target_properties(kvdrvui_objs PROPERTIES CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
set(KV_PLUGIN_STUB ${CMAKE_BINARY_DIR}/kvdrvui_module.cpp)
if(NOT EXISTS ${KV_PLUGIN_STUB})
  file(WRITE ${KV_PLUGIN_STUB} "// The module's code lives in kvdrvui_objs.\n")
endif()
kv_add_module(kvdrvui FILE KVDRVUI.DLL
  SOURCES ${KV_PLUGIN_STUB}
  RC ${CMAKE_SOURCE_DIR}/resources/kvdrvui.rc)
target_link_libraries(kvdrvui PRIVATE -Wl,--whole-archive kvdrvui_objs -Wl,--no-whole-archive)
