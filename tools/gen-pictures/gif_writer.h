#pragma once
#include <QImage>
#include <QString>
#include <QVector>

namespace kavra::art {

// Writes frames as one looping animated GIF with a shared palette. Pixels with alpha below 128
// become the transparent colour. Returns false with a message on failure.
bool WriteLoopingGif(const QString& path, const QVector<QImage>& frames, int frameDelayCs, QString* error);

}  // namespace kavra::art
