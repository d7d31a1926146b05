# Warnings and sanitizers for every target of ours (not for Qt's generated code in other projects).
add_library(zelto_warnings INTERFACE)
target_compile_options(zelto_warnings INTERFACE -Wall -Wextra -Wpedantic -Wno-missing-field-initializers)
if(ZELTO_WERROR)
  target_compile_options(zelto_warnings INTERFACE -Werror)
endif()
if(ZELTO_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    # Clang 14 cannot emit its function-type check for coroutines ("Cannot represent a
    # difference across sections").
    add_compile_options(-fno-sanitize=function)
  endif()
endif()
if(ZELTO_FUZZ)
  # Coverage for libFuzzer in everything of ours; only the fuzz programs link its main.
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()

# The environment of a test that runs with LeakSanitizer on (LSAN_OPTIONS is read after
# ASAN_OPTIONS, so it turns leak checks on whatever the run says). Only programs that load no
# OpenGL and no Qt Quick take it: Mesa's drivers and the scene graph's render threads keep
# allocations to the end of the process that LeakSanitizer would report. The suppressions name
# third-party libraries only.
set(ZELTO_LEAK_CHECK_ENVIRONMENT
    "LSAN_OPTIONS=detect_leaks=1:suppressions=${PROJECT_SOURCE_DIR}/tests/lsan.supp:print_suppressions=0")
