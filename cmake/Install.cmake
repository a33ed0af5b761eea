# SPDX-FileCopyrightText: 2026 Tavenkor
# SPDX-License-Identifier: GPL-3.0-or-later

# What `cmake --install` puts where. The program finds its data as
# ../share/curlywink from its own folder, in the build tree and installed alike
# (from bin/ and from games/, where the Debian package puts it).
# Two parts, the two Debian packages: `program` (curlywink) is the program
# with what a desktop needs to start it, `data` (curlywink-data) the pictures,
# sounds and icons, the same on every architecture.
include(GNUInstallDirs)

file(RELATIVE_PATH curlywink_data_from_program
  ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_DATADIR}/curlywink)
if(NOT curlywink_data_from_program STREQUAL "../share/curlywink")
  message(FATAL_ERROR "Curlywink finds its data as ../share/curlywink beside its program, but "
    "CMAKE_INSTALL_BINDIR=${CMAKE_INSTALL_BINDIR} and CMAKE_INSTALL_DATADIR=${CMAKE_INSTALL_DATADIR} "
    "would put it at ${curlywink_data_from_program}.")
endif()

install(TARGETS curlywink RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT program)
# The camera and blur modules where the program looks for them (CURLYWINK_MODULE_FROM_PROGRAM,
# the top CMakeLists.txt): <libdir>/curlywink, /usr/lib/<triplet>/curlywink in the package.
install(TARGETS curlywink_camera_module curlywink_blur_module
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}/curlywink COMPONENT program)
# A stripped install (the package's) drops the compiler's .comment and .note
# sections as well, as Debian's own packages do.
install(CODE "
  if(CMAKE_INSTALL_DO_STRIP)
    foreach(file ${CMAKE_INSTALL_BINDIR}/curlywink ${CMAKE_INSTALL_LIBDIR}/curlywink/libcurlywink_camera.so
        ${CMAKE_INSTALL_LIBDIR}/curlywink/libcurlywink_blur.so)
      execute_process(COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment --remove-section=.note
        \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/\${file}\" COMMAND_ERROR_IS_FATAL ANY)
    endforeach()
  endif()
  " COMPONENT program)
install(FILES ${CMAKE_SOURCE_DIR}/data/com.tavenkor.Curlywink.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT program)
install(FILES ${CMAKE_SOURCE_DIR}/data/com.tavenkor.Curlywink.metainfo.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo COMPONENT program)
install(DIRECTORY ${CURLYWINK_SHARE_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/curlywink COMPONENT data)
install(DIRECTORY ${CMAKE_BINARY_DIR}/share/icons/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons
  COMPONENT data)

# The man page names the data folder where this install puts it, so it is
# written at install time, for the prefix given then (and compressed, as
# Debian wants man pages).
set(curlywink_man_page ${CMAKE_BINARY_DIR}/generated/install/curlywink.6)
install(CODE "
  set(CURLYWINK_DATA_DIR \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/curlywink\")
  configure_file(\"${CMAKE_SOURCE_DIR}/data/curlywink.6\" \"${curlywink_man_page}\" @ONLY)
  execute_process(COMMAND gzip -9 -n -f \"${curlywink_man_page}\" COMMAND_ERROR_IS_FATAL ANY)
  " COMPONENT program)
install(FILES ${curlywink_man_page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6 COMPONENT program)

# Each package's copyright and changelog, as Debian wants them in
# share/doc/<package>. The data package's are only installed with its part.
# The default address is a placeholder (.invalid never reaches anyone):
# whoever builds packages to hand out names themselves here.
set(CURLYWINK_MAINTAINER "Tavenkor <curlywink@tavenkor.invalid>" CACHE STRING
  "The Debian packages' maintainer, as Name <address>")
if(CURLYWINK_MAINTAINER MATCHES "\\.invalid>$")
  message(STATUS "The packages' maintainer is the placeholder ${CURLYWINK_MAINTAINER}: "
    "set -DCURLYWINK_MAINTAINER=\"Name <address>\" for packages to hand out")
endif()
file(STRINGS ${CMAKE_SOURCE_DIR}/data/changelog curlywink_changelog_head LIMIT_COUNT 1)
if(NOT curlywink_changelog_head MATCHES "^curlywink \\(${PROJECT_VERSION}\\) ")
  message(FATAL_ERROR "data/changelog starts with \"${curlywink_changelog_head}\": "
    "give version ${PROJECT_VERSION} its entry at the top.")
endif()
set(curlywink_changelog ${CMAKE_BINARY_DIR}/generated/changelog)
configure_file(${CMAKE_SOURCE_DIR}/data/changelog ${curlywink_changelog} @ONLY)
add_custom_command(
  OUTPUT ${curlywink_changelog}.gz
  COMMAND gzip -9 -n -f -k ${curlywink_changelog}
  DEPENDS ${curlywink_changelog}
  VERBATIM)
add_custom_target(curlywink_changelog ALL DEPENDS ${curlywink_changelog}.gz)
install(FILES ${CMAKE_SOURCE_DIR}/data/copyright ${curlywink_changelog}.gz
  DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/curlywink COMPONENT program)
install(FILES ${CMAKE_SOURCE_DIR}/data/copyright ${curlywink_changelog}.gz
  DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/curlywink-data COMPONENT data EXCLUDE_FROM_ALL)
