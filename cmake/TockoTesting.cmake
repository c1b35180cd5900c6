# tocko_add_test(NAME LABEL label SOURCES a.cpp ... [LIBS lib ...] [ENV VAR=value ...] [COMMAND ...])
# One GoogleTest executable, registered as one ctest test with a module label. Widgets run on the
# offscreen platform unless the test says otherwise. COMMAND replaces the plain run (for wrappers
# that start an X server or a keyring first); the executable's path is $<TARGET_FILE:NAME>.
function(tocko_add_test name)
  cmake_parse_arguments(T "" "LABEL;TIMEOUT" "SOURCES;LIBS;ENV;COMMAND" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE GTest::gtest GTest::gtest_main GTest::gmock ${T_LIBS})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/tests)
  if(T_COMMAND)
    add_test(NAME ${name} COMMAND ${T_COMMAND})
  else()
    add_test(NAME ${name} COMMAND ${name})
  endif()
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 300)
  endif()
  set_tests_properties(${name} PROPERTIES
    LABELS "${T_LABEL}"
    TIMEOUT ${T_TIMEOUT}
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;TOCKO_DATA_DIR=${TOCKO_DATA_DIR};${T_ENV}")
endfunction()

# Runs a test program under a cap on its address space: the hostile packs of the pack tables
# would each make a careless reader allocate gigabytes, and under the cap such a fault fails the
# test instead of the machine. Use as COMMAND ${TOCKO_MEMORY_CAP} $<TARGET_FILE:name>.
set(TOCKO_MEMORY_CAP prlimit --as=2147483648 --)
