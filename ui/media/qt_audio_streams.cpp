#include "ui/media/qt_audio_streams.h"

#include <QAudioOutput>
#include <QMediaPlayer>
#include <QRegularExpression>
#include <algorithm>

namespace kavra {
namespace {

bool loopbackOnly = false;

bool IsLoopbackHost(const QString& host) {
    // An address of 127/8 written out, not a name that merely begins like one.
    static const QRegularExpression ipv4Loopback(QStringLiteral("^127(\\.\\d{1,3}){3}$"));
    return host == QLatin1String("localhost") || host == QLatin1String("::1") || ipv4Loopback.match(host).hasMatch();
}

}  // namespace

void QtAudioStreams::SetLoopbackOnly(bool on) { loopbackOnly = on; }

QtAudioStreams::QtAudioStreams(QObject* parent) : QObject(parent) {}

QtAudioStreams::~QtAudioStreams() {
    for (auto& [handle, stream] : streams_) {
        stream.player->disconnect(this);
        stream.player->stop();
        delete stream.player;
    }
}

const QtAudioStreams::Stream* QtAudioStreams::Find(StreamHandle stream) const {
    const auto found = streams_.find(stream);
    return found == streams_.end() ? nullptr : &found->second;
}

QtAudioStreams::Stream* QtAudioStreams::Find(StreamHandle stream) {
    const auto found = streams_.find(stream);
    return found == streams_.end() ? nullptr : &found->second;
}

bool QtAudioStreams::MayOpen(const QString& url) {
    // Tolerant: a file name with blanks or letters beyond ASCII is encoded rather than refused.
    const QUrl address(url.trimmed(), QUrl::TolerantMode);
    const QString scheme = address.scheme().toLower();
    const bool web = scheme == QLatin1String("http") || scheme == QLatin1String("https");
    if (!address.isValid() || (web && address.host().isEmpty()) || (!web && scheme != QLatin1String("file"))) {
        return false;
    }
    return !web || !loopbackOnly || IsLoopbackHost(address.host().toLower());
}

StreamHandle QtAudioStreams::CreateUrl(const QString& url) {
    if (!MayOpen(url)) return 0;
    const QUrl address(url.trimmed(), QUrl::TolerantMode);
    const StreamHandle handle = next_++;
    Stream& stream = streams_[handle];
    stream.player = new QMediaPlayer(this);
    stream.output = new QAudioOutput(stream.player);
    stream.player->setAudioOutput(stream.output);
    // The signals look the handle up again, so a stream freed in the meantime is left alone.
    connect(stream.player, &QMediaPlayer::mediaStatusChanged, this, [this, handle](QMediaPlayer::MediaStatus status) {
        Stream* found = Find(handle);
        if (!found) return;
        if (status == QMediaPlayer::EndOfMedia) {
            found->finished = true;
            // A stream read over HTTP often never learns its duration; where it ended is its length.
            found->endLength = std::max({found->lastPosition, found->player->duration(), found->player->position()});
        }
        if (status == QMediaPlayer::InvalidMedia) found->failed = true;
    });
    connect(stream.player, &QMediaPlayer::positionChanged, this, [this, handle](qint64 position) {
        if (Stream* found = Find(handle)) found->lastPosition = std::max(found->lastPosition, position);
    });
    connect(stream.player, &QMediaPlayer::errorOccurred, this, [this, handle](QMediaPlayer::Error error) {
        Stream* found = Find(handle);
        if (!found || error == QMediaPlayer::NoError) return;
        found->failed = true;
        // A failed pipeline is stopped at once so that it holds no connection or device.
        found->player->stop();
    });
    stream.source = address;
    return handle;
}

void QtAudioStreams::Play(StreamHandle handle) {
    Stream* stream = Find(handle);
    // A finished stream stays at its end, as a stream that is not rewound does.
    if (!stream || stream->failed || stream->finished) return;
    if (!stream->opened) {
        stream->opened = true;
        stream->player->setSource(stream->source);
    }
    stream->player->play();
}

void QtAudioStreams::Stop(StreamHandle handle) {
    Stream* stream = Find(handle);
    // Paused rather than stopped: Play resumes where the stream was.
    if (stream && !stream->failed && stream->player->playbackState() == QMediaPlayer::PlayingState) {
        stream->player->pause();
    }
}

void QtAudioStreams::SetVolume(StreamHandle handle, double volume) {
    if (Stream* stream = Find(handle)) stream->output->setVolume(static_cast<float>(std::clamp(volume, 0.0, 1.0)));
}

qint64 QtAudioStreams::Position(StreamHandle handle) const {
    const Stream* stream = Find(handle);
    if (!stream || stream->failed) return 0;
    // At the end the player may report a position a little short of the length or already rewound.
    if (stream->finished) return Length(handle);
    return std::max<qint64>(0, stream->player->position());
}

qint64 QtAudioStreams::Length(StreamHandle handle) const {
    const Stream* stream = Find(handle);
    if (!stream || stream->failed) return 0;
    if (stream->finished) return stream->endLength;
    return std::max<qint64>(0, stream->player->duration());
}

void QtAudioStreams::Free(StreamHandle handle) {
    const auto found = streams_.find(handle);
    if (found == streams_.end()) return;
    QMediaPlayer* player = found->second.player;
    streams_.erase(found);
    player->disconnect(this);
    player->stop();
    // Freeing may happen inside one of the player's own signals.
    player->deleteLater();
}

bool QtAudioStreams::Failed(StreamHandle handle) const {
    const Stream* stream = Find(handle);
    return stream && stream->failed;
}

bool QtAudioStreams::Finished(StreamHandle handle) const {
    const Stream* stream = Find(handle);
    return stream && stream->finished;
}

}  // namespace kavra
