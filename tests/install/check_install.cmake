# Installs BUILD_DIR into WORK_DIR/prefix and checks the result:
#   - the header, libkorvu.so with its soname links, the runner, the CMake
#     package and korvu.pc are in their folders, and nothing else is;
#   - a C program built against the installed package (WAY cmake_package:
#     find_package; WAY pkg_config: pkg-config) gives the handshake results
#     2 and 1, then completes the run of CASE_DIR with its expected files;
#   - the installed runner prints its version and completes the same run.
# See CMakeLists.txt beside this file for the variables.
cmake_minimum_required(VERSION 3.25)

function(fail)
  string(JOIN "" text ${ARGV})
  message(FATAL_ERROR "${text}")
endfunction()

# Runs a command; fails with its output unless it exits with `expected`.
function(run_checked expected)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err
                  WORKING_DIRECTORY "${run_folder}")
  if(NOT status STREQUAL "${expected}")
    list(JOIN ARGN " " command)
    fail("${command}\nexited with ${status}, not ${expected}\n${out}\n${err}")
  endif()
  set(out "${out}" PARENT_SCOPE)
  set(err "${err}" PARENT_SCOPE)
endfunction()

if(WAY STREQUAL "pkg_config" AND NOT PKG_CONFIG)
  message("pkg-config is not installed")
  return()
endif()

file(REMOVE_RECURSE "${WORK_DIR}")
set(prefix "${WORK_DIR}/prefix")
set(run_folder "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")
set(config_option)
if(CONFIG)
  set(config_option --config "${CONFIG}")
endif()
run_checked(0 "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${prefix}" ${config_option})

# What went where.
file(GLOB_RECURSE installed LIST_DIRECTORIES false RELATIVE "${prefix}" "${prefix}/*")
list(SORT installed)
set(wanted
  "${BINDIR}/korvu"
  "${INCLUDEDIR}/korvu/korvu.h"
  "${LIBDIR}/cmake/korvu/korvu-config-version.cmake"
  "${LIBDIR}/cmake/korvu/korvu-config.cmake"
  "${LIBDIR}/cmake/korvu/korvu-targets.cmake"
  "${LIBDIR}/libkorvu.so"
  "${LIBDIR}/libkorvu.so.0"
  "${LIBDIR}/libkorvu.so.${VERSION}"
  "${LIBDIR}/pkgconfig/korvu.pc")
set(found_targets_of_config FALSE)
foreach(file IN LISTS installed)
  if(file MATCHES "^${LIBDIR}/cmake/korvu/korvu-targets-[a-z]+[.]cmake$")
    set(found_targets_of_config TRUE)
  elseif(NOT file IN_LIST wanted)
    fail("installed, but not part of the package: ${file}\n(all: ${installed})")
  endif()
endforeach()
foreach(file IN LISTS wanted)
  if(NOT EXISTS "${prefix}/${file}")
    fail("not installed: ${file}\n(installed: ${installed})")
  endif()
endforeach()
if(NOT found_targets_of_config)
  fail("no korvu-targets-CONFIG.cmake installed\n(installed: ${installed})")
endif()
file(READ_SYMLINK "${prefix}/${LIBDIR}/libkorvu.so" link)
file(READ_SYMLINK "${prefix}/${LIBDIR}/libkorvu.so.0" soname_link)
if(NOT link STREQUAL "libkorvu.so.0" OR NOT soname_link STREQUAL "libkorvu.so.${VERSION}")
  fail("libkorvu.so -> ${link} -> ${soname_link}, not libkorvu.so.0 -> libkorvu.so.${VERSION}")
endif()
run_checked(0 "${READELF}" --dynamic "${prefix}/${LIBDIR}/libkorvu.so.${VERSION}")
if(NOT out MATCHES "\\(SONAME\\)[^\n]*\\[libkorvu[.]so[.]0\\]")
  fail("libkorvu.so.${VERSION} does not have the soname libkorvu.so.0:\n${out}")
endif()

# A fresh copy of the case's run files, run with the case's date and zone.
set(ENV{SOURCE_DATE_EPOCH} 1614935223)
set(ENV{TZ} UTC)
function(check_run_of folder program_output)
  file(READ "${CASE_DIR}/expected.console" console)
  if(NOT program_output STREQUAL "${console}")
    fail("console text of the run in ${folder} differs from ${CASE_DIR}/expected.console:\n"
         "${program_output}")
  endif()
  file(GLOB expected_files RELATIVE "${CASE_DIR}/expected" "${CASE_DIR}/expected/*")
  foreach(name IN LISTS expected_files)
    file(READ "${folder}/${name}" actual)
    string(REPLACE "${folder}" "<case>" actual "${actual}")
    file(READ "${CASE_DIR}/expected/${name}" expected)
    if(NOT actual STREQUAL expected)
      fail("${folder}/${name} differs from ${CASE_DIR}/expected/${name}")
    endif()
  endforeach()
endfunction()
function(copy_case folder)
  file(REMOVE_RECURSE "${folder}")
  file(COPY "${CASE_DIR}/" DESTINATION "${folder}"
       PATTERN "expected*" EXCLUDE PATTERN "about" EXCLUDE)
endfunction()

# The C program, built against the installed package.
set(consumer_build "${WORK_DIR}/consumer")
set(consumer_options)
if(WAY STREQUAL "pkg_config")
  set(ENV{PKG_CONFIG_PATH} "${prefix}/${LIBDIR}/pkgconfig")
  list(APPEND consumer_options -DKORVU_USE_PKG_CONFIG=ON "-DPKG_CONFIG_EXECUTABLE=${PKG_CONFIG}")
else()
  list(APPEND consumer_options "-DCMAKE_PREFIX_PATH=${prefix}")
endif()
if(SANITIZE)
  # The installed library is instrumented: so is its caller.
  list(APPEND consumer_options "-DCMAKE_C_FLAGS=-fsanitize=address,undefined"
       "-DCMAKE_EXE_LINKER_FLAGS=-fsanitize=address,undefined")
endif()
run_checked(0 "${CMAKE_COMMAND}" -S "${CONSUMER_DIR}" -B "${consumer_build}" -G "${GENERATOR}"
            -DCMAKE_BUILD_TYPE=Debug ${consumer_options})
if(WAY STREQUAL "cmake_package")
  file(STRINGS "${consumer_build}/CMakeCache.txt" korvu_dir REGEX "^korvu_DIR:")
  if(NOT korvu_dir STREQUAL "korvu_DIR:PATH=${prefix}/${LIBDIR}/cmake/korvu")
    fail("find_package(korvu) found ${korvu_dir}, not the installed package")
  endif()
endif()
run_checked(0 "${CMAKE_COMMAND}" --build "${consumer_build}")
set(run_folder "${WORK_DIR}/consumer-run")
copy_case("${run_folder}")
run_checked(0 "${consumer_build}/consumer")
set(results "results 2 1 0\n")
string(FIND "${out}" "${results}" at REVERSE)
string(LENGTH "${out}" length)
string(LENGTH "${results}" results_length)
math(EXPR console_length "${length} - ${results_length}")
if(NOT at EQUAL console_length)
  fail("the C program does not end with '${results}':\n${out}")
endif()
string(SUBSTRING "${out}" 0 ${console_length} console)
check_run_of("${run_folder}" "${console}")

# The installed runner.
if(WAY STREQUAL "cmake_package")
  run_checked(0 "${prefix}/${BINDIR}/korvu" --version)
  if(NOT out STREQUAL "korvu ${VERSION}\n")
    fail("korvu --version prints '${out}', not 'korvu ${VERSION}'")
  endif()
  set(run_folder "${WORK_DIR}/runner-run")
  copy_case("${run_folder}")
  run_checked(0 "${prefix}/${BINDIR}/korvu" "${run_folder}")
  check_run_of("${run_folder}" "${out}")
endif()
