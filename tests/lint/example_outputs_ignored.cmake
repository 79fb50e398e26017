# Fails when the report or the plot data file that an example's names.dat
# names (records 6 and 7) is not ignored by git, so that running an example
# in place leaves `git status` clean. Says "not a git work tree" (and the
# test is skipped) for sources without git.
#
# usage: cmake -DGIT=git -DSOURCE_DIR=path -P example_outputs_ignored.cmake
execute_process(COMMAND "${GIT}" -C "${SOURCE_DIR}" rev-parse --is-inside-work-tree
  RESULT_VARIABLE status OUTPUT_QUIET ERROR_QUIET)
if(NOT GIT OR NOT status EQUAL 0)
  message("not a git work tree: ${SOURCE_DIR}")
  return()
endif()

# Line `number` (1-based) of `text` without its CR and trailing blanks.
function(record_of text number out)
  set(line "")
  foreach(at RANGE 1 ${number})
    string(FIND "${text}" "\n" end)
    if(end EQUAL -1)
      set(line "${text}")
      set(text "")
    else()
      string(SUBSTRING "${text}" 0 ${end} line)
      math(EXPR next "${end} + 1")
      string(SUBSTRING "${text}" ${next} -1 text)
    endif()
  endforeach()
  string(REGEX REPLACE "[\r ]+$" "" line "${line}")
  set(${out} "${line}" PARENT_SCOPE)
endfunction()

file(GLOB names_files "${SOURCE_DIR}/examples/*/names.dat")
if(NOT names_files)
  message(FATAL_ERROR "no examples/*/names.dat below ${SOURCE_DIR}")
endif()
set(not_ignored)
foreach(names IN LISTS names_files)
  get_filename_component(folder "${names}" DIRECTORY)
  file(RELATIVE_PATH folder "${SOURCE_DIR}" "${folder}")
  file(READ "${names}" text)
  foreach(number 6 7)
    record_of("${text}" ${number} output)
    execute_process(COMMAND "${GIT}" -C "${SOURCE_DIR}" check-ignore -q --no-index "${folder}/${output}"
      RESULT_VARIABLE ignored)
    if(NOT ignored EQUAL 0)
      list(APPEND not_ignored "${folder}/${output}")
    endif()
  endforeach()
endforeach()
if(not_ignored)
  message(FATAL_ERROR "running an example in place leaves untracked files: ${not_ignored}")
endif()
list(LENGTH names_files count)
message(STATUS "the outputs of ${count} example(s) are ignored by git")
