#include "ui/render/pictures.h"

#include <QHash>
#include <QPainter>

namespace kavra {

QImage Picture(const QString& name) {
    // Decoded once per run for the menu and the table alike: the menu refresh asks for the same digits
    // and flames 50 times a second. A missing picture is not remembered, so a picture library
    // registered later still shows.
    static QHash<QString, QImage> decoded;
    const auto found = decoded.constFind(name);
    if (found != decoded.constEnd()) return *found;
    QImage image(QStringLiteral(":/") + name);
    if (image.isNull()) return image;
    if (image.format() != QImage::Format_ARGB32_Premultiplied) {
        image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    }
    decoded.insert(name, image);
    return image;
}

QImage BackgroundPiece(const QImage& background, const QRect& rect, const QColor& fill) {
    QImage piece(rect.size(), QImage::Format_ARGB32_Premultiplied);
    piece.fill(fill);
    if (!background.isNull()) {
        QPainter painter(&piece);
        painter.drawImage(-rect.left(), -rect.top(), background);
    }
    return piece;
}

QImage WithGreenTransparent(const QImage& picture) {
    QImage image = picture.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if ((line[x] & 0xFFFFFF) == 0x00FF00) line[x] = 0;
        }
    }
    return image;
}

}  // namespace kavra
