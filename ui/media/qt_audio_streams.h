// Streams by web address over Qt Multimedia: one QMediaPlayer with its own QAudioOutput per handle.
// Everything runs on the thread that owns the object; opening, buffering and failing happen in the
// background, so no call waits for the network or for an audio device.
#pragma once

#include <QObject>
#include <QUrl>
#include <map>

#include "ui/media/audio_stream.h"

class QMediaPlayer;
class QAudioOutput;

namespace kavra {

class QtAudioStreams : public QObject, public AudioStreams {
    Q_OBJECT

public:
    explicit QtAudioStreams(QObject* parent = nullptr);
    ~QtAudioStreams() override;

    // 0 only for an address that is not an http(s) or file address at all; a dead server still
    // gets a handle, which then plays nothing. The address is opened at the first Play: a media
    // pipeline made ready long before it plays has the audio server queue silence meanwhile,
    // and that silence is heard first (seconds of it after a minute on the menu).
    StreamHandle CreateUrl(const QString& url) override;
    void Play(StreamHandle stream) override;
    void Stop(StreamHandle stream) override;
    void SetVolume(StreamHandle stream, double volume) override;
    // Milliseconds. A stream whose duration the server does not reveal has length 0 until it ends.
    qint64 Position(StreamHandle stream) const override;
    qint64 Length(StreamHandle stream) const override;
    void Free(StreamHandle stream) override;

    // Process-wide: web streams only from this machine (127.x.x.x, ::1, localhost); any other host
    // gets handle 0. Tests and screenshot programs switch it on, so they never reach past loopback.
    static void SetLoopbackOnly(bool on);
    // Whether CreateUrl gives `url` a handle: an http(s) address with a host (on this machine while
    // loopback-only is on) or a file address.
    static bool MayOpen(const QString& url);

    // Whether the stream gave up (no server, not audio, no decoder); such a stream reports 0 and 0.
    bool Failed(StreamHandle stream) const;
    // Whether the stream played to its end.
    bool Finished(StreamHandle stream) const;

private:
    struct Stream {
        QMediaPlayer* player = nullptr;
        QAudioOutput* output = nullptr;
        QUrl source;
        bool opened = false;
        bool finished = false;
        bool failed = false;
        qint64 lastPosition = 0;
        qint64 endLength = 0;
    };
    const Stream* Find(StreamHandle stream) const;
    Stream* Find(StreamHandle stream);

    std::map<StreamHandle, Stream> streams_;
    StreamHandle next_ = 1;
};

}  // namespace kavra
