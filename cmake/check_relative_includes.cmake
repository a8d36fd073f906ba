# Fails when a file includes by a relative or absolute path, which no include path stops:
# a component reaches other components' headers only through the include paths its
# target grants.
#   cmake -DWHO=name [-DRULE=text] -DFILES=a;b -DSTAMP=file -P check_relative_includes.cmake
# RULE is what the message says of WHO.
if(NOT DEFINED RULE)
  set(RULE "includes only through its include paths")
endif()
set(failures "")
foreach(file IN LISTS FILES)
  if(NOT file)
    continue()
  endif()
  file(STRINGS ${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[\"<]([^\">]*)[\">].*$" "\\1" target "${line}")
    if(target MATCHES "(^|/)\\.\\.(/|$)" OR target MATCHES "^/")
      string(APPEND failures "${file}: #include \"${target}\": ${WHO} ${RULE}\n")
    endif()
  endforeach()
endforeach()
if(failures)
  message(FATAL_ERROR "${failures}")
endif()
file(TOUCH ${STAMP})
