// The menu song: its note data, its arrangement and the MIDI file written from it.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <set>

#include "arrangement.h"
#include "media_files.h"
#include "midi_file.h"
#include "song.h"

namespace fs = std::filesystem;
using namespace kavra::media;
using kavra::media::test::ParseMidi;
using kavra::media::test::ReadBytes;

namespace {

// KAVRA_MEDIA_DIR is a string literal supplied by the build, so the path is fixed when the tests
// are built.
const std::string kSongPath = std::string(KAVRA_MEDIA_DIR) + "/MidiSong.mid";

TEST(MenuSong, ParsesAndEndsOnABarLineWithEverythingReleased) {
    const auto midi = ParseMidi(ReadBytes(kSongPath));
    ASSERT_TRUE(midi.valid) << midi.error;
    EXPECT_EQ(midi.format, 1);
    ASSERT_FALSE(midi.trackEnds.empty());
    // All tracks end together, on a bar line: a looping player goes straight back to bar 1.
    const std::uint32_t end = midi.trackEnds.front();
    for (std::uint32_t trackEnd : midi.trackEnds) EXPECT_EQ(trackEnd, end);
    // A bar lasts division × beatsPerBar ticks: at 480 ticks and 4 beats, an end tick of 96000 is
    // 50 whole bars.
    EXPECT_EQ(end % (midi.division * midi.beatsPerBar), 0u);
    EXPECT_EQ(midi.notesStillOn, 0);
    EXPECT_EQ(midi.unmatchedNoteOffs, 0);
    for (const auto& note : midi.notes) {
        EXPECT_LE(note.off, end);
        EXPECT_LT(note.on, note.off);
    }
    // Ticks over division give quarters, times microseconds per quarter: 96000 / 480 = 200
    // quarters at 400000 µs is 80 seconds.
    const double seconds = static_cast<double>(end) / midi.division * midi.microsPerQuarter / 1e6;
    EXPECT_GE(seconds, 60.0);
    EXPECT_LE(seconds, 120.0);
    std::set<int> channels;
    for (const auto& note : midi.notes) channels.insert(note.channel);
    EXPECT_GE(channels.size(), 4u);
    // ParseMidi numbers channels from 1, so the drums are channel 10.
    EXPECT_TRUE(channels.count(10)) << "no drums";
}

TEST(MenuSong, GeneratorGivesTheSameBytesEveryRun) {
    // The process id keeps parallel runs from sharing a folder.
    const fs::path dir = fs::temp_directory_path() / ("kavra_media_song_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    for (const char* name : {"a.mid", "b.mid"}) {
        const std::string command = std::string("\"") + KAVRA_GEN_MIDI + "\" \"" + KAVRA_ASSETS_DIR +
                                    "/sound/song.txt\" \"" + (dir / name).string() + "\"";
        // Every path is quoted, so paths with spaces reach the generator whole.
        ASSERT_EQ(std::system(command.c_str()), 0);
    }
    const auto first = ReadBytes((dir / "a.mid").string());
    EXPECT_EQ(first, ReadBytes((dir / "b.mid").string()));
    EXPECT_EQ(first, ReadBytes(kSongPath));
    fs::remove_all(dir);
}

// Two bars at tempo 100 with swing 0.64: the melody has two eighth-length C4s and a D4 in bar 1,
// then an E4 filling bar 2.
const char* kSmallSong =
    "tempo 100\nswing 0.64\n"
    "instrument melody channel 1 program 12\n"
    "instrument bass channel 3 program 33\n"
    "instrument drums channel 10\n"
    "bar Fmaj7 | C4:0.5 C4:0.5 D4:3\n"
    "bar Gm7 C7 | E4:4\n";

TEST(SongArrangement, OffBeatEighthIsSwungAndRepeatedNotesAreReleasedFirst) {
    Song song;
    std::string error;
    ASSERT_TRUE(ParseSong(kSmallSong, song, error)) << error;
    const auto midi = ParseMidi(EncodeMidiFile(ArrangeSong(song), kTicksPerQuarter));
    ASSERT_TRUE(midi.valid) << midi.error;
    std::vector<test::MidiNote> melody;
    for (const auto& note : midi.notes) {
        if (note.channel == 1) melody.push_back(note);
    }
    std::sort(melody.begin(), melody.end(), [](auto& a, auto& b) { return a.on < b.on; });
    // Melody notes sorted by start: C4, C4, D4, E4.
    ASSERT_EQ(melody.size(), 4u);
    // The off-beat eighth starts at 0.64 of a quarter, rounded: at 480 ticks per quarter, 0.64 ×
    // 480 + 0.5 = 307.7 gives 307.
    EXPECT_EQ(melody[1].on, static_cast<std::uint32_t>(0.64 * kTicksPerQuarter + 0.5));
    EXPECT_LE(melody[0].off, melody[1].on) << "the repeated C4 must be released before it is struck again";
    EXPECT_EQ(midi.unmatchedNoteOffs, 0);
}

TEST(SongArrangement, BassWalksFromTheLastBarIntoTheFirstChord) {
    Song song;
    std::string error;
    ASSERT_TRUE(ParseSong(kSmallSong, song, error)) << error;
    const auto midi = ParseMidi(EncodeMidiFile(ArrangeSong(song), kTicksPerQuarter));
    std::vector<test::MidiNote> bass;
    for (const auto& note : midi.notes) {
        if (note.channel == 3) bass.push_back(note);
    }
    std::sort(bass.begin(), bass.end(), [](auto& a, auto& b) { return a.on < b.on; });
    ASSERT_EQ(bass.size(), 8u);  // a walking quarter on every beat of the two bars
    // A key modulo 12 of 5 is an F in any octave, the root of Fmaj7.
    EXPECT_EQ(bass.front().key % 12, 5) << "starts on F";
    EXPECT_EQ(std::abs(bass.back().key - bass.front().key), 1) << "leads a half step into the top";
    // bass[3] is the last beat of bar 1; with C-1 as 0, G2 is key 43, the root of the next chord
    // Gm7.
    EXPECT_EQ(std::abs(bass[3].key - NoteKey("G2")), 1) << "bar 1 leads into G";
}

TEST(SongText, MistakesAreReportedWithTheirLine) {
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {"bar Hmaj7 | C4:4\n", "line 1: unknown chord Hmaj7"},
        {"tempo 84\nbar C7 | C4:3\n", "line 2: the melody of bar 1 lasts 3"},
        {"bar C7 | X4:4\n", "unknown note X4"},
        {"bar C7 | C4-4\n", "melody notes are written like"},
        {"bar C7 D7 E7 | C4:4\n", "one or two chords"},
        {"instrument drums channel 3\n", "channel 10"},
        {"instrument melody channel 1 program 0\n", "program must be 1..128"},
        {"instrument kazoo channel 2\n", "unknown part kazoo"},
        {"tempo 12\n", "tempo must be"},
        {"# nothing\n", "no bars"},
    };
    // Each text must fail, and its error must contain the expected words somewhere.
    for (const auto& c : cases) {
        Song song;
        std::string error;
        EXPECT_FALSE(ParseSong(c.text, song, error)) << c.text;
        EXPECT_NE(error.find(c.message), std::string::npos) << "got: " << error;
    }
}

TEST(SongText, NoteNames) {
    const struct {
        const char* name;
        int key;
    } cases[] = {{"C4", 60}, {"A4", 69},  {"F#3", 54}, {"Bb4", 70}, {"Cb4", 59}, {"B#3", 60},
                 {"C-1", 0}, {"G9", 127}, {"A9", -1},  {"H4", -1},  {"C", -1},   {"Cx4", -1}};
    // Keys count from C-1 = 0 by octaves of 12, so Cb4 falls to 59 and B#3 rises to 60; names
    // above key 127 or badly written give -1.
    for (const auto& c : cases) EXPECT_EQ(NoteKey(c.name), c.key) << c.name;
}

TEST(MidiWriter, LongDeltasUseSeveralBytes) {
    MidiTrack track;
    track.events.push_back(NoteOn(200, 1, 60, 90));       // delta 200 = 0x81 0x48
    track.events.push_back(NoteOff(200 + 16384, 1, 60));  // delta 16384 = 0x81 0x80 0x00
    track.endTick = 200 + 16384;
    // One track at 480 ticks per quarter.
    const auto bytes = EncodeMidiFile({track}, 480);
    // Skips the 14-byte MThd chunk and the 8-byte MTrk header, leaving the track's events.
    const std::vector<std::uint8_t> body(bytes.begin() + 22, bytes.end());
    // The note-off is written as status 0x80 with velocity 64, and End of Track follows at delta
    // 0.
    const std::vector<std::uint8_t> expected = {0x81, 0x48, 0x90, 60,   90,   0x81, 0x80, 0x00,
                                                0x80, 60,   64,   0x00, 0xFF, 0x2F, 0x00};
    EXPECT_EQ(body, expected);
    const auto midi = ParseMidi(bytes);
    ASSERT_TRUE(midi.valid) << midi.error;
    ASSERT_EQ(midi.notes.size(), 1u);
    // Reading the bytes back must give the off tick 200 + 16384 = 16584.
    EXPECT_EQ(midi.notes[0].off, 200u + 16384u);
}

}  // namespace
