#include "ui/media/background_song.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <cstring>

#ifdef KAVRA_HAVE_FLUIDSYNTH
#include <fluidsynth.h>
#endif

namespace kavra {
namespace {

constexpr const char* kSongResource = ":/MidiSong";
// The player's default gain is very quiet for a background song.
constexpr double kSongGain = 1.2;
// What the synthesiser costs while the song plays (about 1 % of a core with these, 4 to 5 times
// that with libfluidsynth's defaults). A background song needs no low latency: blocks of 4096
// frames wake the audio thread five times a second instead of almost 700 with the default 64.
// Rendering at 22 kHz with linear interpolation takes less than half the work of 44.1 kHz with the
// default fourth-order one, for a quiet loop under the menu whose top octave is hardly heard; reverb
// and chorus are left out for the same reason.
constexpr double kSongSampleRate = 22050.0;
constexpr int kSongPeriodFrames = 4096;
constexpr int kSongPeriods = 2;
constexpr int kEffectOff = 0;
constexpr const char* kSoundFonts[] = {"/usr/share/sounds/sf2/TimGM6mb.sf2", "/usr/share/sounds/sf2/default-GM.sf2"};
constexpr const char* kNullFile = "/dev/null";

#ifdef KAVRA_HAVE_FLUIDSYNTH
// libfluidsynth warns of blocks over 50 ms because live MIDI input would be heard late. The song's
// player runs inside the synthesiser's 64-frame steps, so its timing is exact and the warning is
// noise; every other message passes on.
void SongLog(int level, const char* message, void* data) {
    if (level == FLUID_WARN && message && std::strstr(message, "audio.period-size")) return;
    fluid_default_log_function(level, message, data);
}
#endif

}  // namespace

#ifdef KAVRA_HAVE_FLUIDSYNTH
struct BackgroundSong::Synth {
    fluid_settings_t* settings = nullptr;
    fluid_synth_t* synth = nullptr;
    fluid_player_t* player = nullptr;
    fluid_audio_driver_t* driver = nullptr;
    QByteArray song;
    // No audio output opened once: the song stays silent for the run rather than probe again.
    bool noOutput = false;
    ~Synth() {
        if (driver) delete_fluid_audio_driver(driver);
        if (player) {
            fluid_player_stop(player);
            delete_fluid_player(player);
        }
        if (synth) delete_fluid_synth(synth);
        if (settings) delete_fluid_settings(settings);
    }
};
#else
struct BackgroundSong::Synth {};
#endif

QStringList BackgroundSong::DefaultAudioDrivers() { return {QStringLiteral("pulseaudio"), QStringLiteral("alsa")}; }

BackgroundSong::BackgroundSong(QStringList audioDrivers) : audioDrivers_(std::move(audioDrivers)) {}
BackgroundSong::~BackgroundSong() = default;

QString BackgroundSong::SongFilePath() { return QDir::temp().filePath(QStringLiteral("temp95_25.mid")); }

void BackgroundSong::PrepareSong(const std::function<void()>& showError) {
    const QString path = SongFilePath();
    QFile source(kSongResource);
    // A copy cut short (by a kill, or a full disk in an older version) is written again. Where the
    // built-in song is missing (a build that leaves it out), a song file already there is used.
    const qint64 onDisk = QFileInfo(path).size();
    if (source.exists() ? onDisk != source.size() : onDisk <= 0) {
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
    if (synth_) return !synth_->song.isEmpty() && !synth_->noOutput;
    fluid_set_log_function(FLUID_WARN, SongLog, nullptr);
    synth_ = std::make_unique<Synth>();
    Synth& s = *synth_;
    s.settings = new_fluid_settings();
    fluid_settings_setnum(s.settings, "synth.gain", kSongGain);
    fluid_settings_setnum(s.settings, "synth.sample-rate", kSongSampleRate);
    fluid_settings_setint(s.settings, "synth.chorus.active", kEffectOff);
    fluid_settings_setint(s.settings, "synth.reverb.active", kEffectOff);
    fluid_settings_setint(s.settings, "audio.period-size", kSongPeriodFrames);
    fluid_settings_setint(s.settings, "audio.periods", kSongPeriods);
    fluid_settings_setstr(s.settings, "audio.file.name", kNullFile);
    s.synth = new_fluid_synth(s.settings);
    fluid_synth_set_interp_method(s.synth, -1, FLUID_INTERP_LINEAR);
    bool fontLoaded = false;
    for (const char* font : kSoundFonts) {
        if (QFileInfo::exists(font) && fluid_synth_sfload(s.synth, font, 1) != FLUID_FAILED) {
            fontLoaded = true;
            break;
        }
    }
    if (!fontLoaded) return false;
    // The song is read into memory once: the settings writer deletes the file during the run.
    QFile file(SongFilePath());
    s.song = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    return !s.song.isEmpty();
#else
    return false;
#endif
}

void BackgroundSong::StartSound() {
#ifdef KAVRA_HAVE_FLUIDSYNTH
    // A first start needs the file; later starts play the song already in memory.
    if (!synth_ && !QFileInfo::exists(SongFilePath())) return;
    if (!OpenPlayer() || synth_->driver) return;
    Synth& s = *synth_;
    // A new player for every start: it plays from the beginning, with nothing left of the last run.
    s.player = new_fluid_player(s.synth);
    if (fluid_player_add_mem(s.player, s.song.constData(), static_cast<size_t>(s.song.size())) != FLUID_OK) {
        delete_fluid_player(s.player);
        s.player = nullptr;
        return;
    }
    fluid_player_set_loop(s.player, -1);
    fluid_player_play(s.player);
    for (const QString& driver : audioDrivers_) {
        fluid_settings_setstr(s.settings, "audio.driver", driver.toLatin1().constData());
        s.driver = new_fluid_audio_driver(s.settings, s.synth);
        if (s.driver) break;
    }
    if (!s.driver) {
        s.noOutput = true;
        StopSound();
    }
#endif
}

void BackgroundSong::StopSound() {
#ifdef KAVRA_HAVE_FLUIDSYNTH
    if (!synth_) return;
    Synth& s = *synth_;
    // The audio thread goes first, so nothing renders while the player is taken apart.
    if (s.driver) {
        delete_fluid_audio_driver(s.driver);
        s.driver = nullptr;
    }
    if (s.player) {
        fluid_player_stop(s.player);
        delete_fluid_player(s.player);
        s.player = nullptr;
    }
    fluid_synth_system_reset(s.synth);
#endif
}

void BackgroundSong::Song(bool play) {
    if (!prepared_) return;
    if (play == wanted_) return;
    wanted_ = play;
    if (held_) return;
    if (play) StartSound();
    else StopSound();
}

void BackgroundSong::Hold(bool held) {
    if (held == held_) return;
    held_ = held;
    if (!wanted_) return;
    if (held) StopSound();
    else StartSound();
}

bool BackgroundSong::Playing() const { return wanted_; }

bool BackgroundSong::OutputOpen() const {
#ifdef KAVRA_HAVE_FLUIDSYNTH
    return synth_ && synth_->driver;
#else
    return false;
#endif
}

void BackgroundSong::DeleteSongFile() { QFile::remove(SongFilePath()); }

}  // namespace kavra
