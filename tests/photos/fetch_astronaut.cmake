# SPDX-FileCopyrightText: 2026 Tavenkor
# SPDX-License-Identifier: GPL-3.0-or-later
# The face detector's test photograph: the public-domain astronaut portrait
# that Debian's python3-skimage carries as sample data. Fetched from the
# package archive with apt-get and unpacked alone into the build folder.
#   cmake -DOUTPUT=<folder>/astronaut.png -P fetch_astronaut.cmake
# A failed fetch leaves <OUTPUT>.error saying why; the test reports it. The
# build itself goes on, so the rest of the suite still runs.
set(package python3-skimage)
set(member ./usr/lib/python3/dist-packages/skimage/data/astronaut.png)
# The picture the test's pupil positions were read from.
set(expected_sha256 88431cd9653ccd539741b555fb0a46b61558b301d4110412b5bc28b5e3ea6cb5)

if(EXISTS "${OUTPUT}")
  file(SHA256 "${OUTPUT}" have)
  if(have STREQUAL expected_sha256)
    return()
  endif()
  file(REMOVE "${OUTPUT}")
endif()

get_filename_component(folder "${OUTPUT}" DIRECTORY)
set(work "${folder}/${package}-download")
set(error_file "${OUTPUT}.error")

function(fail why)
  file(WRITE "${error_file}" "${why}\n")
  file(REMOVE_RECURSE "${work}")
  message(WARNING "The face detector's test photograph is missing: ${why}")
endfunction()

file(REMOVE_RECURSE "${work}")
file(MAKE_DIRECTORY "${work}")
execute_process(COMMAND apt-get download ${package}
  WORKING_DIRECTORY "${work}" RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
file(GLOB debs "${work}/${package}_*.deb")
if(NOT status EQUAL 0 OR NOT debs)
  string(STRIP "${err}" err)
  fail("`apt-get download ${package}` failed (${status}): ${err}")
  return()
endif()
list(GET debs 0 deb)
execute_process(COMMAND dpkg-deb --fsys-tarfile "${deb}"
  COMMAND tar -x -O "${member}"
  OUTPUT_FILE "${OUTPUT}.part" RESULT_VARIABLE status ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  file(REMOVE "${OUTPUT}.part")
  string(STRIP "${err}" err)
  fail("unpacking ${member} from ${deb} failed (${status}): ${err}")
  return()
endif()
file(SHA256 "${OUTPUT}.part" have)
if(NOT have STREQUAL expected_sha256)
  file(REMOVE "${OUTPUT}.part")
  fail("${member} in ${deb} is not the expected picture (sha256 ${have})")
  return()
endif()
file(RENAME "${OUTPUT}.part" "${OUTPUT}")
file(REMOVE "${error_file}")
file(REMOVE_RECURSE "${work}")
