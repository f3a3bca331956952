# The zip that a Windows user downloads (make windows-zip, which runs cpack -G ZIP in the Windows
# build folder):
#   headwriter-VERSION-windows-x64.zip
#     headwriter-VERSION-windows-x64\   the four programs (stripped), the stop-word files,
#       headwriter.ini, headwriter.txt and README.txt, the text files with CR LF line ends
# The programs and the data files beside them in build-windows/bin (data/CMakeLists.txt gives those
# CR LF line ends), and the README for Windows users.
set(windows_readme ${CMAKE_BINARY_DIR}/windows/README.txt)
add_custom_command(
  OUTPUT ${windows_readme}
  COMMAND ${CMAKE_COMMAND} -P ${PROJECT_SOURCE_DIR}/cmake/crlf.cmake
          ${PROJECT_SOURCE_DIR}/install/windows/README.txt ${windows_readme}
  DEPENDS ${PROJECT_SOURCE_DIR}/install/windows/README.txt
  COMMENT "Writing README.txt for Windows"
  VERBATIM)
add_custom_target(windows_readme ALL DEPENDS ${windows_readme})

install(TARGETS headwriter headreader updater linkpager RUNTIME DESTINATION .)
get_directory_property(data_files DIRECTORY ${PROJECT_SOURCE_DIR}/data
                       DEFINITION HEADWRITER_DATA_FILES)
foreach(name IN LISTS data_files)
  install(FILES ${PROGRAM_OUTPUT_DIRECTORY}/${name} DESTINATION .)
endforeach()
install(FILES ${windows_readme} DESTINATION .)

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME headwriter)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_FILE_NAME headwriter-${PROJECT_VERSION}-windows-x64)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
set(CPACK_STRIP_FILES ON)
include(CPack)
