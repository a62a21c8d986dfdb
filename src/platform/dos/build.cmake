# The DOS build, Quarzel: the shared sources with the DOS platform layer and
# the engine copy. No 16-bit DOS tool chain exists here, so the layer gives
# the sources the DOS behaviour on this host: ANSI console, COMSPEC for every
# outside command, DOS paths and text files.
set(QZL_DOS_PLATFORM
  src/platform/dos/screen.cpp
  src/platform/dos/files.cpp
  src/platform/dos/random.cpp
  src/platform/dos/robots.cpp
  src/platform/dos/run_command.cpp
  src/platform/dos/engine_copy.cpp
)

qzl_core(qzl_core_dos dos ${QZL_DOS_PLATFORM})

add_executable(Quarzel src/main.cpp src/platform/exit_process.cpp)
target_link_libraries(Quarzel PRIVATE qzl_core_dos)
# Built for tests and demonstrations on this host; not installed.

# Unit tests of the DOS build: its own core with the throwing exit.
find_package(GTest QUIET)
if(TARGET GTest::gtest)
  include(GoogleTest)
  # An object library: the throwing exit is linked whole, whatever the order.
  add_library(qzl_test_support_dos OBJECT tests/support/exit_throw.cpp)
  target_link_libraries(qzl_test_support_dos PUBLIC qzl_core_dos)
  file(GLOB QZL_DOS_UNIT_TESTS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/unit_dos/*_test.cpp)
  if(QZL_DOS_UNIT_TESTS)
    add_executable(dos_unit_tests ${QZL_DOS_UNIT_TESTS})
    target_link_libraries(dos_unit_tests PRIVATE qzl_test_support_dos GTest::gtest_main)
    gtest_discover_tests(dos_unit_tests TEST_PREFIX dos. WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
                         DISCOVERY_TIMEOUT 30)
  endif()
endif()
