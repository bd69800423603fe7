// The secondary windows' library pictures: the dark design-4 backgrounds, the gold lettered titles
// (design 3 over its ribbon, design 4 over the background) and the red design-1 headings, each in
// the eight languages that have lettered pictures where its name carries the language code.
#include <QSet>
#include <cmath>
#include <string>

#include "graphics_art.h"
#include "ui/render/window_pictures.h"
#include "words/words.h"

namespace kavra::art {

namespace {

constexpr int kLetteredLanguages = 8;  // Japanese and Korean read the English pictures

QString Name(std::string_view text) { return QString::fromUtf8(text.data(), int(text.size())); }

QString Word(int language, std::string_view key) {
    static const kavra::Words words;
    return QString::fromStdString(words.WordIn(language, key));
}

bool IsCjk(const QString& text) {
    for (const QChar c : text) {
        if (c.unicode() >= 0x2E80) return true;
    }
    return false;
}

// The largest font (up to maxSize) whose text fits the width; a Chinese title uses the CJK face.
QFont Fitted(const QString& family, const QString& text, double maxSize, double width) {
    const QString face = IsCjk(text) ? Fonts::Get().cjk : family;
    double size = maxSize;
    QFont font = MakeFont(face, size, true);
    while (size > 9 && QFontMetricsF(font).horizontalAdvance(text) > width) {
        size -= 1;
        font = MakeFont(face, size, true);
    }
    return font;
}

QLinearGradient RedLetters(const QRectF& rect) {
    QLinearGradient gradient(rect.topLeft(), rect.bottomLeft());
    gradient.setColorAt(0.0, QColor(255, 170, 150));
    gradient.setColorAt(0.35, QColor(235, 30, 25));
    gradient.setColorAt(0.7, QColor(150, 0, 0));
    gradient.setColorAt(1.0, QColor(210, 25, 15));
    return gradient;
}

// Gold letters with a dark outline and a soft shadow, centred in the picture, at most `room` wide
// and clear of `keepClear` (the design-4 icon, which runs over the title's corner).
QImage GoldTitle(const QString& text, int width, int height, double room, const QRectF& keepClear = QRectF()) {
    QImage image = NewImage(width, height);
    QPainter p(&image);
    Antialias(p);
    QFont font = Fitted(Fonts::Get().serif, text, std::min(40.0, height * 0.42), room);
    QPainterPath letters = TextPath(QRectF(0, 0, width, height), text, font);
    // The diamonds beside the word reach 20 pixels past it.
    for (double size = font.pixelSize();
         !keepClear.isEmpty() && letters.boundingRect().adjusted(-20, -4, 20, 4).intersects(keepClear) && size > 10;) {
        font = MakeFont(font.family(), --size, true);
        letters = TextPath(QRectF(0, 0, width, height), text, font);
    }
    const QRectF bounds = letters.boundingRect();
    p.setPen(QPen(QColor(0, 0, 0, 120), 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(QColor(0, 0, 0, 120));
    p.drawPath(letters.translated(2.5, 2.5));
    p.setPen(QPen(QColor(70, 35, 0), 3.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(letters);
    p.setPen(QPen(QColor(255, 245, 200), 0.8));
    p.setBrush(QBrush(GoldGradient(bounds)));
    p.drawPath(letters);
    // A small diamond of light on each side of the word.
    for (const double x : {bounds.left() - 14, bounds.right() + 14}) {
        if (x < 6 || x > width - 6) continue;
        p.setPen(QPen(QColor(70, 35, 0), 0.8));
        p.setBrush(QBrush(GoldGradient(QRectF(x - 5, bounds.center().y() - 7, 10, 14))));
        p.drawPath(SuitPath(Suit::Diamonds, QRectF(x - 5, bounds.center().y() - 7, 10, 14)));
    }
    return image;
}

// Red lettering with black outline between two flourishes ending in suits, on no background: the
// heading strip of design 1 shows the window colour around it.
QImage RedHeading(const QString& text, int width, int height) {
    QImage image = NewImage(width, height);
    QPainter p(&image);
    Antialias(p);
    const QFont font = Fitted(Fonts::Get().liberationSerif, text, height * 0.66, width - 90.0);
    const QPainterPath letters = TextPath(QRectF(0, 1, width, height), text, font);
    const QRectF bounds = letters.boundingRect();
    p.setPen(QPen(QColor(0, 0, 0, 90), 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(QColor(0, 0, 0, 90));
    p.drawPath(letters.translated(2, 2));
    p.setPen(QPen(QColor(70, 0, 0), 2.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(letters);
    p.setPen(QPen(QColor(255, 220, 210), 0.7));
    p.setBrush(QBrush(RedLetters(bounds)));
    p.drawPath(letters);
    const double y = height / 2.0 + 1;
    const double gap = 12;
    const QColor line(120, 0, 0);
    for (int side = 0; side < 2; ++side) {
        const double inner = side == 0 ? bounds.left() - gap : bounds.right() + gap;
        const double outer = side == 0 ? 8.0 : width - 8.0;
        if ((side == 0 && inner - 30 < outer) || (side == 1 && inner + 30 > outer)) continue;
        const double suitX = side == 0 ? inner - 16 : inner;
        const QRectF suitBox(suitX, y - 8, 16, 16);
        p.setPen(QPen(line, 1.4, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(outer, y), QPointF(side == 0 ? suitX - 4 : suitX + 20, y));
        p.setPen(QPen(QColor(60, 0, 0), 0.8));
        p.setBrush(QBrush(RedLetters(suitBox)));
        p.drawPath(SuitPath(side == 0 ? Suit::Hearts : Suit::Diamonds, suitBox));
        p.setBrush(line);
        p.setPen(Qt::NoPen);
        p.drawEllipse(QPointF(outer, y), 2.2, 2.2);
    }
    return image;
}

// The design-4 window: black velvet with a violet glow under the title, a damask of suits, a thin
// gold frame and suit corners.
QImage DarkBackground(int width, int height, uint32_t seed) {
    QImage image = Velvet(width, height, QColor(34, 10, 52), seed, 0.7);
    QPainter p(&image);
    Antialias(p);
    QRadialGradient glow(QPointF(width / 2.0, 24), std::max(width, 160) * 0.55);
    glow.setColorAt(0.0, QColor(150, 60, 210, 110));
    glow.setColorAt(1.0, QColor(150, 60, 210, 0));
    p.fillRect(QRectF(0, 0, width, height), glow);
    const Suit suits[] = {Suit::Spades, Suit::Hearts, Suit::Clubs, Suit::Diamonds};
    int index = 0;
    for (int y = 70; y < height - 10; y += 46) {
        for (int x = (y / 46) % 2 ? 18 : 41; x < width - 10; x += 46) {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(190, 140, 255, 14));
            p.drawPath(SuitPath(suits[index++ % 4], QRectF(x - 7, y - 7, 14, 14)));
        }
    }
    const QRectF frame(3.5, 3.5, width - 7.0, height - 7.0);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0, 0, 0, 160), 3));
    p.drawRoundedRect(frame.translated(1, 1), 8, 8);
    p.setPen(QPen(QBrush(GoldGradient(frame)), 1.6));
    p.drawRoundedRect(frame, 8, 8);
    p.setPen(QPen(QColor(200, 175, 50, 90), 0.8));
    p.drawRoundedRect(frame.adjusted(4, 4, -4, -4), 5, 5);
    const QPointF corners[] = {{16, 16}, {width - 16.0, 16}, {16, height - 16.0}, {width - 16.0, height - 16.0}};
    for (int i = 0; i < 4; ++i) {
        const QRectF box(corners[i] - QPointF(6, 6), QSizeF(12, 12));
        p.setPen(QPen(QColor(60, 30, 0), 0.6));
        p.setBrush(QBrush(GoldGradient(box)));
        p.drawPath(SuitPath(suits[i], box));
    }
    return image;
}

// Where a lettered picture lands over its ribbon: the picture is as large as needed for the
// ribbon's centre to be the picture's centre at the table's offset.
QSize LetteredSize(const WindowPictures& window) {
    const int headingWidth = window.width - 2 * kHeadingLeft;
    const QString lenta = Name(window.lenta);
    const int ribbonWidth = lenta.mid(6, 3).toInt();
    const int ribbonHeight = lenta.mid(10, 3).toInt();
    const int ribbonX = window.lentaX == kCentred ? (headingWidth - ribbonWidth) / 2 : window.lentaX;
    if (window.letteredX == kCentred) return QSize(headingWidth, ribbonHeight);
    const double centreX = ribbonX + ribbonWidth / 2.0, centreY = ribbonHeight / 2.0;
    return QSize(int(std::lround(2 * (centreX - window.letteredX))),
                 int(std::lround(2 * (centreY - window.letteredY))));
}

int LentaHeight(const WindowPictures& window) {
    const QString lenta = Name(window.lenta);
    return lenta.isEmpty() ? kDesign1HeadingHeight : lenta.mid(10, 3).toInt();
}

int RibbonWidthOf(std::string_view lenta) { return Name(lenta).mid(6, 3).toInt(); }

int RibbonWidth(std::string_view ribbon) { return Name(ribbon).mid(4).toInt(); }

}  // namespace

void DrawWindowDesigns(PictureSet& set) {
    // Backgrounds and lettered titles share names ("GFormSpeed", "GFormSpeed" + code): one set each.
    QSet<QString> backgrounds, letteredTitles, headings;
    uint32_t seed = 4000;
    for (const WindowPictures& window : kWindowPictures) {
        ++seed;
        // Several windows share a background or a lettered title: the first row draws it.
        const QString background = Name(window.background);
        if (!background.isEmpty() && !backgrounds.contains(background)) {
            backgrounds.insert(background);
            // Design 4 keeps the layout of design 3: the client is taller than in design 1 by
            // the ribbon's growth over the design-1 heading.
            const int height = window.height + LentaHeight(window) - kDesign1HeadingHeight;
            set.AddJpeg(background, DarkBackground(window.width, height, seed));
        }
        const QString lettered = Name(window.lettered);
        if (!lettered.isEmpty() && !letteredTitles.contains(lettered)) {
            letteredTitles.insert(lettered);
            const QSize size = LetteredSize(window);
            // The word stays on the ribbon's band, clear of its folded ends (and in design 4 of
            // the icons in the top corners).
            const double room = RibbonWidthOf(window.lenta) * 0.74;
            const std::string_view key = window.code == "Acc" ? std::string_view("My account") : window.titleKey;
            if (window.letteredLanguage) {
                for (int language = 0; language < kLetteredLanguages; ++language) {
                    set.Add(lettered + Name(kavra::ImageLanguageCode(language)),
                            GoldTitle(Word(language, key).toUpper(), size.width(), size.height(), room));
                }
            } else {
                set.Add(lettered, GoldTitle(Word(kavra::kEnglish, key).toUpper(), size.width(), size.height(), room));
            }
            // The same title in the languages the pictures above do not speak; longer words keep
            // clear of the icon that design 4 runs beside them.
            const QRectF icon = window.iconFrames > 0 ? QRectF(window.iconX, window.iconY, kWindowIconSize, kWindowIconSize)
                                                      : QRectF();
            for (int language = 0; language < kavra::kLanguageCount; ++language) {
                if (!kavra::HasOwnLanguageTitle(window, language)) continue;
                set.Add(QString::fromStdString(kavra::OwnLanguageTitle(window.lettered, language)),
                        GoldTitle(Word(language, key).toUpper(), size.width(), size.height(), room, icon));
            }
        }
        const QString heading = Name(window.heading);
        if (!heading.isEmpty() && !headings.contains(heading)) {
            headings.insert(heading);
            // As wide as the design-2 plate, and never so narrow that the word turns small.
            const int width = std::min(std::max(RibbonWidth(window.ribbon), 300), window.width - 2 * kHeadingLeft);
            const std::string_view key = window.code == "Acc" ? std::string_view("My account") : window.titleKey;
            if (window.headingLanguage) {
                for (int language = 0; language < kLetteredLanguages; ++language) {
                    set.Add(heading + Name(kavra::ImageLanguageCode(language)),
                            RedHeading(Word(language, key), width, kDesign1HeadingHeight));
                }
            } else {
                set.Add(heading, RedHeading(Word(kavra::kEnglish, key), width, kDesign1HeadingHeight));
            }
        }
    }
    for (const ExtraLettering& extra : kExtraLettering) {
        for (int language = 0; language < kLetteredLanguages; ++language) {
            const QString name = Name(extra.name) + Name(kavra::ImageLanguageCode(language));
            const QString text = Word(language, extra.word);
            set.Add(name, extra.heading ? RedHeading(text, 430, kDesign1HeadingHeight)
                                        : GoldTitle(text.toUpper(), 430, 100, 300));
        }
    }
}

}  // namespace kavra::art
