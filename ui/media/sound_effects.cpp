/*
 * Plays built-in WAV resources and spoken card names on a worker that lives on its own thread, so
 * no call waits for audio. Play records the name first, then stops at quiet mode, reads and caches
 * the sound's length, creates the worker on first use and queues the actual playback. The returned
 * length is what a caller waits on its timer.
 */
#include "ui/media/sound_effects.h"

#include <QFile>
#include <QSoundEffect>
#include <QUrl>

#include "ui/library/library_file.h"
#include "ui/media/wav_info.h"

namespace kavra {
namespace {

// Played() keeps only the latest 200 names; the 201st drops the oldest.
constexpr int kPlayedMemory = 200;
constexpr const char* kVoiceLibrary = "ZuZCVoice3.dll";

}  // namespace

void EffectWorker::Play(const QString& url) {
    // Every sound still playing is stopped first, so one effect is heard at a time.
    for (QSoundEffect* effect : std::as_const(effects_)) {
        if (effect->isPlaying()) effect->stop();
    }
    // A new url inserts a null pointer here that is then filled, so each url gets its QSoundEffect
    // once and reuses it.
    QSoundEffect*& effect = effects_[url];
    if (!effect) {
        effect = new QSoundEffect(this);
        effect->setSource(QUrl(url));
    }
    effect->play();
}

SoundEffects::SoundEffects(QObject* parent) : QObject(parent) {}

SoundEffects::~SoundEffects() {
    // The worker is deleted on the thread's finished signal, so waiting here removes it before the
    // members go.
    if (thread_.isRunning()) {
        thread_.quit();
        thread_.wait();
    }
    // The voice library goes after this body, when no player can read from it any more.
}

int SoundEffects::DurationMs(const QString& resourcePath) {
    QFile file(resourcePath);
    if (!file.open(QIODevice::ReadOnly)) return -1;
    const QByteArray bytes = file.readAll();
    return WavDurationMs(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

int SoundEffects::PlayEffect(const QString& name) { return Play(QStringLiteral(":/") + name, name); }

int SoundEffects::Play(const QString& resourcePath, const QString& name) {
    // An empty soundOn counts as sound off.
    if (!soundOn || !soundOn()) return 0;
    // Recorded before the quiet check, so quiet runs still list the names.
    played_.append(name);
    if (played_.size() > kPlayedMemory) played_.removeFirst();
    if (quiet_) return 0;
    auto known = durations_.find(resourcePath);
    // A -1 length is cached too, so a missing resource is read only once.
    if (known == durations_.end()) known = durations_.insert(resourcePath, DurationMs(resourcePath));
    const int duration = known.value();
    if (duration < 0) return 0;  // no such sound: nothing to play and nothing to wait for
    if (!worker_) {
        worker_ = new EffectWorker;
        worker_->moveToThread(&thread_);
        connect(&thread_, &QThread::finished, worker_, &QObject::deleteLater);
        thread_.start();
    }
    // Queued, so Play runs on the worker's thread; ":/WDing_1" becomes "qrc:/WDing_1".
    QMetaObject::invokeMethod(worker_, "Play", Qt::QueuedConnection,
                              Q_ARG(QString, QStringLiteral("qrc") + resourcePath));
    return duration;
}

bool SoundEffects::LoadVoiceLibrary(const QString& appFolder) {
    // A failed open leaves voice_ empty, so the next call tries again.
    if (voice_) return true;
    auto library = std::make_unique<ResourceLibraryFile>(LibraryPlaces(appFolder, QString::fromLatin1(kVoiceLibrary)));
    if (!library->open()) return false;
    voice_ = std::move(library);
    return true;
}

int SoundEffects::SpeakCard(const QString& cardName, const QString& voiceLanguage, const QString& appFolder) {
    if (cardName.isEmpty() || !LoadVoiceLibrary(appFolder)) return 0;
    const QString name = cardName + QStringLiteral("Voice") + voiceLanguage;
    return Play(QStringLiteral(":/") + name, name);
}

}  // namespace kavra
