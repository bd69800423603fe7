#pragma once
// Turns the song's chords and melody into MIDI tracks: a conductor track, then one track per
// instrument. Every track ends on the last bar line, so a player that loops the file goes from
// the last bar straight back into the first without a gap.

#include <vector>

#include "midi_file.h"
#include "song.h"

namespace kavra::media {

inline constexpr int kTicksPerQuarter = 480;

std::vector<MidiTrack> ArrangeSong(const Song& song);

}  // namespace kavra::media
