/*
 * Reads the song's line-based text into a Song. Each line starts with a keyword: title, tempo,
 * swing, instrument or bar. Text after a free-standing # is a comment, and the first problem stops
 * parsing with its line number in the error. Chord symbols split into a root pitch class and a
 * quality looked up in a voicing table, and melody notes into a MIDI key and a length in beats.
 * Each bar must hold one or two chords and a melody lasting exactly song.beatsPerBar.
 */
#include "song.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>

namespace kavra::media {
namespace {

// Reads a letter and an optional # or b and returns the pitch class 0..11, setting length to the
// characters used. "Bb" gives 10 and "Cb" wraps to 11. Text not starting with an upper-case A to G
// gives -1 with length 0.
int PitchClass(const std::string& text, std::size_t& length) {
    static const std::map<char, int> naturals = {{'C', 0}, {'D', 2}, {'E', 4}, {'F', 5}, {'G', 7}, {'A', 9}, {'B', 11}};
    length = 0;
    if (text.empty() || !naturals.count(text[0])) return -1;
    int pc = naturals.at(text[0]);
    length = 1;
    if (text.size() > 1 && (text[1] == '#' || text[1] == 'b')) {
        pc += text[1] == '#' ? 1 : -1;
        length = 2;
    }
    return (pc + 12) % 12;
}

// third and fifth are semitones above the root. voicing lists the semitones above the root of the
// notes played, where 14 is the ninth.
struct Quality {
    int third, fifth;
    std::vector<int> voicing;
};

// Rootless voicings as a pianist would comp them: guide tones plus colour notes.
const std::map<std::string, Quality>& Qualities() {
    static const std::map<std::string, Quality> table = {
        {"maj7", {4, 7, {4, 7, 11, 14}}}, {"6", {4, 7, {4, 7, 9, 14}}},  {"m7", {3, 7, {3, 7, 10, 14}}},
        {"m6", {3, 7, {3, 7, 9, 14}}},    {"7", {4, 7, {4, 9, 10, 14}}}, {"m7b5", {3, 6, {3, 6, 10, 12}}},
        {"dim7", {3, 6, {3, 6, 9, 12}}},
    };
    return table;
}

// Everything after the root must be a table key, so "Dm7" parses but "D" and "Dm" do not.
bool ParseChord(const std::string& symbol, Chord& chord) {
    std::size_t length = 0;
    const int root = PitchClass(symbol, length);
    if (root < 0) return false;
    const auto found = Qualities().find(symbol.substr(length));
    if (found == Qualities().end()) return false;
    chord = {symbol, root, found->second.third, found->second.fifth, found->second.voicing};
    return true;
}

bool ParseNumber(const std::string& text, double& value) {
    std::istringstream in(text);
    in >> value;
    // Succeeds only when the whole text is one positive number: "1.5" passes, while "1.5x", "0"
    // and an empty text fail.
    return in && in.eof() && value > 0;
}

bool ParseInt(const std::string& text, int& value) {
    std::istringstream in(text);
    in >> value;
    return in && in.eof();
}

}  // namespace

int NoteKey(const std::string& name) {
    std::size_t length = 0;
    const int pc = PitchClass(name, length);
    int octave = 0;
    // A name needs an octave number after the pitch, so "A" alone gives -1.
    if (pc < 0 || length >= name.size() || !ParseInt(name.substr(length), octave)) return -1;
    // The octave number belongs to the letter, so "Cb4" is B3 and "B#3" is C4.
    const int shift = length == 2 ? (name[1] == '#' ? 1 : -1) : 0;
    const int letter = (pc - shift + 12) % 12;
    // Worked examples: "A4" gives 5 * 12 + 9 = 69, and "Cb4" gives letter C and 5 * 12 + 0 - 1 =
    // 59.
    const int key = (octave + 1) * 12 + letter + shift;
    return key >= 0 && key <= 127 ? key : -1;
}

bool ParseSong(const std::string& text, Song& song, std::string& error) {
    // The song is reset first, so values such as beatsPerBar come from Song's defaults and nothing
    // from an earlier call survives.
    song = Song{};
    std::istringstream in(text);
    std::string line;
    int lineNumber = 0;
    auto fail = [&](const std::string& message) {
        error = "line " + std::to_string(lineNumber) + ": " + message;
        return false;
    };
    while (std::getline(in, line)) {
        ++lineNumber;
        // A # starts a comment only at the start of a line or after a space, so sharps such as
        // F#m7 or C#5:1 are kept.
        if (const auto hash = line.find('#'); hash != std::string::npos && (hash == 0 || line[hash - 1] == ' ')) {
            line.erase(hash);
        }
        std::istringstream words(line);
        std::string keyword;
        if (!(words >> keyword)) continue;
        if (keyword == "title") {
            // The title keeps the rest of the line, inner spaces included, with leading blanks
            // dropped.
            std::getline(words >> std::ws, song.title);
        } else if (keyword == "tempo") {
            if (!(words >> song.tempo) || song.tempo < 30 || song.tempo > 240) return fail("tempo must be 30..240");
        } else if (keyword == "swing") {
            if (!(words >> song.swing) || song.swing < 0.5 || song.swing >= 0.8) return fail("swing must be 0.5..0.8");
        } else if (keyword == "instrument") {
            Instrument instrument;
            words >> instrument.part;
            std::string key, value;
            // Settings come as name and value pairs after the part name, in any order; a later
            // value for the same name overrides an earlier one.
            while (words >> key >> value) {
                int number = 0;
                if (!ParseInt(value, number)) return fail("not a number: " + value);
                if (key == "channel") instrument.channel = number;
                else if (key == "program") instrument.program = number;
                else if (key == "volume") instrument.volume = number;
                else if (key == "pan") instrument.pan = number;
                else if (key == "reverb") instrument.reverb = number;
                else if (key == "chorus") instrument.chorus = number;
                else return fail("unknown instrument setting " + key);
            }
            if (instrument.channel < 1 || instrument.channel > 16) return fail("channel must be 1..16");
            if (instrument.program < 1 || instrument.program > 128) return fail("program must be 1..128");
            static const std::vector<std::string> parts = {"melody", "comp", "bass", "pad", "drums"};
            if (std::find(parts.begin(), parts.end(), instrument.part) == parts.end()) {
                return fail("unknown part " + instrument.part);
            }
            // Channel 10 is tied to the drums both ways, so drums on another channel and another
            // part on channel 10 both fail.
            if ((instrument.part == "drums") != (instrument.channel == 10)) {
                return fail("the drums, and only they, play on channel 10");
            }
            song.instruments.push_back(instrument);
        } else if (keyword == "bar") {
            Bar bar;
            std::string word;
            bool inMelody = false;
            double beats = 0;
            // Words before "|" are chords and words after it are melody notes; in a bar without
            // "|", every word is read as a chord.
            while (words >> word) {
                if (word == "|") {
                    inMelody = true;
                    continue;
                }
                if (!inMelody) {
                    Chord chord;
                    if (!ParseChord(word, chord)) return fail("unknown chord " + word);
                    bar.chords.push_back(chord);
                    continue;
                }
                const auto colon = word.find(':');
                MelodyNote note;
                if (colon == std::string::npos || !ParseNumber(word.substr(colon + 1), note.beats)) {
                    return fail("melody notes are written like A4:1.5 or r:1, not " + word);
                }
                const std::string name = word.substr(0, colon);
                // A rest "r" leaves the note's key at its default, while any other name must be a
                // valid note.
                if (name != "r" && (note.key = NoteKey(name)) < 0) return fail("unknown note " + name);
                beats += note.beats;
                bar.melody.push_back(note);
            }
            if (bar.chords.empty() || bar.chords.size() > 2) return fail("a bar holds one or two chords");
            // The sum of floating-point lengths is compared with a 1e-9 tolerance rather than
            // exactly. The bar number in the message counts the bars already accepted, plus one.
            if (std::abs(beats - song.beatsPerBar) > 1e-9) {
                return fail("the melody of bar " + std::to_string(song.bars.size() + 1) + " lasts " +
                            std::to_string(beats) + " beats");
            }
            song.bars.push_back(bar);
        } else {
            return fail("unknown keyword " + keyword);
        }
    }
    // Text holding only comments or settings is rejected.
    if (song.bars.empty()) return fail("the song has no bars");
    return true;
}

}  // namespace kavra::media
