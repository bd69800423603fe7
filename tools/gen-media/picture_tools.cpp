#include "picture_tools.h"

#include <QImageWriter>
#include <QSaveFile>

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
    // QSaveFile replaces the file only when everything was written, so a failed run leaves no
    // half picture that the build would take as up to date.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        error = path + ": " + file.errorString();
        return false;
    }
    QImageWriter writer(&file, "png");
    writer.setQuality(0);  // smallest file; PNG stays lossless
    if (!writer.write(image.convertToFormat(QImage::Format_ARGB32))) {
        error = path + ": " + writer.errorString();
        return false;
    }
    if (!file.commit()) {
        error = path + ": " + file.errorString();
        return false;
    }
    return true;
}

}  // namespace kavra::media
