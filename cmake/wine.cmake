# Runs the cross-built Windows programs and their tests through Wine, in a Wine prefix of the
# build folder: c:\ of the programs is <build>/wineprefix/drive_c, so every build starts clean
# and no run touches the user's own ~/.wine.
#
# The prefix is made once, by the build (target wine_prefix), before any test starts: tests that
# run in parallel would otherwise race on Wine's first-run set-up. Tests are listed when CTest
# starts rather than after each link, so the build itself runs no Windows program.
if(NOT CMAKE_CROSSCOMPILING_EMULATOR)
  message(FATAL_ERROR "Wine (package wine64) was not found: the Windows tests cannot run")
endif()
set(WINE_PREFIX ${CMAKE_BINARY_DIR}/wineprefix)
find_program(WINESERVER NAMES wineserver64 wineserver PATHS /usr/lib/wine REQUIRED)
set(wine_environment WINEPREFIX=${WINE_PREFIX} WINEDEBUG=-all WINEDLLOVERRIDES=mscoree,mshtml=)
set(wine ${CMAKE_CROSSCOMPILING_EMULATOR})
set(CMAKE_CROSSCOMPILING_EMULATOR env ${wine_environment} sh ${CMAKE_CURRENT_LIST_DIR}/wine-run.sh
    ${wine} ${WINESERVER})

add_custom_command(
  OUTPUT ${WINE_PREFIX}/system.reg
  COMMAND env ${wine_environment} ${wine} wineboot -i
  COMMAND env ${wine_environment} ${WINESERVER} -w
  COMMENT "Setting up the Wine prefix"
  VERBATIM)
add_custom_target(wine_prefix ALL DEPENDS ${WINE_PREFIX}/system.reg)

set(CMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE PRE_TEST)

# The Linux programs that tests compare the Windows programs with: those of make build.
set(LINUX_PROGRAMS_DIR ${PROJECT_SOURCE_DIR}/build/bin
    CACHE PATH "The Linux programs that the Windows programs are compared with")
