// Built-in sound effects by resource name and the spoken card names of the voice library. Playing
// never blocks: the audio runs on a thread of its own, and a caller that must let a sound finish
// before it goes on waits the length the call returns, on a timer.
#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QThread>
#include <functional>
#include <memory>

#include "ui/library/library_file.h"

class QSoundEffect;

namespace kavra {

class EffectWorker : public QObject {
    Q_OBJECT

public slots:
    // Cuts off whatever plays and starts the sound at `url` ("qrc:/WDing_1").
    void Play(const QString& url);

private:
    QHash<QString, QSoundEffect*> effects_;
};

class SoundEffects : public QObject {
    Q_OBJECT

public:
    explicit SoundEffects(QObject* parent = nullptr);
    ~SoundEffects() override;

    // The setting SoundOn, read at every call; no sound and no wait while it answers false.
    std::function<bool()> soundOn = [] { return true; };
    // Quiet: nothing reaches an audio device and waits are skipped; names are still recorded. Tests
    // and machines that should stay silent use it.
    void SetQuiet(bool quiet) { quiet_ = quiet; }
    bool Quiet() const { return quiet_; }

    // Starts the built-in effect and returns its length in milliseconds: the time a caller that
    // waits for it lets pass. 0 when nothing plays (sound off, quiet, no such sound).
    int PlayEffect(const QString& name);
    // The voice library's name of a card ("Pi5A" + "Voice" + "Deu"); silent when the library
    // "ZuZCVoice3.dll" is in neither the application folder nor its parent. Returns as PlayEffect.
    int SpeakCard(const QString& cardName, const QString& voiceLanguage, const QString& appFolder);

    // Every effect asked for while sound was on, in order (kept short).
    const QStringList& Played() const { return played_; }
    void ClearPlayed() { played_.clear(); }

    // Length of a built-in sound in milliseconds; -1 when it is missing or not a WAV.
    static int DurationMs(const QString& resourcePath);

private:
    int Play(const QString& resourcePath, const QString& name);
    bool LoadVoiceLibrary(const QString& appFolder);

    QThread thread_;
    EffectWorker* worker_ = nullptr;
    bool quiet_ = false;
    // The voice library is mapped, checked and registered in place; it stays until the effects go.
    std::unique_ptr<ResourceLibraryFile> voice_;
    QStringList played_;
    QHash<QString, int> durations_;
};

}  // namespace kavra
