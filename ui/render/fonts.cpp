#include "ui/render/fonts.h"

#include <QFontMetrics>
#include <QStringList>

namespace kavra {

void InstallFontSubstitutes() {
    const QString cjk = QStringLiteral("WenQuanYi Micro Hei");
    const QString cjkMono = QStringLiteral("WenQuanYi Micro Hei Mono");
    // A rounded, informal face in the spirit of the named one that, unlike Comic Neue, has
    // Cyrillic letters: a name in two scripts must not switch faces halfway through.
    const QStringList informal = {QStringLiteral("Comfortaa"), QStringLiteral("DejaVu Sans"), cjk};
    QFont::insertSubstitutions(QStringLiteral("Comic Sans MS"), informal);
    // No Fixedsys on Linux: a fixed-pitch face of similar weight.
    const QStringList fixed = {QStringLiteral("DejaVu Sans Mono"), QStringLiteral("Liberation Mono"), cjkMono};
    QFont::insertSubstitutions(QStringLiteral("Fixedsys"), fixed);
    QFont::insertSubstitutions(QStringLiteral("FixedSys"), fixed);
    QFont::insertSubstitutions(QStringLiteral("Courier New"),
                               {QStringLiteral("Liberation Mono"), QStringLiteral("DejaVu Sans Mono"), cjkMono});
    const QStringList plain = {QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans"), cjk};
    QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"), plain);
    QFont::insertSubstitutions(QStringLiteral("Arial"), plain);
}

QFont PixelFont(const QString& family, int pixelHeight, bool bold) {
    QFont font(family);
    font.setPixelSize(std::max(1, pixelHeight));
    font.setBold(bold);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

QFont FontFittingWidth(const QFont& font, const QString& text, int width, int smallestPixelSize) {
    QFont fitted = font;
    int size = fitted.pixelSize();
    if (size <= 0) return fitted;  // a point-sized font: callers here always size in pixels
    const int needed = QFontMetrics(fitted).horizontalAdvance(text);
    if (needed <= width) return fitted;
    // A proportional first guess, then single steps either way: advances do not scale exactly with
    // the size, so the guess may be a pixel too small or too large.
    const int designSize = size;
    const auto advanceAt = [&](int pixelSize) {
        fitted.setPixelSize(pixelSize);
        return QFontMetrics(fitted).horizontalAdvance(text);
    };
    size = std::max(smallestPixelSize, std::min(designSize - 1, designSize * std::max(width, 0) / std::max(needed, 1)));
    while (size + 1 < designSize && advanceAt(size + 1) <= width) ++size;
    while (size > smallestPixelSize && advanceAt(size) > width) --size;
    fitted.setPixelSize(size);
    return fitted;
}

}  // namespace kavra
