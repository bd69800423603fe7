#include "picture_tools.h"

#include <QImageWriter>

namespace kavra::media {

QImage TransparentImage(int width, int height) {
  QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  return image;
}

QImage ScaleDownSmooth(const QImage& large, int width, int height) {
  return large.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

bool SavePng(const QImage& image, const QString& path, QString& error) {
  QImageWriter writer(path, "png");
  writer.setQuality(0);  // smallest file; PNG stays lossless
  if (!writer.write(image.convertToFormat(QImage::Format_ARGB32))) {
    error = path + ": " + writer.errorString();
    return false;
  }
  return true;
}

}  // namespace kavra::media
