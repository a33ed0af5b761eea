# SPDX-FileCopyrightText: 2026 Tavenkor
# SPDX-License-Identifier: GPL-3.0-or-later

# The Debian packages straight from the build: scripts/package.sh configures
# a build for them (the program in /usr/games, Debian's build flags), builds
# it and runs `cpack -G DEB` there. Two packages, as Debian's games have them:
# curlywink, the program, and curlywink-data, its pictures and sounds for every
# architecture. The program's library dependencies are read from the program
# and its camera and blur modules themselves (dpkg-shlibdeps), so a library a later
# change links comes in by itself.
set(CPACK_PACKAGE_NAME curlywink)
set(CPACK_PACKAGE_VENDOR Tavenkor)
set(CPACK_PACKAGE_CONTACT ${CURLYWINK_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${CURLYWINK_MAINTAINER})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL program data)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)

# Each part's description starts with its own synopsis, so CPack is given
# no common one to put first.
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "")
# Lines of the extended descriptions stay within 80 columns.
set(curlywink_about
  "Curlywink is a dress-up game for young children: tapping picture cards puts\n"
  "hairstyles, dresses, hats and jewellery on a doll. It needs no reading, has no\n"
  "advertisements or purchases and never connects to a network.")
string(JOIN "" curlywink_about ${curlywink_about})

set(CPACK_DEBIAN_PROGRAM_PACKAGE_NAME curlywink)
set(CPACK_COMPONENT_PROGRAM_DESCRIPTION "dress-up game for young children\n${curlywink_about}")
set(CPACK_DEBIAN_PROGRAM_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PROGRAM_PACKAGE_DEPENDS "curlywink-data (= ${PROJECT_VERSION})")
# Native Wayland windows; without it the game runs through XWayland. The
# camera is found through GStreamer's V4L2 source; without it camera mode stays
# off. The face model: without it a photo is never fitted, and the game says so.
set(CPACK_DEBIAN_PROGRAM_PACKAGE_RECOMMENDS "qt6-wayland, gstreamer1.0-plugins-good, libdlib-data")

set(CPACK_DEBIAN_DATA_PACKAGE_NAME curlywink-data)
set(CPACK_DEBIAN_DATA_PACKAGE_ARCHITECTURE all)
set(CPACK_COMPONENT_DATA_DESCRIPTION "dress-up game for young children (data)\n${curlywink_about}\n\n"
  "This package holds the game's pictures, sounds and icons.")
string(JOIN "" CPACK_COMPONENT_DATA_DESCRIPTION ${CPACK_COMPONENT_DATA_DESCRIPTION})
include(CPack)
