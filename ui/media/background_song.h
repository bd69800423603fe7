// The looping menu song: the built-in MIDI "MidiSong" written once to the temporary folder and
// played by libfluidsynth's own looping player (a Qt media player does not loop MIDI).
#pragma once

#include <QString>
#include <functional>
#include <memory>

namespace kavra {

class BackgroundSong {
public:
    BackgroundSong();
    ~BackgroundSong();
    BackgroundSong(const BackgroundSong&) = delete;
    BackgroundSong& operator=(const BackgroundSong&) = delete;

    // "temp95_25.mid" in the temporary folder.
    static QString SongFilePath();

    // Writes the song file when it is not there yet. A failure calls `showError` with
    // "Can`t create music file!" (already in the current language) and the song stays silent.
    // A file left by an earlier run is used as it is, so that song is not lost for the run.
    void PrepareSong(const std::function<void()>& showError);
    // Plays from the beginning, or stops. Does nothing when the file is missing or no player opens.
    void Song(bool play);
    bool Playing() const;
    // Deletes the song file (the settings writer does so before it writes); a song already loaded
    // plays on from memory.
    void DeleteSongFile();
    bool Prepared() const { return prepared_; }

private:
    bool OpenPlayer();
    struct Synth;
    std::unique_ptr<Synth> synth_;
    bool prepared_ = false;
    bool playing_ = false;
};

}  // namespace kavra
