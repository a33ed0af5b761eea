# SPDX-FileCopyrightText: 2026 Tavenkor
# SPDX-License-Identifier: GPL-3.0-or-later

# A Debian package straight from the build: `cpack -G DEB` in the build folder.
# Its library dependencies are read from the program itself (dpkg-shlibdeps).
set(CPACK_PACKAGE_NAME curlywink)
set(CPACK_PACKAGE_VENDOR Tavenkor)
set(CPACK_PACKAGE_CONTACT Tavenkor)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "dress-up game for young children")
set(CPACK_PACKAGE_DESCRIPTION
  "Curlywink is a dress-up game for young children: tapping picture cards puts hairstyles, \
dresses, hats and jewellery on a doll. It needs no reading, has no advertisements or \
purchases and never connects to a network.")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Native Wayland windows; without it the game runs through XWayland. The
# camera is found through GStreamer's V4L2 source; without it camera mode stays
# off. The face model: without it a photo is never fitted, and the game says so.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland, gstreamer1.0-plugins-good, libdlib-data")
include(CPack)
