// The looping menu song: the built-in MIDI "MidiSong" written once to the temporary folder and
// played by libfluidsynth's own looping player (a Qt media player does not loop MIDI).
//
// The synthesiser renders on an audio thread for as long as its output is open, even when nothing
// sounds, so the output is opened only while the song is heard and closed whenever it stops.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace kavra {

class BackgroundSong {
public:
    // The synthesiser's audio outputs, tried in order (libfluidsynth's driver names).
    static QStringList DefaultAudioDrivers();

    explicit BackgroundSong(QStringList audioDrivers = DefaultAudioDrivers());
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
    // Whether the song is wanted: between Song(true) and Song(false), held or not.
    bool Playing() const;
    // Another player (the mp3 player) holds the song off while it plays: a playing song stops and a
    // song asked for meanwhile waits; when the hold ends the wanted song starts again.
    void Hold(bool held);
    bool Held() const { return held_; }
    // Whether the synthesiser's audio output is open (it is only while the song is heard).
    bool OutputOpen() const;
    // Deletes the song file (the settings writer does so before it writes); a song already loaded
    // plays on from memory.
    void DeleteSongFile();
    bool Prepared() const { return prepared_; }

private:
    bool OpenPlayer();
    void StartSound();
    void StopSound();
    struct Synth;
    QStringList audioDrivers_;
    std::unique_ptr<Synth> synth_;
    bool prepared_ = false;
    bool wanted_ = false;
    bool held_ = false;
};

}  // namespace kavra
