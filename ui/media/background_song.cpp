#include "ui/media/background_song.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#ifdef KAVRA_HAVE_FLUIDSYNTH
#include <fluidsynth.h>
#endif

namespace kavra {
namespace {

constexpr const char* kSongResource = ":/MidiSong";
// The player's default gain is very quiet for a background song.
constexpr double kSongGain = 1.2;
constexpr const char* kSoundFonts[] = {"/usr/share/sounds/sf2/TimGM6mb.sf2", "/usr/share/sounds/sf2/default-GM.sf2"};

}  // namespace

#ifdef KAVRA_HAVE_FLUIDSYNTH
struct BackgroundSong::Synth {
    fluid_settings_t* settings = nullptr;
    fluid_synth_t* synth = nullptr;
    fluid_audio_driver_t* driver = nullptr;
    fluid_player_t* player = nullptr;
    QByteArray song;
    ~Synth() {
        if (player) {
            fluid_player_stop(player);
            delete_fluid_player(player);
        }
        if (driver) delete_fluid_audio_driver(driver);
        if (synth) delete_fluid_synth(synth);
        if (settings) delete_fluid_settings(settings);
    }
};
#else
struct BackgroundSong::Synth {};
#endif

BackgroundSong::BackgroundSong() = default;
BackgroundSong::~BackgroundSong() = default;

QString BackgroundSong::SongFilePath() { return QDir::temp().filePath(QStringLiteral("temp95_25.mid")); }

void BackgroundSong::PrepareSong(const std::function<void()>& showError) {
    const QString path = SongFilePath();
    QFile source(kSongResource);
    // A copy cut short (by a kill, or a full disk in an older version) is written again.
    if (QFileInfo(path).size() != source.size()) {
        // Written beside and renamed over, so the song's name never stands for half a song. Unbuffered:
        // a buffered QSaveFile (Qt 6.4) renames an empty file over the old one when the disk is full.
        QSaveFile target(path);
        const bool written = source.open(QIODevice::ReadOnly) &&
                             target.open(QIODevice::WriteOnly | QIODevice::Unbuffered) &&
                             target.write(source.readAll()) == source.size() && target.commit();
        if (!written) {
            if (showError) showError();
            return;
        }
    }
    prepared_ = true;
}

bool BackgroundSong::OpenPlayer() {
#ifdef KAVRA_HAVE_FLUIDSYNTH
    if (synth_ && synth_->player) return true;
    if (synth_) return false;  // an earlier attempt found no audio output: stay silent for the run
    synth_ = std::make_unique<Synth>();
    Synth& s = *synth_;
    s.settings = new_fluid_settings();
    fluid_settings_setnum(s.settings, "synth.gain", kSongGain);
    s.synth = new_fluid_synth(s.settings);
    bool fontLoaded = false;
    for (const char* font : kSoundFonts) {
        if (QFileInfo::exists(font) && fluid_synth_sfload(s.synth, font, 1) != FLUID_FAILED) {
            fontLoaded = true;
            break;
        }
    }
    if (!fontLoaded) return false;
    for (const char* driver : {"pulseaudio", "alsa"}) {
        fluid_settings_setstr(s.settings, "audio.driver", driver);
        s.driver = new_fluid_audio_driver(s.settings, s.synth);
        if (s.driver) break;
    }
    if (!s.driver) return false;
    s.player = new_fluid_player(s.synth);
    // The song is read into memory once: the settings writer deletes the file during the run.
    QFile file(SongFilePath());
    s.song = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    if (s.song.isEmpty() ||
        fluid_player_add_mem(s.player, s.song.constData(), static_cast<size_t>(s.song.size())) != FLUID_OK) {
        delete_fluid_player(s.player);
        s.player = nullptr;
        return false;
    }
    fluid_player_set_loop(s.player, -1);
    return true;
#else
    return false;
#endif
}

void BackgroundSong::Song(bool play) {
    if (!prepared_) return;
#ifdef KAVRA_HAVE_FLUIDSYNTH
    if (!play) {
        if (synth_ && synth_->player && playing_) {
            fluid_player_stop(synth_->player);
            fluid_synth_all_notes_off(synth_->synth, -1);
        }
        playing_ = false;
        return;
    }
    if (playing_) return;
    // A first start needs the file; later starts play the song already in memory.
    if (!(synth_ && synth_->player) && !QFileInfo::exists(SongFilePath())) return;
    if (!OpenPlayer()) return;
    fluid_player_seek(synth_->player, 0);
    playing_ = fluid_player_play(synth_->player) == FLUID_OK;
#else
    (void)play;
#endif
}

bool BackgroundSong::Playing() const { return playing_; }

void BackgroundSong::DeleteSongFile() { QFile::remove(SongFilePath()); }

}  // namespace kavra
