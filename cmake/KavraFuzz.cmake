# libFuzzer targets: clang only, with the parser's sources compiled into the target so that the
# parsing itself is instrumented. Each target gets a short smoke test over its seed corpus; new
# inputs go to a folder in the build tree first, so the seeds in the source tree stay as they are.
# scripts/fuzz.sh finds every kavra_fuzz_<name> and its */fuzz/corpus/<name> for the timed runs.
#
#   kavra_add_fuzz_target(<name> TEST <test name> CORPUS <seed folder> SOURCES ... [LIBS ...]
#                         [INCLUDES ...] [RUNS n] [MAX_LEN n])
function(kavra_add_fuzz_target name)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    return()
  endif()
  cmake_parse_arguments(FUZZ "" "TEST;CORPUS;RUNS;MAX_LEN" "SOURCES;LIBS;INCLUDES" ${ARGN})
  if(NOT FUZZ_RUNS)
    set(FUZZ_RUNS 3000)
  endif()
  if(NOT FUZZ_MAX_LEN)
    set(FUZZ_MAX_LEN 4096)
  endif()
  set(target kavra_fuzz_${name})
  add_executable(${target} ${FUZZ_SOURCES})
  target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR} ${FUZZ_INCLUDES})
  if(FUZZ_LIBS)
    target_link_libraries(${target} PRIVATE ${FUZZ_LIBS})
  endif()
  target_compile_options(${target} PRIVATE -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined)
  target_link_options(${target} PRIVATE -fsanitize=fuzzer,address,undefined)
  set(found_inputs "${CMAKE_CURRENT_BINARY_DIR}/found-${name}")
  file(MAKE_DIRECTORY "${found_inputs}")
  add_test(NAME ${FUZZ_TEST}
           COMMAND ${target} -runs=${FUZZ_RUNS} -max_len=${FUZZ_MAX_LEN} ${found_inputs} ${FUZZ_CORPUS})
endfunction()
