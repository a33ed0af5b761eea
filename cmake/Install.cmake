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

# Man pages go compressed, as Debian wants them.
set(CURLYWINK_MAN_PAGE ${CMAKE_BINARY_DIR}/generated/curlywink.6.gz)
add_custom_command(
  OUTPUT ${CURLYWINK_MAN_PAGE}
  COMMAND sh -c "gzip -9 -n -c \"$0\" > \"$1\"" ${CMAKE_SOURCE_DIR}/data/curlywink.6 ${CURLYWINK_MAN_PAGE}
  DEPENDS ${CMAKE_SOURCE_DIR}/data/curlywink.6
  VERBATIM)
add_custom_target(curlywink_man_page ALL DEPENDS ${CURLYWINK_MAN_PAGE})
install(FILES ${CURLYWINK_MAN_PAGE} DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
