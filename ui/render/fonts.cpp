#include "ui/render/fonts.h"

#include <QStringList>

namespace kavra {

void InstallFontSubstitutes() {
  const QString cjk = QStringLiteral("WenQuanYi Micro Hei");
  QFont::insertSubstitutions(QStringLiteral("Comic Sans MS"),
                             {QStringLiteral("Comic Neue"), QStringLiteral("DejaVu Sans"), cjk});
  // No Fixedsys on Linux: a fixed-pitch face of similar weight.
  const QStringList fixed = {QStringLiteral("DejaVu Sans Mono"), QStringLiteral("Liberation Mono"),
                             QStringLiteral("WenQuanYi Micro Hei Mono")};
  QFont::insertSubstitutions(QStringLiteral("Fixedsys"), fixed);
  QFont::insertSubstitutions(QStringLiteral("FixedSys"), fixed);
  QFont::insertSubstitutions(QStringLiteral("Courier New"),
                             {QStringLiteral("Liberation Mono"), QStringLiteral("DejaVu Sans Mono"),
                              QStringLiteral("WenQuanYi Micro Hei Mono")});
  QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"),
                             {QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans"), cjk});
  QFont::insertSubstitutions(QStringLiteral("Arial"),
                             {QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans"), cjk});
}

QFont PixelFont(const QString& family, int pixelHeight, bool bold) {
  QFont font(family);
  font.setPixelSize(std::max(1, pixelHeight));
  font.setBold(bold);
  font.setStyleStrategy(QFont::PreferAntialias);
  return font;
}

}  // namespace kavra
