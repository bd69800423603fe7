#pragma once
// Shared helpers of the picture generators: supersampled drawing and byte-stable PNG output.

#include <QImage>
#include <QString>

namespace kavra::media {

// Pictures are drawn at this multiple of their final size and averaged down, which gives clean
// anti-aliased edges on small icons.
inline constexpr int kSupersample = 4;

QImage TransparentImage(int width, int height);
QImage ScaleDownSmooth(const QImage& large, int width, int height);

// Writes a PNG without time or text chunks, so the same picture always gives the same bytes.
bool SavePng(const QImage& image, const QString& path, QString& error);

}  // namespace kavra::media
