# The Windows programs' resources: each program has a version that Windows shows in the file's
# properties and a manifest (add_program calls add_windows_resources). The zip is made by
# cmake/windows_zip.cmake.
enable_language(RC)

set(windows_description_headwriter "Writes the meta tags of web pages and of the pages they link to")
set(windows_description_headreader "Reports the meta tags and links of web pages")
set(windows_description_updater "Copies a tagged block of a model page into other pages")
set(windows_description_linkpager "Writes a file of links to the pages of a folder")

# add_windows_resources(<program>): the version that Windows shows in the file's properties, and
# the manifest (install/windows/program.manifest), linked into the program.
function(add_windows_resources program)
  set(PROGRAM ${program})
  set(DESCRIPTION "${windows_description_${program}}")
  set(VERSION ${PROJECT_VERSION})
  set(VERSION_MAJOR ${PROJECT_VERSION_MAJOR})
  set(VERSION_MINOR ${PROJECT_VERSION_MINOR})
  set(MANIFEST ${PROJECT_SOURCE_DIR}/install/windows/program.manifest)
  set(resources ${CMAKE_BINARY_DIR}/windows/${program}.rc)
  configure_file(${PROJECT_SOURCE_DIR}/install/windows/version.rc.in ${resources} @ONLY)
  target_sources(${program} PRIVATE ${resources})
  set_property(SOURCE ${resources} APPEND PROPERTY OBJECT_DEPENDS ${MANIFEST})
endfunction()
