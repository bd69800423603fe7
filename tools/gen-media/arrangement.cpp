/*
 * Builds a MIDI arrangement from a Song: a conductor track with title, tempo and time signature,
 * then one track per instrument. Each instrument's notes come from the generator its part name
 * selects; an unknown part gets a track with only its setup events. Positions are worked out in
 * straight beats and turned into ticks by Ticks, which swings the second half of each beat. Bass
 * and pad walk chord spans, comping and drums walk bars, and the melody walks its notes.
 */
#include "arrangement.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numeric>

namespace kavra::media {
namespace {

constexpr int kDrumChannel = 10;
constexpr int kRideCymbal = 51, kPedalHiHat = 44, kKick = 36, kSideStick = 37, kSnare = 38;
constexpr int kControllerVolume = 7, kControllerPan = 10, kControllerReverb = 91, kControllerChorus = 93;

// Straight beats in, swung ticks out: the off-beat eighth is delayed to `swing` of the beat.
std::uint32_t Ticks(const Song& song, double beats) {
    const double whole = std::floor(beats + 1e-9);
    const double fraction = beats - whole;
    // The first half of a beat is stretched to end at song.swing, and the second half squeezed
    // into the rest. With swing 0.66, beat 1.5 gives 1.66 × 480 = 796.8, rounded to 797, and beat
    // 1.75 gives 1.83 × 480 = 878. The 1e-9 stops a value like 2.9999999 from flooring to 2.
    const double swung =
        fraction <= 0.5 ? fraction / 0.5 * song.swing : song.swing + (fraction - 0.5) / 0.5 * (1.0 - song.swing);
    return static_cast<std::uint32_t>(std::lround((whole + swung) * kTicksPerQuarter));
}

struct ChordSpan {
    const Chord* chord;
    double start;  // beats from the start of the song
    double length;
};

std::vector<ChordSpan> ChordSpans(const Song& song) {
    std::vector<ChordSpan> spans;
    for (std::size_t b = 0; b < song.bars.size(); ++b) {
        const auto& chords = song.bars[b].chords;
        // A bar's beats are shared evenly by its chords: in a 4-beat bar with two chords, the
        // spans start at 4b and 4b + 2 and last 2 beats each. The spans point into song.bars, so
        // they are only good while the song is.
        const double share = static_cast<double>(song.beatsPerBar) / chords.size();
        for (std::size_t c = 0; c < chords.size(); ++c) {
            spans.push_back({&chords[c], b * song.beatsPerBar + c * share, share});
        }
    }
    return spans;
}

// `late` delays the stroke by a few ticks for a played rather than quantised feel; the note still
// ends where it would have, so nothing runs past the loop point.
void AddNote(MidiTrack& track, const Song& song, int channel, int key, double start, double length, int velocity,
             std::uint32_t late = 0) {
    const std::uint32_t on = Ticks(song, start), off = Ticks(song, start + length);
    // Clamping to off - 1 keeps the note-on strictly before its note-off, even when the delay is
    // longer than the note.
    track.events.push_back(NoteOn(std::min(on + late, off - 1), channel, key, velocity));
    track.events.push_back(NoteOff(off, channel, key));
}

// Small, fixed variations of loudness and timing. The seed never changes, so every build writes
// the same file.
class Touch {
public:
    int Vary(int value, int spread) {
        // A linear congruential step that uses only the bits from 16 up. The offset lands in
        // [-spread, spread]: spread 4 takes the value modulo 9, giving 0..8, then subtracts 4.
        // Each new Touch starts from state 1, so every part replays the same sequence.
        state_ = state_ * 1103515245u + 12345u;
        const int offset = static_cast<int>((state_ >> 16) % static_cast<std::uint32_t>(2 * spread + 1)) - spread;
        return value + offset;
    }

private:
    std::uint32_t state_ = 1;
};

MidiTrack StartTrack(const Instrument& instrument, std::uint32_t endTick) {
    MidiTrack track;
    track.endTick = endTick;
    track.events.push_back(TextMeta(0, 0x03, instrument.part));
    if (instrument.channel != kDrumChannel) {
        // Instrument programs count from 1 and the MIDI program change counts from 0; the drum
        // channel gets no program change.
        track.events.push_back(ProgramChange(0, instrument.channel, instrument.program - 1));
    }
    track.events.push_back(Controller(0, instrument.channel, kControllerVolume, instrument.volume));
    track.events.push_back(Controller(0, instrument.channel, kControllerPan, instrument.pan));
    track.events.push_back(Controller(0, instrument.channel, kControllerReverb, instrument.reverb));
    track.events.push_back(Controller(0, instrument.channel, kControllerChorus, instrument.chorus));
    return track;
}

void Melody(MidiTrack& track, const Song& song, int channel) {
    Touch touch;
    double at = 0;
    for (const Bar& bar : song.bars) {
        for (const MelodyNote& note : bar.melody) {
            // Notes with a negative key are rests: they sound nothing but still advance `at`.
            if (note.key >= 0) {
                const bool onBeat = std::abs(at - std::round(at)) < 1e-9;
                // Notes of a beat or more stop 0.08 beat early, and shorter ones stop at 90% of
                // their length. Key 81 on a beat gets velocity 80 + 6 = 86, then varied by up to
                // 4.
                const double held = note.beats >= 1.0 ? note.beats - 0.08 : note.beats * 0.9;
                // Higher notes sing out a little more, as a player shapes a phrase.
                const int velocity = (onBeat ? 80 : 70) + (note.key - 69) / 2;
                AddNote(track, song, channel, note.key, at, held, touch.Vary(velocity, 4));
            }
            at += note.beats;
        }
    }
}

// Places pitch class pc in the octave whose key lies in [low, low + 11].
int Place(int pc, int low) { return low + ((pc - low) % 12 + 12) % 12; }

void Bass(MidiTrack& track, const Song& song, int channel) {
    const auto spans = ChordSpans(song);
    constexpr int kLowest = 33;  // A1
    for (std::size_t i = 0; i < spans.size(); ++i) {
        const ChordSpan& span = spans[i];
        const Chord& next = *spans[(i + 1) % spans.size()].chord;  // wraps: the last bar leads home
        const int root = Place(span.chord->root, kLowest);
        const int nextRoot = Place(next.root, kLowest);
        std::vector<int> line;
        const bool even = (i % 2) == 0;
        // Spans of four beats or more get the root and two chord tones, with third and fifth as
        // intervals added to the root. Even spans play third then fifth, and odd spans play fifth
        // then the third an octave up. Shorter spans get the root alone.
        if (span.length >= 4) {
            line = {root, root + (even ? span.chord->third : span.chord->fifth),
                    root + (even ? span.chord->fifth : span.chord->third + 12)};
        } else {
            line = {root};
        }
        // The last beat walks a half step into the next root, from whichever side is nearer.
        line.push_back(line.back() > nextRoot ? nextRoot + 1 : nextRoot - 1);
        // The line is cut at the span length: a 2-beat span plays root and approach, and a 3-beat
        // span leaves its third beat silent.
        for (std::size_t beat = 0; beat < line.size() && beat < span.length; ++beat) {
            AddNote(track, song, channel, line[beat], span.start + beat, 0.92, beat == 0 ? 88 : 76);
        }
    }
}

std::vector<int> Voicing(const Chord& chord, bool upperForm) {
    std::vector<int> notes = chord.voicing;
    if (upperForm) {
        // The two lowest notes go up an octave.
        notes[0] += 12;
        notes[1] += 12;
        std::sort(notes.begin(), notes.end());
    }
    // chord.voicing holds intervals above the root. The lowest note is placed in [50, 61] and the
    // others keep their spacing. Root 0 with {4, 10, 14} gives base 48 and keys 52, 58, 62. The
    // upper form needs at least two intervals.
    const int base = Place(chord.root + notes[0], 50) - notes[0];
    for (int& note : notes) note += base;
    return notes;
}

int Distance(const std::vector<int>& a, const std::vector<int>& b) {
    int sum = 0;
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) sum += std::abs(a[i] - b[i]);
    return sum;
}

// Closest voicing to the previous one, so the comping moves smoothly.
std::vector<int> LeadVoice(const Chord& chord, const std::vector<int>& previous) {
    const auto lower = Voicing(chord, false), upper = Voicing(chord, true);
    if (previous.empty()) return lower;
    // The upper form wins only when strictly closer; ties and the song's first chord take the
    // lower form.
    return Distance(upper, previous) < Distance(lower, previous) ? upper : lower;
}

void Comping(MidiTrack& track, const Song& song, int channel) {
    struct Hit {
        double start, length;
    };
    static const std::vector<std::vector<Hit>> oneChordBars = {
        {{0, 1.4}, {1.5, 1.9}}, {{0, 0.9}, {2.5, 1.4}}, {{1, 0.9}, {2.5, 1.4}}, {{0, 2.9}}};
    static const std::vector<std::vector<Hit>> twoChordBars = {{{0, 1.4}, {2, 1.9}}, {{0, 1.4}, {1.5, 2.4}}};
    std::vector<int> previous;
    Touch touch;
    for (std::size_t b = 0; b < song.bars.size(); ++b) {
        const Bar& bar = song.bars[b];
        const double barStart = static_cast<double>(b * song.beatsPerBar);
        const auto& hits =
            bar.chords.size() == 1 ? oneChordBars[b % oneChordBars.size()] : twoChordBars[b % twoChordBars.size()];
        for (std::size_t h = 0; h < hits.size(); ++h) {
            const Chord& chord = bar.chords[std::min(h, bar.chords.size() - 1)];
            previous = LeadVoice(chord, previous);
            // The chord is rolled lightly from the bottom up and sits a touch behind the beat.
            std::uint32_t late = static_cast<std::uint32_t>(touch.Vary(8, 4));
            for (int key : previous) {
                AddNote(track, song, channel, key, barStart + hits[h].start, hits[h].length,
                        touch.Vary(h == 0 ? 58 : 52, 3), late);
                // Each later key starts 5 ticks after the one before, on top of a start delay of
                // 4..12 ticks.
                late += 5;
            }
        }
    }
}

void Pad(MidiTrack& track, const Song& song, int channel) {
    for (const ChordSpan& span : ChordSpans(song)) {
        // Guide tones only: third and seventh (or sixth), held for the whole chord.
        const Chord& chord = *span.chord;
        const int third = Place(chord.root + chord.third, 55);
        // The third lies in [55, 66]. The seventh is the voicing's second-highest interval, placed
        // in the octave just above the third, so it always sounds higher.
        const int seventh = Place(chord.root + chord.voicing[chord.voicing.size() - 2], third + 1);
        for (int key : {third, seventh}) AddNote(track, song, channel, key, span.start, span.length, 42);
    }
}

void Drums(MidiTrack& track, const Song& song) {
    Touch touch;
    struct Stroke {
        int key;
        double beat;
        int velocity;
    };
    static const std::vector<Stroke> groove = {{kRideCymbal, 0, 50}, {kRideCymbal, 1, 62}, {kRideCymbal, 1.5, 40},
                                               {kRideCymbal, 2, 50}, {kRideCymbal, 3, 62}, {kRideCymbal, 3.5, 40},
                                               {kPedalHiHat, 1, 52}, {kPedalHiHat, 3, 52}, {kKick, 0, 44}};
    for (std::size_t b = 0; b < song.bars.size(); ++b) {
        const double barStart = static_cast<double>(b * song.beatsPerBar);
        std::vector<Stroke> strokes = groove;
        // The 1.5 and 3.5 ride strokes are swung by Ticks. The fill lands on bars 7, 15, 23 and so
        // on. Drums always use channel 10, whatever the instrument says.
        if (b % 2 == 1) strokes.push_back({kSideStick, 3, 40});
        if (b % 8 == 7) {
            // A light fill closes every eight bars.
            strokes.insert(strokes.end(), {{kSnare, 2.5, 30}, {kSnare, 3, 36}, {kSnare, 3.5, 44}});
        }
        for (const Stroke& stroke : strokes) {
            AddNote(track, song, kDrumChannel, stroke.key, barStart + stroke.beat, 0.25,
                    touch.Vary(stroke.velocity, 4));
        }
    }
}

}  // namespace

std::vector<MidiTrack> ArrangeSong(const Song& song) {
    // The end tick falls on a whole beat, so swing never moves it, and every track shares it.
    const std::uint32_t endTick = Ticks(song, static_cast<double>(song.bars.size() * song.beatsPerBar));
    std::vector<MidiTrack> tracks;
    MidiTrack conductor;
    conductor.endTick = endTick;
    conductor.events.push_back(TextMeta(0, 0x03, song.title));
    conductor.events.push_back(TempoMeta(0, song.tempo));
    conductor.events.push_back(TimeSignatureMeta(0, song.beatsPerBar, 2));
    tracks.push_back(conductor);
    for (const Instrument& instrument : song.instruments) {
        MidiTrack track = StartTrack(instrument, endTick);
        if (instrument.part == "melody") Melody(track, song, instrument.channel);
        else if (instrument.part == "bass") Bass(track, song, instrument.channel);
        else if (instrument.part == "comp") Comping(track, song, instrument.channel);
        else if (instrument.part == "pad") Pad(track, song, instrument.channel);
        else if (instrument.part == "drums") Drums(track, song);
        tracks.push_back(track);
    }
    return tracks;
}

}  // namespace kavra::media
