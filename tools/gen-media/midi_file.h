#pragma once
// Writes Standard MIDI Files (format 1) from tick-stamped events.

#include <cstdint>
#include <string>
#include <vector>

namespace kavra::media {

struct MidiEvent {
    std::uint32_t tick = 0;
    std::vector<std::uint8_t> bytes;  // status byte and data, or 0xFF meta type and data
};

struct MidiTrack {
    std::vector<MidiEvent> events;  // any order; sorted stably by tick when written
    std::uint32_t endTick = 0;      // where End of Track is written
};

// Note-offs sort before other events of the same tick, so a repeated pitch is released before it
// is struck again.
std::vector<std::uint8_t> EncodeMidiFile(const std::vector<MidiTrack>& tracks, std::uint16_t ticksPerQuarter);

MidiEvent NoteOn(std::uint32_t tick, int channel, int key, int velocity);
MidiEvent NoteOff(std::uint32_t tick, int channel, int key);
MidiEvent Controller(std::uint32_t tick, int channel, int controller, int value);
MidiEvent ProgramChange(std::uint32_t tick, int channel, int program);
MidiEvent TempoMeta(std::uint32_t tick, int beatsPerMinute);
MidiEvent TimeSignatureMeta(std::uint32_t tick, int numerator, int denominatorPowerOfTwo);
MidiEvent TextMeta(std::uint32_t tick, std::uint8_t type, const std::string& text);

}  // namespace kavra::media
