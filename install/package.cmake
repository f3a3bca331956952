# The Debian packages, built by CPack from the install rules (make deb: cpack -G DEB in the build
# folder), one for each install component:
#   headwriter (component console): the four console programs, for a server too, without Qt
#     /usr/lib/headwriter/   the programs, their data files and the git hook
#     /usr/bin/, /usr/share/man/man1/   their commands (the wrappers of install_launchers.cmake)
#       and man pages
#     /etc/headwriter/headwriter.ini, a conffile, linked from /usr/lib/headwriter/headwriter.ini
#   headbench (component desktop): the window, which needs the first package
#     /usr/lib/headwriter/headbench, /usr/bin/headbench, its man page, desktop entry and icon
#   and in each /usr/share/doc/PACKAGE/ the copyright file and the changelog.
# The settings are the system's, in /etc, where dpkg keeps root's changes on an upgrade: nobody
# but root may write into /usr/lib, so the file beside the programs, which they read and headbench
# rewrites, is a link to them (deb_stage.cmake moves it there). The dependencies are worked out by
# dpkg-shlibdeps from the programs' libraries.

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME headwriter)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "the Headwriter suite's authors")
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL console)
if(TARGET headbench)
  list(APPEND CPACK_COMPONENTS_ALL desktop)
endif()
set(CPACK_DEBIAN_CONSOLE_PACKAGE_NAME headwriter)
set(CPACK_DEBIAN_DESKTOP_PACKAGE_NAME headbench)
# Each description: the synopsis, then the extended description under it.
set(CPACK_DEBIAN_CONSOLE_DESCRIPTION "meta tags, menus and link lists for static web sites
Tools for a static web site kept as HTML files on the disk:
headwriter works out a description and keywords for each page from its own
text and rewrites the meta tags of its head, for the pages it links to as
well; headreader reports the meta tags and links of the pages, changing
nothing; updater copies a tagged block, such as the site menu, from a model
page into many pages; linkpager writes a file of link lines for the pages of
a folder. They need no desktop; the window headbench is in its own package.")
set(CPACK_DEBIAN_DESKTOP_DESCRIPTION "desktop window for the headwriter tools
headbench is a desktop window that runs headwriter and headreader on a page
of a static web site kept as HTML files, and shows their results; it also
edits lists of page links.")
# The window runs the console programs and reads their data: the same version of them.
set(CPACK_DEBIAN_DESKTOP_PACKAGE_DEPENDS "headwriter (= ${PROJECT_VERSION})")
set(CPACK_DEBIAN_DESKTOP_PACKAGE_SECTION x11)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Headwriter suite <headwriter@headwriter.example.org>")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "http://headwriter.example.org/")
set(CPACK_DEBIAN_PACKAGE_SECTION web)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_CONSOLE_PACKAGE_CONTROL_EXTRA ${CMAKE_CURRENT_SOURCE_DIR}/debian/conffiles)
# The install runs with DESTDIR set to the staging folder and the prefix /usr, so the wrappers,
# the man pages and the desktop entry name /usr.
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_SOURCE_DIR}/deb_stage.cmake)
set(CPACK_HEADWRITER_DOC_DIR ${CMAKE_CURRENT_SOURCE_DIR}/debian)
set(CPACK_HEADWRITER_GZIP ${GZIP})
include(CPack)
