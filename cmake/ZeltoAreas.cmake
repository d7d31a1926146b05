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

# zelto_test(NAME SOURCES <files> LIBS <targets> [LEAK_CHECK] [LABELS <labels>]
#            [PROPERTIES <ctest properties>])
# One test executable per area, each GoogleTest case registered with CTest. LEAK_CHECK runs it
# with LeakSanitizer on (for programs that load no OpenGL and no Qt Quick).
function(zelto_test name)
  cmake_parse_arguments(ARG "LEAK_CHECK" "" "SOURCES;LIBS;LABELS;PROPERTIES" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE zelto_testkit ${ARG_LIBS} zelto_warnings)
  set(props TIMEOUT 300)
  if(ARG_LABELS)
    list(APPEND props LABELS "${ARG_LABELS}")
  endif()
  # Tests on the one Xvfb display would see each other's windows: one at a time.
  if("xvfb" IN_LIST ARG_LABELS)
    list(APPEND props RESOURCE_LOCK x11_display)
  endif()
  if(ARG_LEAK_CHECK)
    list(APPEND props ENVIRONMENT "${ZELTO_LEAK_CHECK_ENVIRONMENT}")
  endif()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 DISCOVERY_MODE PRE_TEST PROPERTIES ${props} ${ARG_PROPERTIES})
endfunction()
