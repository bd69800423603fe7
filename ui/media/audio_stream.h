// Streams by web address for the mp3 player and the radio: create a stream, play, stop, volume,
// position and length. A stream that cannot be created is handle 0 and every call on it does
// nothing, so a dead address or a machine without sound never blocks or breaks the game.
#pragma once

#include <QString>
#include <QtGlobal>

namespace kavra {

using StreamHandle = int;

class AudioStreams {
public:
    virtual ~AudioStreams() = default;

    // A new stream for `url`, not started yet; 0 when it cannot be created. The stream opens in the
    // background once it is played: Length() stays 0 until it is known.
    virtual StreamHandle CreateUrl(const QString& url) = 0;
    // Starts or resumes without rewinding.
    virtual void Play(StreamHandle stream) = 0;
    virtual void Stop(StreamHandle stream) = 0;
    // 0..1.
    virtual void SetVolume(StreamHandle stream, double volume) = 0;
    // How far the stream has played and how long it is, in the same unit; a finished stream reports
    // a position equal to its length. Both 0 for an unknown or dead stream.
    virtual qint64 Position(StreamHandle stream) const = 0;
    virtual qint64 Length(StreamHandle stream) const = 0;
    // Stops and forgets the stream; its handle is never given out again.
    virtual void Free(StreamHandle stream) = 0;
};

}  // namespace kavra
