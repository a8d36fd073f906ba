# Fails when a file of a platform module includes by a relative or absolute path: the
# module's own headers go by their bare names, everything else through the include
# paths its imports grant.
#   cmake -DMODULE=name -DFILES=a;b -DSTAMP=file -P check_includes.cmake
set(failures "")
foreach(file IN LISTS FILES)
  if(NOT file)
    continue()
  endif()
  file(STRINGS ${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[\"<]([^\">]*)[\">].*$" "\\1" target "${line}")
    if(target MATCHES "(^|/)\\.\\.(/|$)" OR target MATCHES "^/")
      string(APPEND failures "${file}: #include \"${target}\": platform module ${MODULE} reaches "
                             "other modules' headers only through its IMPORTS\n")
    endif()
  endforeach()
endforeach()
if(failures)
  # As it stands: an error message would be wrapped at the width of the paths in it.
  message(NOTICE "${failures}")
  message(FATAL_ERROR "include check of platform module ${MODULE} failed")
endif()
file(TOUCH ${STAMP})
