# SPDX-FileCopyrightText: 2026 Tavenkor
# SPDX-License-Identifier: GPL-3.0-or-later

# What `cmake --install` puts where. The program finds its data as
# ../share/curlywink from its own folder, in the build tree and installed alike.
include(GNUInstallDirs)

file(RELATIVE_PATH curlywink_data_from_program
  ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_DATADIR}/curlywink)
if(NOT curlywink_data_from_program STREQUAL "../share/curlywink")
  message(FATAL_ERROR "Curlywink finds its data as ../share/curlywink beside its program, but "
    "CMAKE_INSTALL_BINDIR=${CMAKE_INSTALL_BINDIR} and CMAKE_INSTALL_DATADIR=${CMAKE_INSTALL_DATADIR} "
    "would put it at ${curlywink_data_from_program}.")
endif()

install(TARGETS curlywink RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${CURLYWINK_SHARE_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/curlywink)
install(DIRECTORY ${CMAKE_BINARY_DIR}/share/icons/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
install(FILES ${CMAKE_SOURCE_DIR}/data/com.tavenkor.Curlywink.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/data/com.tavenkor.Curlywink.metainfo.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The man page names the data folder where this install puts it, so it is
# written at install time, for the prefix given then (and compressed, as
# Debian wants man pages).
set(curlywink_man_page ${CMAKE_BINARY_DIR}/generated/install/curlywink.6)
install(CODE "
  set(CURLYWINK_DATA_DIR \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/curlywink\")
  configure_file(\"${CMAKE_SOURCE_DIR}/data/curlywink.6\" \"${curlywink_man_page}\" @ONLY)
  execute_process(COMMAND gzip -9 -n -f \"${curlywink_man_page}\" COMMAND_ERROR_IS_FATAL ANY)
  ")
install(FILES ${curlywink_man_page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
