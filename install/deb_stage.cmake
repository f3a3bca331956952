# Runs in CPack (CPACK_PRE_BUILD_SCRIPTS, see package.cmake) once the install has filled the
# staging folder, before the Debian package is made of it:
#   - in the headwriter package, the settings file moves to /etc/headwriter/headwriter.ini, which
#     debian/conffiles makes a conffile, and /usr/lib/headwriter/headwriter.ini becomes a link to it;
#   - /usr/share/doc/PACKAGE/ of each package gets the copyright file and the changelog,
#     compressed.
#
# REQUIRES: CPACK_TEMPORARY_DIRECTORY (the staging folder), CPACK_PACKAGING_INSTALL_PREFIX,
# CPACK_PACKAGE_VERSION, CPACK_DEBIAN_PACKAGE_MAINTAINER, CPACK_HEADWRITER_DOC_DIR (install/debian)
# and CPACK_HEADWRITER_GZIP.

cmake_policy(VERSION 3.25)

# The staging folder holds one folder for each component (console, desktop), each the root of one
# package.
# Puts the copyright file and the changelog, compressed, into /usr/share/doc/PACKAGE of the
# package staged under `root`.
function(stage_docs root package)
  set(doc "${root}${CPACK_PACKAGING_INSTALL_PREFIX}/share/doc/${package}")
  file(MAKE_DIRECTORY "${doc}")
  file(COPY "${CPACK_HEADWRITER_DOC_DIR}/copyright" DESTINATION "${doc}"
       FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
  # The date of the changelog's entry is the build's (SOURCE_DATE_EPOCH, when set, makes it fixed).
  string(TIMESTAMP date "%a, %d %b %Y %H:%M:%S +0000" UTC)
  set(PACKAGE "${package}")
  set(VERSION "${CPACK_PACKAGE_VERSION}")
  set(MAINTAINER "${CPACK_DEBIAN_PACKAGE_MAINTAINER}")
  set(DATE "${date}")
  configure_file("${CPACK_HEADWRITER_DOC_DIR}/changelog.in" "${doc}/changelog" @ONLY
                 FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
  execute_process(COMMAND "${CPACK_HEADWRITER_GZIP}" -9nf "${doc}/changelog" RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "gzip could not compress ${doc}/changelog")
  endif()
endfunction()

set(console "${CPACK_TEMPORARY_DIRECTORY}/console")
set(usr "${console}${CPACK_PACKAGING_INSTALL_PREFIX}")
set(etc "${console}/etc/headwriter")
file(MAKE_DIRECTORY "${etc}")
file(RENAME "${usr}/lib/headwriter/headwriter.ini" "${etc}/headwriter.ini")
file(CREATE_LINK /etc/headwriter/headwriter.ini "${usr}/lib/headwriter/headwriter.ini" SYMBOLIC)
stage_docs("${console}" headwriter)
if(EXISTS "${CPACK_TEMPORARY_DIRECTORY}/desktop")
  stage_docs("${CPACK_TEMPORARY_DIRECTORY}/desktop" headbench)
endif()
