include(GoogleTest)

# Each test case runs in a process of its own, unless the suites do (as scripts/test.sh builds its
# trees): most cases take less time than a process takes to start, a release one a tenth of a
# second, a sanitizer one well over a second (its libraries carry millions of relocations).
option(ORLO_TESTS_PER_SUITE "Run each test suite in one process instead of each test case" OFF)
set(ORLO_SUITE_TESTS_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/OrloSuiteTests.cmake)


# orlo_test_code(TARGET): a test program's code is position-independent as a library's is, as Qt
# asks of those that link it, so that every test program can load its kind's precompiled header
# whatever it links (one built for position-independent executables is not loaded then).
function(orlo_test_code target)
  target_compile_options(${target} PRIVATE -fPIC)
endfunction()

# orlo_add_test(NAME LABEL <module> SOURCES ... LIBS ... [QT] [XVFB])
# Every test carries its module's label so that `ctest -L <module>` runs one module.
function(orlo_add_test name)
  cmake_parse_arguments(T "QT;XVFB" "LABEL" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  if(ORLO_UNITY_TESTS)
    orlo_unity(${name})
  endif()
  target_link_libraries(${name} PRIVATE ${T_LIBS} orlo_testsupport GTest::gtest GTest::gmock)
  # The modules whose test programs all link Qt Widgets (through the kit, the components, the
  # drawing view or the app's layers) load the precompiled header with its headers.
  if((T_QT OR T_XVFB) AND T_LABEL MATCHES "^(app|kit|components|drawview)$")
    orlo_precompile_reuse(${name} orlo_qt_widgets_test_pch)
  elseif(T_QT OR T_XVFB)
    orlo_precompile_reuse(${name} orlo_qt_core_test_pch)
  else()
    orlo_precompile_reuse(${name} orlo_test_pch)
  endif()
  orlo_test_code(${name})
  set(env "ORLO_TEST_SOURCE_DIR=${CMAKE_CURRENT_SOURCE_DIR}")
  if(T_XVFB)
    # Real windows on a private X server: the whole program runs as one test in one session.
    add_test(NAME ${name}
      COMMAND ${PROJECT_SOURCE_DIR}/tests/support/with-xvfb.sh 1280x1024x24 $<TARGET_FILE:${name}>)
    list(APPEND env "QT_QPA_PLATFORM=xcb" "GTEST_OUTPUT=xml:${CMAKE_CURRENT_BINARY_DIR}/gtest-results/${name}.xml")
    set_tests_properties(${name} PROPERTIES LABELS "${T_LABEL}" ENVIRONMENT "${env}" TIMEOUT 300)
    return()
  endif()
  if(T_QT)
    list(APPEND env "QT_QPA_PLATFORM=offscreen")
  endif()
  if(ORLO_TESTS_PER_SUITE)
    orlo_add_suite_tests(${name} "${T_LABEL}" "${env}")
    return()
  endif()
  gtest_discover_tests(${name}
    DISCOVERY_TIMEOUT 60
    PROPERTIES LABELS "${T_LABEL}" ENVIRONMENT "${env}" TIMEOUT 300)
endfunction()

# One test a suite, listed by the program once it is built, as gtest_discover_tests lists cases.
function(orlo_add_suite_tests name label env)
  set(base ${CMAKE_CURRENT_BINARY_DIR}/${name})
  # A change to the lister lists again.
  set_property(TARGET ${name} APPEND PROPERTY LINK_DEPENDS ${ORLO_SUITE_TESTS_SCRIPT})
  add_custom_command(TARGET ${name} POST_BUILD
    BYPRODUCTS ${base}_suites.cmake
    COMMAND ${CMAKE_COMMAND} -D "PROGRAM=$<TARGET_FILE:${name}>" -D "OUTPUT=${base}_suites.cmake"
            -D "LABEL=${label}" -D "ENV=${env}" -D "WORKING_DIR=${CMAKE_CURRENT_BINARY_DIR}" -D TIMEOUT=900
            -P ${ORLO_SUITE_TESTS_SCRIPT}
    VERBATIM)
  file(WRITE ${base}_suites_include.cmake
    "if(EXISTS \"${base}_suites.cmake\")\n  include(\"${base}_suites.cmake\")\n"
    "else()\n  add_test(${name}_NOT_BUILT ${name}_NOT_BUILT)\nendif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${base}_suites_include.cmake)
endfunction()
