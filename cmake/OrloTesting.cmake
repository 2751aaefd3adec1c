include(GoogleTest)

# orlo_add_test(NAME LABEL <module> SOURCES ... LIBS ... [QT] [XVFB])
# Every test carries its module's label so that `ctest -L <module>` runs one module.
function(orlo_add_test name)
  cmake_parse_arguments(T "QT;XVFB" "LABEL" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} orlo_testsupport GTest::gtest GTest::gmock)
  set(env "ORLO_TEST_SOURCE_DIR=${CMAKE_CURRENT_SOURCE_DIR}")
  if(T_XVFB)
    # Real windows on a private X server: the whole program runs as one test in one session.
    add_test(NAME ${name}
      COMMAND xvfb-run -a -s "-screen 0 1280x1024x24" $<TARGET_FILE:${name}>)
    list(APPEND env "QT_QPA_PLATFORM=xcb")
    set_tests_properties(${name} PROPERTIES LABELS "${T_LABEL}" ENVIRONMENT "${env}" TIMEOUT 300)
    return()
  endif()
  if(T_QT)
    list(APPEND env "QT_QPA_PLATFORM=offscreen")
  endif()
  gtest_discover_tests(${name}
    DISCOVERY_TIMEOUT 60
    PROPERTIES LABELS "${T_LABEL}" ENVIRONMENT "${env}" TIMEOUT 300)
endfunction()
