# Runs at install time, once the programs are in place, with the prefix given then:
#   - PREFIX/bin/<program> for each program: a shell script that starts
#     PREFIX/lib/headwriter/<program> by its full path, so the program finds its data beside it;
#   - PREFIX/share/applications/headbench.desktop, when headbench is installed;
#   - PREFIX/lib/headwriter/headwriter.ini, unless the user already has one there.
# Everything lands under DESTDIR when it is set, but names the final prefix in its content. Each
# file is recorded in the install manifest, so that uninstalling removes it.
#
# REQUIRES: HEADWRITER_PROGRAMS (list of program names), HEADWRITER_PROGRAM_DIR (relative to the
# prefix), HEADWRITER_SETTINGS_FILE and HEADWRITER_DESKTOP_TEMPLATE (absolute paths).

cmake_policy(VERSION 3.25)

get_filename_component(prefix "${CMAKE_INSTALL_PREFIX}" ABSOLUTE)
set(program_dir "${prefix}/${HEADWRITER_PROGRAM_DIR}")

# Writes `content` to `path` (under DESTDIR) with the given permissions and records the path.
function(headwriter_install_text path content)
  set(staged "$ENV{DESTDIR}${path}")
  message(STATUS "Installing: ${staged}")
  get_filename_component(folder "${staged}" DIRECTORY)
  file(MAKE_DIRECTORY "${folder}")
  file(WRITE "${staged}" "${content}")
  file(CHMOD "${staged}" PERMISSIONS ${ARGN})
  set(CMAKE_INSTALL_MANIFEST_FILES ${CMAKE_INSTALL_MANIFEST_FILES} "${path}" PARENT_SCOPE)
endfunction()

# The path as one word for sh: in single quotes, each single quote written as '\''.
function(headwriter_shell_word path out)
  string(REPLACE "'" "'\\''" escaped "${path}")
  set(${out} "'${escaped}'" PARENT_SCOPE)
endfunction()

# The path as the program of a desktop entry's Exec key: plain when it holds only safe
# characters, else in double quotes with \ " ` $ escaped; then the key's own escapes (\ and %).
function(headwriter_exec_word path out)
  if(path MATCHES "^[A-Za-z0-9_./+-]+$")
    set(${out} "${path}" PARENT_SCOPE)
    return()
  endif()
  string(REGEX REPLACE "([\\\\\"`$])" "\\\\\\1" quoted "${path}")
  set(quoted "\"${quoted}\"")
  string(REPLACE "\\" "\\\\" quoted "${quoted}")
  string(REPLACE "%" "%%" quoted "${quoted}")
  set(${out} "${quoted}" PARENT_SCOPE)
endfunction()

foreach(program IN LISTS HEADWRITER_PROGRAMS)
  headwriter_shell_word("${program_dir}/${program}" target)
  headwriter_install_text("${prefix}/bin/${program}"
    "#!/bin/sh\n# Starts ${program} by its full path, so it finds its data files beside it.\nexec ${target} \"$@\"\n"
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
endforeach()

if("headbench" IN_LIST HEADWRITER_PROGRAMS)
  headwriter_exec_word("${prefix}/bin/headbench" exec)
  file(READ "${HEADWRITER_DESKTOP_TEMPLATE}" entry)
  string(REPLACE "@HEADBENCH_EXEC@" "${exec}" entry "${entry}")
  headwriter_install_text("${prefix}/share/applications/headbench.desktop" "${entry}"
    OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
endif()

# headbench rewrites the settings file and the user edits it: a new install keeps it.
set(settings "${program_dir}/headwriter.ini")
if(EXISTS "$ENV{DESTDIR}${settings}")
  message(STATUS "Keeping: $ENV{DESTDIR}${settings}")
  list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${settings}")
else()
  file(INSTALL DESTINATION "${program_dir}" TYPE FILE FILES "${HEADWRITER_SETTINGS_FILE}")
endif()
