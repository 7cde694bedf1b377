# Shared build settings of the project's own targets.
function(lorimund_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
  if(LORIMUND_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# lorimund_add_test(NAME name SOURCES ... LIBS ...)
# Builds one GoogleTest executable and registers its cases with CTest. Every test runs
# on the offscreen platform, so tests that need a QGuiApplication or widgets need no
# display.
function(lorimund_add_test)
  cmake_parse_arguments(T "" "NAME" "SOURCES;LIBS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  lorimund_warnings(${T_NAME})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} lorimund_test_support GTest::gtest GTest::gmock GTest::gtest_main)
  target_include_directories(${T_NAME} PRIVATE ${PROJECT_SOURCE_DIR}/src)
  gtest_discover_tests(${T_NAME}
    DISCOVERY_TIMEOUT 60
    DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LORIMUND_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
endfunction()
