include(GoogleTest)

# Each test case runs in a process of its own, unless the suites do (as scripts/test.sh builds its
# trees): most cases take less time than a process takes to start, a release one a tenth of a
# second, a sanitizer one well over a second (its libraries carry millions of relocations).
option(ORLO_TESTS_PER_SUITE "Run each test suite in one process instead of each test case" OFF)
set(ORLO_SUITE_TESTS_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/OrloSuiteTests.cmake)

# A test program's files are compiled a few at a time in one unit, so that the headers they share
# (the test framework, Qt, the kit) are read once per unit instead of once per file.
option(ORLO_UNITY_TESTS "Compile test programs as unity builds" ON)
set(ORLO_UNITY_TESTS_BATCH 8 CACHE STRING "Test files compiled together in one unit")
# Test files whose own helpers share a name with another file's of the same program (each file
# keeps its helpers in an unnamed namespace): they are compiled on their own.
set(ORLO_UNITY_SEPARATE
  app/tests/AnnotationKindGeometryTest.cpp
  app/tests/BaseTextFieldTest.cpp
  app/tests/BlankDocumentTest.cpp
  app/tests/BookmarkRowViewsTest.cpp
  app/tests/CropControllerTest.cpp
  app/tests/CustomTextFieldsTest.cpp
  app/tests/DesignPropertySelectorTest.cpp
  app/tests/DynamicStampLineTest.cpp
  app/tests/ExtractSheetTest.cpp
  app/tests/ExtractWritersTest.cpp
  app/tests/FeedbackTest.cpp
  app/tests/FillSignMarksPanelTest.cpp
  app/tests/FillSignProfileTest.cpp
  app/tests/FormButtonPanelTest.cpp
  app/tests/FormListPanelTest.cpp
  app/tests/FormMarkPanelsTest.cpp
  app/tests/MergeRunTest.cpp
  app/tests/PageViewSetupTest.cpp
  app/tests/PlacedStampTest.cpp
  app/tests/SearchReplaceWindowTest.cpp
  app/tests/SecondaryToolbarTest.cpp
  app/tests/ShapePanelsTest.cpp
  app/tests/StampObjectsTest.cpp
  app/tests/StampStoreTest.cpp
  app/tests/TextBoxPanelTest.cpp
  app/tests/ToolbarDispatchTest.cpp
  app/tests/ToolbarGateTest.cpp
  components/tests/NavItemsTest.cpp
  components/tests/RowsTest.cpp
  conversion/tests/html/ConverterTest.cpp
  conversion/tests/layout/TextPassesTest.cpp
  conversion/tests/model/PageAnalysisPipelineTest.cpp
  conversion/tests/table/TablePdfTest.cpp
  engine/tests/appearance/BarcodeAppearanceTest.cpp
  engine/tests/appearance/ImageAppearanceTest.cpp
  engine/tests/appearance/MarkXObjectTest.cpp
  engine/tests/appearance/SignatureAppearanceTest.cpp
  engine/tests/appearance/StampAppearanceTest.cpp
  engine/tests/content/ContentEngineTest.cpp
  engine/tests/content/PageOperationsTest.cpp
  engine/tests/content/XObjectTest.cpp
  engine/tests/edit/EditTextStyleTest.cpp
  engine/tests/exchange/FDFExchangeTest.cpp
  engine/tests/exchange/XFDFAnnotationsTest.cpp
  engine/tests/exchange/XFDFCommonTest.cpp
  engine/tests/exchange/XFDFFieldsTest.cpp
  engine/tests/marks/BackgroundTest.cpp
  engine/tests/marks/HeaderFooterTest.cpp
  engine/tests/navigation/RoundTripTest.cpp
  engine/tests/page/AnnotationEntriesTest.cpp
  engine/tests/page/AnnotationKindTest.cpp
  engine/tests/page/ObjectOrderTest.cpp
  engine/tests/page/PageTest.cpp
  engine/tests/page/RecordedDrawingTest.cpp
  engine/tests/page/RenderTest.cpp
  engine/tests/page/SelectionTest.cpp
  engine/tests/page/TextPageTest.cpp
  pagemind/tests/TableBlocksTest.cpp
  pagemind/tests/TableStructureTest.cpp
)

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
    set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${ORLO_UNITY_TESTS_BATCH})
    foreach(src ${T_SOURCES})
      cmake_path(ABSOLUTE_PATH src BASE_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR} NORMALIZE OUTPUT_VARIABLE path)
      cmake_path(RELATIVE_PATH path BASE_DIRECTORY ${CMAKE_SOURCE_DIR})
      if(path IN_LIST ORLO_UNITY_SEPARATE)
        set_source_files_properties(${src} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
      endif()
    endforeach()
  endif()
  target_link_libraries(${name} PRIVATE ${T_LIBS} orlo_testsupport GTest::gtest GTest::gmock)
  if(T_QT OR T_XVFB)
    orlo_precompile_reuse(${name} orlo_qt_test_pch)
  else()
    orlo_precompile_reuse(${name} orlo_test_pch)
  endif()
  orlo_test_code(${name})
  set(env "ORLO_TEST_SOURCE_DIR=${CMAKE_CURRENT_SOURCE_DIR}")
  if(T_XVFB)
    # Real windows on a private X server: the whole program runs as one test in one session.
    add_test(NAME ${name}
      COMMAND ${PROJECT_SOURCE_DIR}/tests/support/with-xvfb.sh 1280x1024x24 $<TARGET_FILE:${name}>)
    list(APPEND env "QT_QPA_PLATFORM=xcb")
    set_tests_properties(${name} PROPERTIES LABELS "${T_LABEL}" ENVIRONMENT "${env}" TIMEOUT 300)
    return()
  endif()
  if(T_QT)
    # No one-time guide lies over the windows of a test unless the test asks for one.
    list(APPEND env "QT_QPA_PLATFORM=offscreen" "ORLO_NO_GUIDES=1")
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
