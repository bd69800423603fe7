#include "ui/render/window_design.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QPalette>
#include <QResource>
#include <cmath>

#include "ui/render/pictures.h"

namespace kavra {

QColor ShadowColour(const QColor& colour) {
  const auto half = [](int v) { return static_cast<int>(std::nearbyint(v / 2.0)); };
  return QColor(half(colour.red()), half(colour.green()), half(colour.blue()));
}

void ShadowText(const QString& text, int x1, int x2, char alignment, const QColor& colour,
                QPainter& painter, int y) {
  const int width = painter.fontMetrics().horizontalAdvance(text);
  int x = x1;
  if (alignment == 'c') x = x1 + (x2 - x1 - width) / 2;
  if (alignment == 'r') x = x2 - width;
  const int baseline = y + painter.fontMetrics().ascent();
  painter.setPen(ShadowColour(colour));
  painter.drawText(x + 1, baseline + 1, text);
  painter.setPen(colour);
  painter.drawText(x, baseline, text);
}

QString FindLibraryFile(const QString& appFolder, const QString& fileName) {
  const QDir folder(appFolder.isEmpty() ? QStringLiteral(".") : appFolder);
  for (const QString& path : {folder.filePath(fileName), folder.filePath(QStringLiteral("../") + fileName)}) {
    if (QFileInfo(path).isFile()) return QFileInfo(path).absoluteFilePath();
  }
  return {};
}

GraphicsLibraryPass::GraphicsLibraryPass(const QString& appFolder)
    : path_(FindLibraryFile(appFolder, QString::fromLatin1(kGraphicsLibraryFile.data(), kGraphicsLibraryFile.size()))) {
  // A damaged file is refused by the resource reader and counts as missing.
  open_ = !path_.isEmpty() && QResource::registerResource(path_);
}

GraphicsLibraryPass::~GraphicsLibraryPass() {
  if (open_) QResource::unregisterResource(path_);
}

QImage GraphicsLibraryPass::Picture(const QString& name) const {
  if (!open_ || name.isEmpty()) return {};
  QImage image(QStringLiteral(":/") + name);
  if (!image.isNull() && image.format() != QImage::Format_ARGB32_Premultiplied) {
    image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  }
  return image;
}

}  // namespace kavra
