# Fails when PROGRAM needs a shared library that matches FORBIDDEN (a
# regular expression), by the NEEDED entries of its dynamic section.
#
# usage: cmake -DREADELF=readelf -DPROGRAM=path -DFORBIDDEN=regex -P shared_libraries_needed.cmake
execute_process(COMMAND "${READELF}" --dynamic "${PROGRAM}"
  OUTPUT_VARIABLE dynamic ERROR_VARIABLE errors RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${READELF} --dynamic ${PROGRAM} failed: ${errors}")
endif()
string(REGEX MATCHALL "\\(NEEDED\\)[^\n]*\\[[^]\n]*\\]" entries "${dynamic}")
set(needed)
foreach(entry IN LISTS entries)
  string(REGEX REPLACE ".*\\[([^]]*)\\]" "\\1" name "${entry}")
  list(APPEND needed "${name}")
endforeach()
if(NOT needed)
  message(FATAL_ERROR "${PROGRAM} has no NEEDED entries: is it a dynamic program?\n${dynamic}")
endif()
message(STATUS "${PROGRAM} needs: ${needed}")
foreach(name IN LISTS needed)
  if(name MATCHES "${FORBIDDEN}")
    message(FATAL_ERROR "${PROGRAM} needs ${name}")
  endif()
endforeach()
