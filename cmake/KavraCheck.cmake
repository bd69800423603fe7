# The sanitizer build behind `make check`: every target of ours compiled by clang with
# AddressSanitizer and UndefinedBehaviorSanitizer, assertions on, and warnings as errors. Qt and the
# other system libraries are not instrumented; the suppressions in cmake/check/ cover what they do
# behind our back. Included by the top level before any target exists, so every folder picks it up.
if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  message(FATAL_ERROR "KAVRA_CHECK needs clang (configure with -DCMAKE_CXX_COMPILER=clang++)")
endif()

# A build type of its own, without NDEBUG, so that assert() - the bounds checks of OneBased among
# them - fires. Unoptimised and without debug information: on two cores the compile, not the test
# run, is the long part of `make check`, and -O1 made every file about 40 % slower to compile for a
# shorter run of a few tests. The sanitizers name the functions of a report from the symbol table;
# configure with -DCMAKE_CXX_FLAGS_CHECK="-O1 -g" for file and line. (CMake makes these entries,
# empty, before this file runs, so the values below only document the default.)
set(CMAKE_C_FLAGS_CHECK "" CACHE STRING "C flags of the sanitizer build")
set(CMAKE_CXX_FLAGS_CHECK "" CACHE STRING "C++ flags of the sanitizer build")
set(CMAKE_EXE_LINKER_FLAGS_CHECK "" CACHE STRING "Linker flags of the sanitizer build")
if(NOT CMAKE_BUILD_TYPE STREQUAL "Check")
  message(FATAL_ERROR "KAVRA_CHECK needs -DCMAKE_BUILD_TYPE=Check (assertions stay off otherwise)")
endif()

set(kavra_sanitizers -fsanitize=address,undefined -fno-sanitize-recover=undefined)
add_compile_options(${kavra_sanitizers} -fno-omit-frame-pointer)
add_link_options(-fsanitize=address,undefined)
# Only our own code is compiled here (Qt, GoogleTest and Benchmark come prebuilt), so -Werror holds
# our targets alone. The Release build keeps plain warnings: a newer compiler must not break a
# user's build.
add_compile_options(-Werror)

# The runtimes' default options and the leak suppressions go into every program of the build
# (see check/sanitizer_defaults.cpp); kavra_check_link_defaults() at the end of the top level links
# them into each executable once all folders have declared theirs.
set(KAVRA_CHECK_DIR "${CMAKE_CURRENT_LIST_DIR}/check")
add_library(kavra_sanitizer_defaults OBJECT "${KAVRA_CHECK_DIR}/sanitizer_defaults.cpp")
target_compile_definitions(kavra_sanitizer_defaults PRIVATE
                           KAVRA_LSAN_SUPPRESSIONS="${KAVRA_CHECK_DIR}/lsan.supp")

function(kavra_check_link_defaults dir)
  get_property(targets DIRECTORY "${dir}" PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "EXECUTABLE")
      target_link_libraries(${target} PRIVATE kavra_sanitizer_defaults)
    endif()
  endforeach()
  get_property(subdirs DIRECTORY "${dir}" PROPERTY SUBDIRECTORIES)
  foreach(subdir IN LISTS subdirs)
    kavra_check_link_defaults("${subdir}")
  endforeach()
endfunction()
