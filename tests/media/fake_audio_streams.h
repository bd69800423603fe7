// Streams without sound for tests: every created stream is recorded, and a test moves a stream's
// position and length by hand to play it, end it or leave it dead.
#pragma once

#include <cstddef>
#include <map>
#include <vector>

#include "ui/media/audio_stream.h"

namespace kavra {

class FakeAudioStreams : public AudioStreams {
public:
    struct Stream {
        QString url;
        bool playing = false;
        bool freed = false;
        double volume = 1.0;
        qint64 position = 0;
        qint64 length = 0;
    };

    // Addresses for which CreateUrl answers 0.
    std::vector<QString> refused;

    StreamHandle CreateUrl(const QString& url) override {
        for (const QString& bad : refused)
            if (bad == url) return 0;
        streams_[next_] = Stream{url};
        created_.push_back(next_);
        return next_++;
    }
    void Play(StreamHandle stream) override {
        if (Stream* s = Live(stream)) s->playing = true;
    }
    void Stop(StreamHandle stream) override {
        if (Stream* s = Live(stream)) s->playing = false;
    }
    void SetVolume(StreamHandle stream, double volume) override {
        if (Stream* s = Live(stream)) s->volume = volume;
    }
    qint64 Position(StreamHandle stream) const override {
        const auto found = streams_.find(stream);
        return found == streams_.end() || found->second.freed ? 0 : found->second.position;
    }
    qint64 Length(StreamHandle stream) const override {
        const auto found = streams_.find(stream);
        return found == streams_.end() || found->second.freed ? 0 : found->second.length;
    }
    void Free(StreamHandle stream) override {
        if (Stream* s = Live(stream)) {
            s->freed = true;
            s->playing = false;
        }
    }

    // The one stream that plays now, or null (also when several do).
    const Stream* Playing() const {
        const Stream* found = nullptr;
        for (const auto& [handle, stream] : streams_) {
            if (stream.freed || !stream.playing) continue;
            if (found) return nullptr;
            found = &stream;
        }
        return found;
    }
    // Streams created and not freed yet.
    std::size_t LiveCount() const {
        std::size_t live = 0;
        for (const auto& [handle, stream] : streams_) live += stream.freed ? 0 : 1;
        return live;
    }

    // Every stream ever created, freed ones included, in order.
    const std::vector<StreamHandle>& Created() const { return created_; }
    Stream& At(StreamHandle stream) { return streams_.at(stream); }
    // The last stream created.
    Stream& Last() { return streams_.at(created_.back()); }
    StreamHandle LastHandle() const { return created_.empty() ? 0 : created_.back(); }
    // Plays the stream to its end.
    void Finish(StreamHandle stream, qint64 length = 180000) {
        Stream& s = streams_.at(stream);
        s.length = length;
        s.position = length;
    }

private:
    Stream* Live(StreamHandle stream) {
        const auto found = streams_.find(stream);
        return found == streams_.end() || found->second.freed ? nullptr : &found->second;
    }
    std::map<StreamHandle, Stream> streams_;
    std::vector<StreamHandle> created_;
    StreamHandle next_ = 1;
};

}  // namespace kavra
