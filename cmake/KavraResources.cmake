# Generated pictures and sounds are collected here and compiled into one Qt resource library
# (ui/resources) under their exact resource names.
#
#   kavra_add_generated_resources(TARGET <custom target that makes the files>
#                                 FILES <absolute paths> NAMES <resource names>)
#
# FILES and NAMES are parallel lists; a resource is then read as ":/<name>".
function(kavra_add_generated_resources)
  cmake_parse_arguments(ARG "" "TARGET" "FILES;NAMES" ${ARGN})
  list(LENGTH ARG_FILES file_count)
  list(LENGTH ARG_NAMES name_count)
  if(NOT file_count EQUAL name_count)
    message(FATAL_ERROR "kavra_add_generated_resources: FILES and NAMES differ in length")
  endif()
  set_property(GLOBAL APPEND PROPERTY KAVRA_RESOURCE_FILES ${ARG_FILES})
  set_property(GLOBAL APPEND PROPERTY KAVRA_RESOURCE_NAMES ${ARG_NAMES})
  if(ARG_TARGET)
    set_property(GLOBAL APPEND PROPERTY KAVRA_RESOURCE_TARGETS ${ARG_TARGET})
  endif()
endfunction()
