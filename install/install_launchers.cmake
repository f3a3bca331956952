# Runs at install time, once the programs are in place, with the prefix given then:
#   - PREFIX/bin/<program> for each program: a shell script that starts
#     PREFIX/lib/headwriter/<program> by its full path, so the program finds its data beside it;
#   - PREFIX/share/man/man1/<program>.1.gz for each program: its man page, compressed, with the
#     folder that it names (@PREFIX@ in the page) set to the real prefix;
#   - PREFIX/share/applications/headbench.desktop, when headbench is installed;
#   - PREFIX/lib/headwriter/headwriter.ini, unless the user already has one there (when
#     HEADWRITER_SETTINGS_FILE is not empty).
# Everything lands under DESTDIR when it is set, but names the final prefix in its content. Each
# file is recorded in the install manifest, so that uninstalling removes it.
#
# REQUIRES: HEADWRITER_PROGRAMS (list of program names), HEADWRITER_PROGRAM_DIR (relative to the
# prefix), HEADWRITER_SETTINGS_FILE, HEADWRITER_MAN_DIR, HEADWRITER_DESKTOP_TEMPLATE and
# HEADWRITER_GZIP (absolute paths).

cmake_policy(VERSION 3.25)

get_filename_component(prefix "${CMAKE_INSTALL_PREFIX}" ABSOLUTE)
set(program_dir "${prefix}/${HEADWRITER_PROGRAM_DIR}")

# Writes `content` to `path` (under DESTDIR) with the given permissions and records the path. A
# path ending in .gz gets the content compressed, as gzip -9n does it for Debian's man pages.
function(headwriter_install_text path content)
  set(staged "$ENV{DESTDIR}${path}")
  message(STATUS "Installing: ${staged}")
  get_filename_component(folder "${staged}" DIRECTORY)
  file(MAKE_DIRECTORY "${folder}")
  string(REGEX REPLACE "\\.gz$" "" plain "${staged}")
  file(WRITE "${plain}" "${content}")
  file(CHMOD "${plain}" PERMISSIONS ${ARGN})
  if(NOT plain STREQUAL staged)
    execute_process(COMMAND "${HEADWRITER_GZIP}" -9nf "${plain}" RESULT_VARIABLE failed)
    if(failed)
      message(FATAL_ERROR "gzip could not compress ${plain}")
    endif()
  endif()
  set(CMAKE_INSTALL_MANIFEST_FILES ${CMAKE_INSTALL_MANIFEST_FILES} "${path}" PARENT_SCOPE)
endfunction()

# The path as one word for sh: in single quotes, each single quote written as '\''.
function(headwriter_shell_word path out)
  string(REPLACE "'" "'\\''" escaped "${path}")
  set(${out} "'${escaped}'" PARENT_SCOPE)
endfunction()

# The path as text of a man page: its backslashes, hyphens and double quotes escaped, so that it
# reads as written, also inside a quoted macro argument.
function(headwriter_roff_text path out)
  string(REPLACE "\\" "\\e" text "${path}")
  string(REPLACE "-" "\\-" text "${text}")
  string(REPLACE "\"" "\\(dq" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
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

headwriter_roff_text("${prefix}" man_prefix)
foreach(program IN LISTS HEADWRITER_PROGRAMS)
  file(READ "${HEADWRITER_MAN_DIR}/${program}.1" page)
  string(REPLACE "@PREFIX@" "${man_prefix}" page "${page}")
  headwriter_install_text("${prefix}/share/man/man1/${program}.1.gz" "${page}"
    OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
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
if(NOT HEADWRITER_SETTINGS_FILE)
  # The install of a component that has no settings file.
elseif(EXISTS "$ENV{DESTDIR}${settings}")
  message(STATUS "Keeping: $ENV{DESTDIR}${settings}")
  list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${settings}")
else()
  file(INSTALL DESTINATION "${program_dir}" TYPE FILE FILES "${HEADWRITER_SETTINGS_FILE}")
endif()
