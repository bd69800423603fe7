/*
 * Turns tick-stamped events into a format 1 Standard MIDI File. The helpers below build each event
 * as raw bytes, taking channels as 1 to 16 and clamping data bytes to 0..127. EncodeMidiFile
 * writes the MThd header, then for each track sorts a copy of its events and writes every event as
 * a variable-length delta from the previous tick followed by its bytes. Each track closes with End
 * of Track.
 */
#include "midi_file.h"

#include <algorithm>

namespace kavra::media {
namespace {

// Splits the value into 7-bit groups and writes the highest first, setting bit 7 on all but the
// last; 200 becomes 0x81 0x48. Five groups cover any 32-bit value.
void PutVariableLength(std::vector<std::uint8_t>& out, std::uint32_t value) {
    std::uint8_t groups[5];
    int count = 0;
    do {
        groups[count++] = value & 0x7F;
        value >>= 7;
    } while (value != 0);
    while (count > 1) out.push_back(groups[--count] | 0x80);
    out.push_back(groups[0]);
}

// Writes the lowest `bytes` bytes of the value, most significant first; 6 in 4 bytes gives 00 00
// 00 06.
void PutBigEndian(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
    for (int i = bytes - 1; i >= 0; --i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

bool IsNoteOff(const MidiEvent& event) { return !event.bytes.empty() && (event.bytes[0] & 0xF0) == 0x80; }

std::uint8_t Clamp7(int value) { return static_cast<std::uint8_t>(std::clamp(value, 0, 127)); }
// Channel 1..16 becomes 0..15 in the low nibble, so a note-on on channel 10 has status 0x99.
std::uint8_t Status(int kind, int channel) { return static_cast<std::uint8_t>(kind | ((channel - 1) & 0x0F)); }

}  // namespace

std::vector<std::uint8_t> EncodeMidiFile(const std::vector<MidiTrack>& tracks, std::uint16_t ticksPerQuarter) {
    std::vector<std::uint8_t> file = {'M', 'T', 'h', 'd'};
    PutBigEndian(file, 6, 4);
    PutBigEndian(file, 1, 2);
    PutBigEndian(file, static_cast<std::uint32_t>(tracks.size()), 2);
    PutBigEndian(file, ticksPerQuarter, 2);
    for (const MidiTrack& track : tracks) {
        std::vector<MidiEvent> events = track.events;
        // The stable sort keeps the caller's order among events of one tick, except that note-offs
        // move ahead of the rest.
        std::stable_sort(events.begin(), events.end(), [](const MidiEvent& a, const MidiEvent& b) {
            if (a.tick != b.tick) return a.tick < b.tick;
            return IsNoteOff(a) && !IsNoteOff(b);
        });
        std::vector<std::uint8_t> body;
        std::uint32_t now = 0;
        for (const MidiEvent& event : events) {
            // Because the events are sorted, each delta is non-negative.
            PutVariableLength(body, event.tick - now);
            now = event.tick;
            body.insert(body.end(), event.bytes.begin(), event.bytes.end());
        }
        // End of Track waits for endTick but never comes before the last event.
        PutVariableLength(body, std::max(track.endTick, now) - now);
        body.insert(body.end(), {0xFF, 0x2F, 0x00});
        file.insert(file.end(), {'M', 'T', 'r', 'k'});
        PutBigEndian(file, static_cast<std::uint32_t>(body.size()), 4);
        file.insert(file.end(), body.begin(), body.end());
    }
    return file;
}

MidiEvent NoteOn(std::uint32_t tick, int channel, int key, int velocity) {
    // Velocity is kept at 1 or above, because a note-on with velocity 0 means note-off in MIDI.
    return {tick, {Status(0x90, channel), Clamp7(key), static_cast<std::uint8_t>(std::clamp(velocity, 1, 127))}};
}

MidiEvent NoteOff(std::uint32_t tick, int channel, int key) { return {tick, {Status(0x80, channel), Clamp7(key), 64}}; }

MidiEvent Controller(std::uint32_t tick, int channel, int controller, int value) {
    return {tick, {Status(0xB0, channel), Clamp7(controller), Clamp7(value)}};
}

MidiEvent ProgramChange(std::uint32_t tick, int channel, int program) {
    return {tick, {Status(0xC0, channel), Clamp7(program)}};
}

MidiEvent TempoMeta(std::uint32_t tick, int beatsPerMinute) {
    // At 120 beats per minute this gives 500000 microseconds per quarter, written as the three
    // bytes 07 A1 20.
    const std::uint32_t microsPerQuarter = 60'000'000u / static_cast<std::uint32_t>(beatsPerMinute);
    return {tick,
            {0xFF, 0x51, 0x03, static_cast<std::uint8_t>(microsPerQuarter >> 16),
             static_cast<std::uint8_t>(microsPerQuarter >> 8), static_cast<std::uint8_t>(microsPerQuarter)}};
}

MidiEvent TimeSignatureMeta(std::uint32_t tick, int numerator, int denominatorPowerOfTwo) {
    // The last two bytes are 24 MIDI clocks per metronome click and 8 thirty-second notes per
    // quarter. For example, 3/4 time is numerator 3 with denominatorPowerOfTwo 2.
    return {tick, {0xFF, 0x58, 0x04, Clamp7(numerator), Clamp7(denominatorPowerOfTwo), 24, 8}};
}

MidiEvent TextMeta(std::uint32_t tick, std::uint8_t type, const std::string& text) {
    MidiEvent event{tick, {0xFF, type}};
    // The text length goes in as a variable-length number before the text bytes.
    PutVariableLength(event.bytes, static_cast<std::uint32_t>(text.size()));
    event.bytes.insert(event.bytes.end(), text.begin(), text.end());
    return event;
}

}  // namespace kavra::media
