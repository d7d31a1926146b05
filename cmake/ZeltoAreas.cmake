# The app logic is made of area libraries (static, position independent) that the shared
# library data/app.so links whole. Tests link the areas they exercise.

# The C++ files (sources and headers, so that moc sees every Q_OBJECT class) below one folder.
function(zelto_folder_sources out folder)
  file(GLOB_RECURSE found CONFIGURE_DEPENDS "${folder}/*.cpp" "${folder}/*.h")
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# zelto_area(NAME DEPS <targets>): the library zelto_<NAME> of every C++ file below app/<NAME>/.
function(zelto_area name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  zelto_folder_sources(sources "${CMAKE_CURRENT_SOURCE_DIR}/${name}")
  add_library(zelto_${name} STATIC ${sources})
  target_include_directories(zelto_${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR} ${PROJECT_SOURCE_DIR})
  target_link_libraries(zelto_${name} PUBLIC ${ARG_DEPS} PRIVATE zelto_warnings)
endfunction()

# zelto_qml_module(TARGET URI <uri> [QML_FILES <files>] [RESOURCES <files>] [DEPENDENCIES <uris>]):
# the QML module URI of TARGET's C++ types (QML_ELEMENT) and QML files, in the resources under
# /qt/qml; DEPENDENCIES are the modules whose C++ types its own ones use. Its static plug-in, the
# target TARGETplugin, is linked by the program that loads the module and named there with
# Q_IMPORT_QML_PLUGIN.
function(zelto_qml_module target)
  cmake_parse_arguments(ARG "" "URI" "QML_FILES;RESOURCES;DEPENDENCIES" ${ARGN})
  string(REPLACE "." "/" module_folder "${ARG_URI}")
  qt_add_qml_module(${target} URI ${ARG_URI} VERSION 1.0 RESOURCE_PREFIX /qt/qml
    OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/${module_folder} DEPENDENCIES QtQuick ${ARG_DEPENDENCIES}
    QML_FILES ${ARG_QML_FILES} RESOURCES ${ARG_RESOURCES})
  if(ZELTO_QML_BYTECODE_ONLY)
    set_target_properties(${target} PROPERTIES QT_QMLCACHEGEN_ARGUMENTS --only-bytecode)
  endif()
  # The generated type registration includes each type's header by its bare name.
  get_target_property(sources ${target} SOURCES)
  set(header_dirs "")
  foreach(source IN LISTS sources)
    if(source MATCHES "\\.h$")
      get_filename_component(dir ${source} DIRECTORY)
      list(APPEND header_dirs ${dir})
    endif()
  endforeach()
  list(REMOVE_DUPLICATES header_dirs)
  target_include_directories(${target} PRIVATE ${header_dirs})
endfunction()

# Fails the configuration when a source file below FOLDER is in none of TARGETS, so that a
# file in a new folder is not silently left out of every build.
function(zelto_check_sources_built folder)
  file(GLOB_RECURSE all RELATIVE "${folder}" CONFIGURE_DEPENDS
    "${folder}/*.cpp" "${folder}/*.h" "${folder}/*.qml")
  set(built "")
  foreach(target IN LISTS ARGN)
    get_target_property(sources ${target} SOURCES)
    foreach(source IN LISTS sources)
      cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY "${folder}" NORMALIZE OUTPUT_VARIABLE absolute)
      cmake_path(RELATIVE_PATH absolute BASE_DIRECTORY "${folder}" OUTPUT_VARIABLE relative)
      list(APPEND built "${relative}")
    endforeach()
  endforeach()
  set(missing "")
  foreach(file IN LISTS all)
    if(NOT file IN_LIST built)
      list(APPEND missing "${file}")
    endif()
  endforeach()
  if(missing)
    list(JOIN missing "\n  " missing_text)
    message(FATAL_ERROR "Files under ${folder} that no target builds:\n  ${missing_text}")
  endif()
endfunction()

# Runs a command on an X display of its own (a fresh Xvfb).
set(ZELTO_OWN_DISPLAY ${PROJECT_SOURCE_DIR}/tests/common/display/on_own_display.sh)

# Registers the GoogleTest program TARGET's tests with ctest once it is built (beside the other
# build steps: listed when the tests start, the programs of a fresh build would list themselves
# one after another before the first test runs). The cases of a suite run together, at most
# CASES_A_PROCESS to a process: the start of a sanitised program, its own X display and the
# first frames of a window cost more than most cases, while a suite of many long cases in one
# process would be the last test of a run. CASE_COST and CASE_TIMEOUT are those of one case.
set(ZELTO_LIST_SUITES ${CMAKE_CURRENT_LIST_DIR}/ZeltoListSuites.cmake)
function(zelto_register_tests target)
  cmake_parse_arguments(ARG "" "CASES_A_PROCESS;CASE_COST;CASE_TIMEOUT" "PROPERTIES" ${ARGN})
  set(tests_file "${CMAKE_CURRENT_BINARY_DIR}/${target}_tests.cmake")
  set(include_file "${CMAKE_CURRENT_BINARY_DIR}/${target}_include.cmake")
  get_property(emulator TARGET ${target} PROPERTY CROSSCOMPILING_EMULATOR)
  add_custom_command(TARGET ${target} POST_BUILD
    BYPRODUCTS "${tests_file}"
    COMMAND "${CMAKE_COMMAND}"
      -D "TEST_EXECUTABLE=$<TARGET_FILE:${target}>"
      -D "TEST_EXECUTOR=${emulator}"
      -D "TEST_WORKING_DIR=${CMAKE_CURRENT_BINARY_DIR}"
      -D "TEST_PROPERTIES=${ARG_PROPERTIES}"
      -D "CASE_COST=${ARG_CASE_COST}"
      -D "CASE_TIMEOUT=${ARG_CASE_TIMEOUT}"
      -D "CASES_A_PROCESS=${ARG_CASES_A_PROCESS}"
      -D "CTEST_FILE=${tests_file}"
      -D "DISCOVERY_TIMEOUT=60"
      -P "${ZELTO_LIST_SUITES}"
    VERBATIM)
  file(WRITE "${include_file}"
    "if(EXISTS \"${tests_file}\")\n"
    "  include(\"${tests_file}\")\n"
    "else()\n"
    "  add_test(${target}_NOT_BUILT ${target}_NOT_BUILT)\n"
    "endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${include_file}")
endfunction()

# zelto_test(NAME SOURCES <files> LIBS <targets> [LEAK_CHECK] [STARTS_PROGRAMS] [LABELS <labels>]
#            [PROPERTIES <ctest properties>])
# One test executable per area, each GoogleTest suite registered with CTest. LEAK_CHECK runs it
# with LeakSanitizer on (for programs that load no OpenGL and no Qt Quick). STARTS_PROGRAMS: its
# cases start the player program and the demo service.
function(zelto_test name)
  cmake_parse_arguments(ARG "LEAK_CHECK;STARTS_PROGRAMS" "" "SOURCES;LIBS;LABELS;PROPERTIES" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE zelto_testkit ${ARG_LIBS} zelto_warnings)
  # Linked at a fixed address, the loader does not relocate the two million pointers of a
  # sanitised test program at each start.
  target_link_options(${name} PRIVATE -no-pie)
  # Under ctest with the processor list of scripts/test, each test keeps to a processor of its
  # own (tests/common/processor_share.h); without that list ctest ignores the request. A test that
  # starts the player program and the demo service keeps two: on one, the programs it drives
  # would share it with the test.
  # The costs order the tests of a run that has no costs of a previous one: the long ones start
  # first, so that none is left to the end. A case that draws screens with the software
  # renderer takes about four times as long as a plain one, one on an X display eight times,
  # one that starts the programs as long as ten of those; these run one to a process.
  set(props "")
  set(cases_a_process 8)
  set(case_cost 1)
  if("QT_QUICK_BACKEND=software" IN_LIST ARG_PROPERTIES)
    set(case_cost 4)
  endif()
  if("xvfb" IN_LIST ARG_LABELS)
    set(case_cost 8)
  endif()
  if(ARG_STARTS_PROGRAMS)
    set(cases_a_process 1)
    set(case_cost 80)
    list(APPEND props RESOURCE_GROUPS 2,cpus:1)
  else()
    list(APPEND props RESOURCE_GROUPS cpus:1)
  endif()
  if(ARG_LABELS)
    list(APPEND props LABELS "${ARG_LABELS}")
  endif()
  # Each video or window test runs on an X display of its own, so they run side by side. They
  # open on the X display also when started by hand.
  if("xvfb" IN_LIST ARG_LABELS)
    set_target_properties(${name} PROPERTIES CROSSCOMPILING_EMULATOR ${ZELTO_OWN_DISPLAY})
    target_sources(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests/common/display/x_display_platform.cpp)
  endif()
  if(ARG_LEAK_CHECK)
    list(APPEND props ENVIRONMENT "${ZELTO_LEAK_CHECK_ENVIRONMENT}")
  endif()
  # On a machine without sound every player of the program tries each audio output down to
  # SDL's, whose start from two players at once crashes the process inside libmpv. ALSA's
  # default device is a null one here, found before that.
  list(APPEND props ENVIRONMENT_MODIFICATION
    "ALSA_CONFIG_PATH=set:${PROJECT_SOURCE_DIR}/tests/common/audio/null_default.conf")
  zelto_register_tests(${name} CASES_A_PROCESS ${cases_a_process} CASE_COST ${case_cost} CASE_TIMEOUT 60
    PROPERTIES ${props} ${ARG_PROPERTIES})
endfunction()
