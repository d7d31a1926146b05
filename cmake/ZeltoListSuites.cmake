# Run after a test program is built: lists its GoogleTest cases and writes CTEST_FILE, which
# registers them with ctest, the cases of a suite run in processes of at most CASES_A_PROCESS
# cases each (split evenly). A test's cost and time limit grow with its cases.
#
# -D TEST_EXECUTABLE, TEST_EXECUTOR (the emulator, may be empty), TEST_WORKING_DIR,
#    TEST_PROPERTIES (ctest properties of every test), CASE_COST, CASE_TIMEOUT,
#    CASES_A_PROCESS, CTEST_FILE, DISCOVERY_TIMEOUT

execute_process(
  COMMAND ${TEST_EXECUTOR} "${TEST_EXECUTABLE}" --gtest_list_tests
  WORKING_DIRECTORY "${TEST_WORKING_DIR}"
  TIMEOUT ${DISCOVERY_TIMEOUT}
  OUTPUT_VARIABLE listing
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "Listing the tests of ${TEST_EXECUTABLE} failed (${result}):\n${listing}")
endif()

# A bracket argument, so that any name or value stands as it is in the written file.
function(quoted out text)
  set(${out} "[==[${text}]==]" PARENT_SCOPE)
endfunction()

set(script "")
function(register name filter cases)
  math(EXPR cost "${cases} * ${CASE_COST}")
  math(EXPR timeout "${cases} * ${CASE_TIMEOUT}")
  if(timeout LESS 300)
    set(timeout 300)
  endif()
  quoted(name_arg "${name}")
  quoted(filter_arg "--gtest_filter=${filter}")
  set(command "")
  foreach(part IN LISTS TEST_EXECUTOR ITEMS "${TEST_EXECUTABLE}")
    quoted(part_arg "${part}")
    string(APPEND command " ${part_arg}")
  endforeach()
  set(properties "")
  foreach(property IN LISTS TEST_PROPERTIES)
    quoted(property_arg "${property}")
    string(APPEND properties " ${property_arg}")
  endforeach()
  quoted(directory_arg "${TEST_WORKING_DIR}")
  string(APPEND script "add_test(${name_arg}${command} ${filter_arg})\n"
    "set_tests_properties(${name_arg} PROPERTIES WORKING_DIRECTORY ${directory_arg}${properties}"
    " COST ${cost} TIMEOUT ${timeout})\n")
  set(script "${script}" PARENT_SCOPE)
endfunction()

# The cases of one suite: one test when they fit in a process, else one test per even share,
# named after the suite and the share ("Suite (2/3)"); a test of one case is named after it.
function(register_suite suite cases)
  list(LENGTH cases count)
  math(EXPR shares "(${count} + ${CASES_A_PROCESS} - 1) / ${CASES_A_PROCESS}")
  set(first 0)
  foreach(share RANGE 1 ${shares})
    math(EXPR last "${count} * ${share} / ${shares} - 1")
    set(filter "")
    foreach(index RANGE ${first} ${last})
      list(GET cases ${index} case)
      list(APPEND filter "${suite}.${case}")
    endforeach()
    math(EXPR size "${last} - ${first} + 1")
    list(JOIN filter ":" filter)
    if(size EQUAL 1)
      set(name "${filter}")
    elseif(shares EQUAL 1)
      set(name "${suite}")
      set(filter "${suite}.*")
    else()
      set(name "${suite} (${share}/${shares})")
    endif()
    register("${name}" "${filter}" ${size})
    math(EXPR first "${last} + 1")
  endforeach()
  set(script "${script}" PARENT_SCOPE)
endfunction()

# The listing names a suite on a line of its own ("Suite." or "Prefix/Suite.  # TypeParam = …"),
# then each of its cases indented ("  Case" or "  Case/0  # GetParam() = …").
string(REPLACE ";" "\\;" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
set(suite "")
set(cases "")
foreach(line IN LISTS lines)
  if(line MATCHES "^  ([^ ]+)")
    list(APPEND cases "${CMAKE_MATCH_1}")
  elseif(line MATCHES "^([^ ]+)\\.( .*)?$")
    if(cases)
      register_suite("${suite}" "${cases}")
    endif()
    set(suite "${CMAKE_MATCH_1}")
    set(cases "")
  endif()
endforeach()
if(cases)
  register_suite("${suite}" "${cases}")
endif()

file(WRITE "${CTEST_FILE}" "${script}")
