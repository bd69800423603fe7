// Writes the menu song as a Standard MIDI File from its note data.
//
//   kavra-gen-midi SONG.txt OUT.mid

#include <cstdio>
#include <fstream>
#include <sstream>

#include "arrangement.h"
#include "midi_file.h"
#include "song.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: kavra-gen-midi SONG.txt OUT.mid\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "kavra-gen-midi: cannot open %s\n", argv[1]);
        return 1;
    }
    std::ostringstream text;
    text << in.rdbuf();
    kavra::media::Song song;
    std::string error;
    if (!kavra::media::ParseSong(text.str(), song, error)) {
        std::fprintf(stderr, "kavra-gen-midi: %s: %s\n", argv[1], error.c_str());
        return 1;
    }
    const auto bytes = kavra::media::EncodeMidiFile(kavra::media::ArrangeSong(song), kavra::media::kTicksPerQuarter);
    // Written under a temporary name and renamed, so a failed run leaves no half file behind.
    const std::string temporary = std::string(argv[2]) + ".part";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out.flush()) {
            std::fprintf(stderr, "kavra-gen-midi: cannot write %s\n", temporary.c_str());
            std::remove(temporary.c_str());
            return 1;
        }
    }
    if (std::rename(temporary.c_str(), argv[2]) != 0) {
        std::fprintf(stderr, "kavra-gen-midi: cannot write %s\n", argv[2]);
        std::remove(temporary.c_str());
        return 1;
    }
    return 0;
}
