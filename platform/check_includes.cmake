# Fails when a file of a platform module includes by a relative or absolute path: the
# module's own headers go by their bare names, everything else through the include
# paths its imports grant.
#   cmake -DMODULE=name -DFILES=a;b -DSTAMP=file -P check_includes.cmake
set(WHO "platform module ${MODULE}")
set(RULE "reaches other modules' headers only through its IMPORTS")
include(${CMAKE_CURRENT_LIST_DIR}/../cmake/check_relative_includes.cmake)
