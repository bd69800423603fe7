# Makes one sound effect from a recipe with sox.
#
#   cmake -DSOX=<sox> -DRECIPE=<file.sound> -DOUT=<file.wav> -DWORK=<scratch dir> -P make_sound.cmake
#
# A recipe holds lines
#   layer <start seconds> <sox effects, the first being synth ...>
#   finish <sox effects applied to the mix>
#   fadeout <seconds>   (a smooth fade to silence at the very end, after the finish effects)
# Layers are rendered as 32-bit float, delayed to their start, mixed, run through the finish
# effects, then levelled: every effect gets the same average loudness unless that would lift its
# peak above the ceiling, so short clicks and long fanfares sit at a similar volume and nothing
# clips. Lines starting with '#' are comments.

cmake_minimum_required(VERSION 3.25)

foreach(var SOX RECIPE OUT WORK)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "make_sound.cmake: ${var} not set")
  endif()
endforeach()

set(rate 44100)
set(target_rms_micro 110000)   # 0.11 of full scale, about -19 dBFS
set(ceiling_micro 800000)      # peaks stay near -2 dBFS
# -R: fixed seeds and no time stamps, so the same recipe always gives the same bytes;
# -D: no dither, so silence stays exact silence.
set(sox_global -R -D -V1)

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
file(STRINGS "${RECIPE}" lines)

function(run_sox)
  execute_process(COMMAND "${SOX}" ${sox_global} ${ARGN}
                  RESULT_VARIABLE result ERROR_VARIABLE errors OUTPUT_QUIET)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "sox failed for ${RECIPE}: ${errors}\n  sox ${ARGN}")
  endif()
endfunction()

set(float_format -b 32 -e floating-point -r ${rate} -c 1)
set(layers "")
set(finish "")
set(fadeout "")
set(index 0)
foreach(line IN LISTS lines)
  string(STRIP "${line}" line)
  if(line STREQUAL "" OR line MATCHES "^#")
    continue()
  endif()
  separate_arguments(words UNIX_COMMAND "${line}")
  list(POP_FRONT words keyword)
  if(keyword STREQUAL "layer")
    list(POP_FRONT words start)
    math(EXPR index "${index} + 1")
    set(layer_file "${WORK}/layer${index}.wav")
    run_sox(-n ${float_format} "${layer_file}" ${words} pad ${start})
    list(APPEND layers "${layer_file}")
  elseif(keyword STREQUAL "finish")
    list(APPEND finish ${words})
  elseif(keyword STREQUAL "fadeout")
    # sox loses track of the length after reverb, so the end is found by reversing.
    set(fadeout reverse fade h ${words} reverse)
  else()
    message(FATAL_ERROR "${RECIPE}: unknown line '${line}'")
  endif()
endforeach()
if(index EQUAL 0)
  message(FATAL_ERROR "${RECIPE}: no layer")
endif()

set(mix "${WORK}/mix.wav")
# The same high-pass as at the end runs on the mix already, so that the levels measured below
# are the levels that come out.
set(finish highpass 30 ${finish})
if(index EQUAL 1)
  run_sox(${layers} ${float_format} "${mix}" ${finish} ${fadeout})
else()
  run_sox(-m ${layers} ${float_format} "${mix}" ${finish} ${fadeout})
endif()

# Reads a decimal like 0.123456 or -1.5 as an integer count of millionths.
function(to_micro text out)
  if(NOT text MATCHES "^(-?)([0-9]+)\\.?([0-9]*)$")
    message(FATAL_ERROR "make_sound.cmake: cannot read number '${text}'")
  endif()
  set(sign "${CMAKE_MATCH_1}")
  set(whole "${CMAKE_MATCH_2}")
  string(SUBSTRING "${CMAKE_MATCH_3}000000" 0 6 fraction)
  string(REGEX MATCH "[1-9][0-9]*$" fraction "${fraction}")  # no leading zeros
  if(fraction STREQUAL "")
    set(fraction 0)
  endif()
  math(EXPR value "${whole} * 1000000 + ${fraction}")
  if(sign STREQUAL "-")
    math(EXPR value "0 - ${value}")
  endif()
  set(${out} ${value} PARENT_SCOPE)
endfunction()

execute_process(COMMAND "${SOX}" "${mix}" -n stat RESULT_VARIABLE result ERROR_VARIABLE stat)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "sox stat failed for ${RECIPE}: ${stat}")
endif()
string(REGEX MATCH "Maximum amplitude: +([-0-9.]+)" _ "${stat}")
to_micro("${CMAKE_MATCH_1}" maximum)
string(REGEX MATCH "Minimum amplitude: +([-0-9.]+)" _ "${stat}")
to_micro("${CMAKE_MATCH_1}" minimum)
string(REGEX MATCH "RMS +amplitude: +([-0-9.]+)" _ "${stat}")
to_micro("${CMAKE_MATCH_1}" rms)
math(EXPR negative_peak "0 - ${minimum}")
set(peak ${maximum})
if(negative_peak GREATER peak)
  set(peak ${negative_peak})
endif()
if(peak LESS_EQUAL 0 OR rms LESS_EQUAL 0)
  message(FATAL_ERROR "${RECIPE}: the mix is silent")
endif()

# Linear factor in thousandths: match the loudness, but never push the peak over the ceiling.
math(EXPR by_loudness "${target_rms_micro} * 1000 / ${rms}")
math(EXPR by_peak "${ceiling_micro} * 1000 / ${peak}")
if(by_peak LESS by_loudness)
  set(factor ${by_peak})
else()
  set(factor ${by_loudness})
endif()
math(EXPR factor_whole "${factor} / 1000")
math(EXPR factor_fraction "${factor} % 1000 + 1000")
string(SUBSTRING "${factor_fraction}" 1 3 factor_fraction)

# Gain first, then the high-pass that removes any DC and rumble.
# Written beside the scratch files and moved into place, so a failed run leaves no half file
# that the build would take as up to date.
run_sox("${mix}" -b 16 -e signed-integer -r ${rate} -c 1 "${WORK}/final.wav"
        vol ${factor_whole}.${factor_fraction} highpass 30)
file(RENAME "${WORK}/final.wav" "${OUT}")
file(REMOVE_RECURSE "${WORK}")
