#pragma once
// The menu song as note data: chords and melody per bar, and the instruments that play them.
// The arrangement (bass line, comping, pad and drums) is derived from the chords.

#include <string>
#include <vector>

namespace kavra::media {

struct Chord {
    std::string symbol;  // as written, e.g. "Gm7"
    int root = 0;        // pitch class, C = 0
    int third = 4;       // semitones above the root
    int fifth = 7;
    std::vector<int> voicing;  // rootless comping voicing, semitones above the root, ascending
};

struct MelodyNote {
    int key = -1;  // MIDI key; -1 is a rest
    double beats = 1.0;
};

struct Bar {
    std::vector<Chord> chords;       // one or two, sharing the bar evenly
    std::vector<MelodyNote> melody;  // fills the bar exactly
};

struct Instrument {
    std::string part;  // "melody", "comp", "bass", "pad" or "drums"
    int channel = 1;   // 1..16
    int program = 1;   // General MIDI number 1..128
    int volume = 100;
    int pan = 64;
    int reverb = 40;
    int chorus = 0;
};

struct Song {
    std::string title;
    int tempo = 84;  // quarter notes per minute
    int beatsPerBar = 4;
    double swing = 0.64;  // where the off-beat eighth falls within the beat
    std::vector<Instrument> instruments;
    std::vector<Bar> bars;
};

bool ParseSong(const std::string& text, Song& song, std::string& error);

// MIDI key of a note name such as "C4" (60), "F#3" or "Bb4"; -1 when it is not a note name.
int NoteKey(const std::string& name);

}  // namespace kavra::media
