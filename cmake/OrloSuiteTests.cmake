# Run after a test program is built (cmake -P): asks it for its tests and writes, for each suite
# that has a test to run, one ctest test that runs the whole suite in one process.
#   -D PROGRAM=... -D OUTPUT=... -D LABEL=... -D ENV=... -D WORKING_DIR=... -D TIMEOUT=...
cmake_minimum_required(VERSION 3.25)
execute_process(COMMAND "${PROGRAM}" --gtest_list_tests
  WORKING_DIRECTORY "${WORKING_DIR}"
  OUTPUT_VARIABLE listing ERROR_VARIABLE errors RESULT_VARIABLE status TIMEOUT 120)
if(NOT status EQUAL 0)
  file(REMOVE "${OUTPUT}")
  message(FATAL_ERROR "${PROGRAM} --gtest_list_tests failed (${status}):\n${listing}${errors}")
endif()

get_filename_component(program_name "${PROGRAM}" NAME)
string(REPLACE ";" "\\;" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
set(suites "")
set(cases 0)
set(suite "")
foreach(line IN LISTS lines)
  # A suite is a name at the start of its line ending in a full stop, its tests the indented names
  # below it; what the libraries print as they load matches neither.
  if(line MATCHES "^([A-Za-z_][A-Za-z0-9_/]*)\\.( +#.*)?$")
    set(suite "${CMAKE_MATCH_1}")
    if(suite MATCHES "(^|/)DISABLED_")
      set(suite "")
    endif()
  elseif(suite AND line MATCHES "^  ([A-Za-z_0-9/]+)( +#.*)?$")
    if(NOT CMAKE_MATCH_1 MATCHES "^DISABLED_")
      if(NOT suite IN_LIST suites)
        list(APPEND suites "${suite}")
      endif()
      math(EXPR cases "${cases} + 1")
    endif()
  endif()
endforeach()

set(content "# ${cases} test cases of ${LABEL} in the suites below\n")
foreach(suite IN LISTS suites)
  set(test "${program_name}:${suite}")
  # Each suite writes its cases' results (run, skipped with the reason, failed) to a file of its
  # own, which scripts/test-counts.py reads after a run.
  string(REPLACE "/" "_" result "${program_name}.${suite}")
  string(APPEND content
    "add_test([==[${test}]==] [==[${PROGRAM}]==] [==[--gtest_filter=${suite}.*]==]"
    " [==[--gtest_output=xml:${WORKING_DIR}/gtest-results/${result}.xml]==])\n"
    "set_tests_properties([==[${test}]==] PROPERTIES LABELS [==[${LABEL}]==] ENVIRONMENT [==[${ENV}]==]"
    " WORKING_DIRECTORY [==[${WORKING_DIR}]==] TIMEOUT ${TIMEOUT})\n")
endforeach()
file(WRITE "${OUTPUT}" "${content}")
