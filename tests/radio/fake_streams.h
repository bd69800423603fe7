// Streams that play nothing and remember what was asked of them.
#pragma once

#include <QSet>
#include <QString>
#include <map>

#include "ui/media/audio_stream.h"

namespace kavra::testing {

class FakeStreams : public AudioStreams {
 public:
  struct Stream {
    QString url;
    bool playing = false;
    double volume = 1.0;
  };

  // Addresses that cannot be opened give handle 0, as a dead station does.
  QSet<QString> dead;

  StreamHandle CreateUrl(const QString& url) override {
    if (dead.contains(url)) return 0;
    streams[++last] = Stream{url};
    return last;
  }
  void Play(StreamHandle stream) override {
    if (streams.count(stream)) streams[stream].playing = true;
  }
  void Stop(StreamHandle stream) override {
    if (streams.count(stream)) streams[stream].playing = false;
  }
  void SetVolume(StreamHandle stream, double volume) override {
    if (streams.count(stream)) streams[stream].volume = volume;
  }
  qint64 Position(StreamHandle) const override { return 0; }
  qint64 Length(StreamHandle) const override { return 0; }
  void Free(StreamHandle stream) override { streams.erase(stream); }

  // The one stream that plays now, or null.
  const Stream* Playing() const {
    const Stream* found = nullptr;
    for (const auto& [handle, stream] : streams) {
      if (stream.playing) {
        if (found) return nullptr;
        found = &stream;
      }
    }
    return found;
  }

  std::map<StreamHandle, Stream> streams;
  StreamHandle last = 0;
};

}  // namespace kavra::testing
