# add_program_tests(<program> [FIXED_LOG])
#
# The black-box tests of a built program, from the files beside its sources:
# <program>_blackbox_test.cpp (with <program>_blackbox_windows_test.cpp on Windows) and, on
# POSIX, <program>_faults_test.cpp, whose runs go through the failing-I/O library. FIXED_LOG
# marks a program that removes or writes one fixed log file: on Windows that is c:\<program>.log
# for every test, so its black-box tests take turns with every other test that runs such a program
# (the lock fixed_logs: one for both programs' logs, as gtest_discover_tests gives a test no list
# of locks, and some tests run both programs).
function(add_program_tests program)
  cmake_parse_arguments(ARG "FIXED_LOG" "" "" ${ARGN})

  add_executable(${program}_blackbox_test ${program}_blackbox_test.cpp)
  if(WIN32)
    target_sources(${program}_blackbox_test PRIVATE ${program}_blackbox_windows_test.cpp)
  endif()
  target_link_libraries(${program}_blackbox_test PRIVATE testsupport GTest::gtest_main)
  add_dependencies(${program}_blackbox_test ${program})
  set(lock)
  if(WIN32 AND ARG_FIXED_LOG)
    set(lock PROPERTIES RESOURCE_LOCK fixed_logs)
  endif()
  gtest_discover_tests(${program}_blackbox_test TEST_PREFIX "${program}_blackbox." ${lock})

  if(NOT WIN32)
    add_executable(${program}_faults_test ${program}_faults_test.cpp)
    target_link_libraries(${program}_faults_test PRIVATE testsupport failing_io_tests
                          GTest::gtest_main)
    add_dependencies(${program}_faults_test ${program})
    gtest_discover_tests(${program}_faults_test TEST_PREFIX "${program}_faults.")
  endif()
endfunction()
