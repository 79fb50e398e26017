# What `cmake --install` puts into the GNUInstallDirs folders of the prefix:
# the header, the shared library, the runner, a CMake package (target
# korvu::korvu) and korvu.pc for pkg-config. Nothing of the tests.
include(CMakePackageConfigHelpers)

set(KORVU_CMAKE_PACKAGE_DIR "${CMAKE_INSTALL_LIBDIR}/cmake/korvu")

install(FILES "${PROJECT_SOURCE_DIR}/include/korvu/korvu.h"
        DESTINATION "${CMAKE_INSTALL_INCLUDEDIR}/korvu")
install(TARGETS korvu_shared EXPORT korvu-targets
        RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}"
        LIBRARY DESTINATION "${CMAKE_INSTALL_LIBDIR}"
        ARCHIVE DESTINATION "${CMAKE_INSTALL_LIBDIR}")
if(TARGET korvu_cli)
  install(TARGETS korvu_cli RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")
endif()

install(EXPORT korvu-targets NAMESPACE korvu:: DESTINATION "${KORVU_CMAKE_PACKAGE_DIR}")
configure_package_config_file("${CMAKE_CURRENT_LIST_DIR}/korvu-config.cmake.in"
  "${PROJECT_BINARY_DIR}/korvu-config.cmake" INSTALL_DESTINATION "${KORVU_CMAKE_PACKAGE_DIR}")
# The soname changes with the major version: so does compatibility.
write_basic_package_version_file("${PROJECT_BINARY_DIR}/korvu-config-version.cmake"
  COMPATIBILITY SameMajorVersion)
install(FILES "${PROJECT_BINARY_DIR}/korvu-config.cmake" "${PROJECT_BINARY_DIR}/korvu-config-version.cmake"
        DESTINATION "${KORVU_CMAKE_PACKAGE_DIR}")

# korvu.pc finds the prefix from its own place, so the package stays right
# when `cmake --install --prefix` or DESTDIR moves it.
if(IS_ABSOLUTE "${CMAKE_INSTALL_LIBDIR}" OR IS_ABSOLUTE "${CMAKE_INSTALL_INCLUDEDIR}")
  set(KORVU_PC_PREFIX "${CMAKE_INSTALL_PREFIX}")
  set(KORVU_PC_INCLUDEDIR "${CMAKE_INSTALL_FULL_INCLUDEDIR}")
  set(KORVU_PC_LIBDIR "${CMAKE_INSTALL_FULL_LIBDIR}")
else()
  file(RELATIVE_PATH prefix_from_pc_folder "/prefix/${CMAKE_INSTALL_LIBDIR}/pkgconfig" "/prefix")
  string(REGEX REPLACE "/$" "" prefix_from_pc_folder "${prefix_from_pc_folder}")
  set(KORVU_PC_PREFIX "\${pcfiledir}/${prefix_from_pc_folder}")
  set(KORVU_PC_INCLUDEDIR "\${prefix}/${CMAKE_INSTALL_INCLUDEDIR}")
  set(KORVU_PC_LIBDIR "\${prefix}/${CMAKE_INSTALL_LIBDIR}")
endif()
configure_file("${CMAKE_CURRENT_LIST_DIR}/korvu.pc.in" "${PROJECT_BINARY_DIR}/korvu.pc" @ONLY)
install(FILES "${PROJECT_BINARY_DIR}/korvu.pc" DESTINATION "${CMAKE_INSTALL_LIBDIR}/pkgconfig")
