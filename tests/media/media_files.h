#pragma once
// Small readers for the generated sound and song files, independent of the generators' code.

#include <cstdint>
#include <string>
#include <vector>

namespace kavra::media::test {

std::vector<std::uint8_t> ReadBytes(const std::string& path);

struct WavInfo {
    bool valid = false;
    std::string error;
    int channels = 0;
    int sampleRate = 0;
    int bitsPerSample = 0;
    std::vector<std::int16_t> samples;
    double Seconds() const { return sampleRate ? static_cast<double>(samples.size()) / channels / sampleRate : 0; }
    double Peak() const;  // of full scale
    double Rms() const;
};

WavInfo ParseWav(const std::vector<std::uint8_t>& bytes);

struct MidiNote {
    int channel, key;
    std::uint32_t on, off;
};

struct MidiInfo {
    bool valid = false;
    std::string error;
    int format = -1;
    int division = 0;
    std::vector<std::uint32_t> trackEnds;  // tick of each End of Track
    std::uint32_t microsPerQuarter = 500000;
    int beatsPerBar = 4;
    std::vector<MidiNote> notes;
    int unmatchedNoteOffs = 0;
    int notesStillOn = 0;  // note-ons never released before End of Track
};

MidiInfo ParseMidi(const std::vector<std::uint8_t>& bytes);

}  // namespace kavra::media::test
