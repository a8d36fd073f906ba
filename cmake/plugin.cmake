# The plug-in: KVDRVUI.DLL, built from the subsystem folders and its resources.
file(GLOB_RECURSE KV_PLUGIN_SOURCES CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/core/*.cpp ${CMAKE_SOURCE_DIR}/rules/*.cpp ${CMAKE_SOURCE_DIR}/pages/*.cpp
  ${CMAKE_SOURCE_DIR}/preview/*.cpp ${CMAKE_SOURCE_DIR}/presets/*.cpp ${CMAKE_SOURCE_DIR}/config/*.cpp)
# What the plug-in publishes to readers of its records (kvhost among them).
add_library(kvdrvui_headers INTERFACE)
target_include_directories(kvdrvui_headers INTERFACE ${CMAKE_SOURCE_DIR}/core/include)
# The plug-in's objects also form a static library, so that tests reach inside them
# directly; the module is that library linked whole, with its resources.
add_library(kvdrvui_objs STATIC ${KV_PLUGIN_SOURCES})
target_include_directories(kvdrvui_objs PUBLIC ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/resources)
target_link_libraries(kvdrvui_objs PUBLIC kvplatform kvdrvui_headers kvevtlib_headers)
set_target_properties(kvdrvui_objs PROPERTIES CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
set(KV_PLUGIN_STUB ${CMAKE_BINARY_DIR}/kvdrvui_module.cpp)
if(NOT EXISTS ${KV_PLUGIN_STUB})
  file(WRITE ${KV_PLUGIN_STUB} "// The module's code lives in kvdrvui_objs.\n")
endif()
kv_add_module(kvdrvui FILE KVDRVUI.DLL
  SOURCES ${KV_PLUGIN_STUB}
  RC ${CMAKE_SOURCE_DIR}/resources/kvdrvui.rc)
target_link_libraries(kvdrvui PRIVATE -Wl,--whole-archive kvdrvui_objs -Wl,--no-whole-archive)
