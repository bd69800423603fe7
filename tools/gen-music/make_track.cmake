# Renders one tune of the mp3 player's playlist: MIDI through fluidsynth with the General MIDI
# soundfont, then levelled and encoded to mp3 by sox.
#
#   cmake -DFLUIDSYNTH=<fluidsynth> -DSOX=<sox> -DSOUNDFONT=<sf2> -DMIDI=<file.mid> -DOUT=<file.mp3>
#         -DWORK=<scratch dir> -P make_track.cmake

cmake_minimum_required(VERSION 3.25)

foreach(var FLUIDSYNTH SOX SOUNDFONT MIDI OUT WORK)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "make_track.cmake: ${var} not set")
  endif()
endforeach()

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
set(wav "${WORK}/track.wav")

# -n and -i: no MIDI input and no shell, so it renders and ends; the default gain is very quiet.
execute_process(COMMAND "${FLUIDSYNTH}" -n -i -q -g 0.8 -r 44100 -F "${wav}" "${SOUNDFONT}" "${MIDI}"
                RESULT_VARIABLE result ERROR_VARIABLE errors OUTPUT_QUIET)
if(NOT result EQUAL 0 OR NOT EXISTS "${wav}")
  message(FATAL_ERROR "fluidsynth failed for ${MIDI}: ${errors}")
endif()

# -R: the same tune always gives the same bytes. Peaks at -1 dBFS, a short fade so the last chord
# does not end in a click, written under a temporary name and renamed.
set(part "${OUT}.part.mp3")
execute_process(COMMAND "${SOX}" -R -V1 "${wav}" -C 160 "${part}" gain -n -1 fade t 0.01 -0 0.4
                RESULT_VARIABLE result ERROR_VARIABLE errors OUTPUT_QUIET)
if(NOT result EQUAL 0)
  file(REMOVE "${part}")
  message(FATAL_ERROR "sox failed for ${MIDI}: ${errors}")
endif()
file(RENAME "${part}" "${OUT}")
file(REMOVE_RECURSE "${WORK}")
