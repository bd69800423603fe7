// The calendar card's background and the twelve zodiac signs of the date card.
#include <QPainterPath>
#include <array>

#include "calendar/calendar_dates.h"
#include "calendar_art.h"

namespace kavra::calendar_art {
namespace {

constexpr int kOver = 4;  // drawn larger and reduced once for clean small edges

// Converts a picture name of explicit length into a QString, because a string_view need not end in
// a null character.
QString Name(std::string_view name) { return QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size())); }

}  // namespace

void DrawCardBase(PictureSet& set) {
    // Everything is drawn at kOver times the card's pixel size and scaled down once at the end.
    // With a 60 by 100 card, the working image is 240 by 400.
    const int w = kCardWidth * kOver, h = kCardHeight * kOver;
    QImage big = art::NewImage(w, h);
    {
        QPainter p(&big);
        art::Antialias(p);
        // After this scale, every coordinate below is in card units: 0 to 60 across and 0 to 100
        // down.
        p.scale(kOver, kOver);
        const QPainterPath card = art::CardOutline(kCardWidth, kCardHeight);
        p.setClipPath(card);
        // A tear-off calendar page: warm paper with a faint grain.
        QImage paper(kCardWidth * kOver, kCardHeight * kOver, QImage::Format_ARGB32_Premultiplied);
        // Every pixel of the paper image is written, so its uninitialised contents never show.
        // c.rgb() is opaque, so the premultiplied format stores each colour unchanged. The fade
        // term darkens the paper toward the bottom; halfway down, at y = 200, it adds 0.125 to the
        // mix weight.
        for (int y = 0; y < paper.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(paper.scanLine(y));
            for (int x = 0; x < paper.width(); ++x) {
                const double grain = art::ValueNoise(x, y, 6, 71) * 0.6 + art::ValueNoise(x, y, 30, 72) * 0.4;
                const double fade = double(y) / paper.height();
                const QColor c =
                    art::Mix(QColor(255, 251, 236), QColor(241, 228, 196), 0.25 + grain * 0.5 + fade * 0.25);
                line[x] = c.rgb();
            }
        }
        // Under the scale, the 60 by 100 target maps back to 240 by 400 pixels, so the grain lands
        // one texel per pixel.
        p.drawImage(QRectF(0, 0, kCardWidth, kCardHeight), paper);
        // The bound head of the pad, with two rings through it.
        const QRectF head(0, 0, kCardWidth, 14);
        QLinearGradient red(0, 0, 0, 14);
        red.setColorAt(0, QColor(205, 40, 40));
        red.setColorAt(1, QColor(140, 18, 22));
        p.fillRect(head, red);
        p.setPen(QPen(QColor(240, 200, 110), 0.6));
        // A gold line just inside the band's lower edge and a dark line just below it give the
        // band a finished edge.
        p.drawLine(QPointF(0, 12.6), QPointF(kCardWidth, 12.6));
        p.setPen(QPen(QColor(90, 10, 12), 0.6));
        p.drawLine(QPointF(0, 14.2), QPointF(kCardWidth, 14.2));
        // The rings at x 17 and 43 sit symmetrically about the card's centre at 30. Each is a dark
        // hole at y 8.5 with a metal bar running from the top down to it, shaded across its width
        // by a narrow horizontal gradient.
        for (double x : {17.0, 43.0}) {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(50, 10, 10));
            p.drawEllipse(QPointF(x, 8.5), 2.2, 2.2);
            QLinearGradient metal(x - 2, 0, x + 2, 0);
            metal.setColorAt(0, QColor(120, 120, 130));
            metal.setColorAt(0.5, QColor(245, 245, 250));
            metal.setColorAt(1, QColor(110, 110, 120));
            p.setPen(QPen(QBrush(metal), 1.5, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(x, 0.5), QPointF(x, 8.3));
        }
        // The page's printed frame, with small suit marks in the lower corners.
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(176, 130, 60), 0.8));
        // The outer frame is inset 2.3 at the sides and ends 2.5 above the bottom (16.5 + 81 =
        // 97.5). The inner frame sits 1.2 further in on every side.
        p.drawRoundedRect(QRectF(2.3, 16.5, kCardWidth - 4.6, kCardHeight - 19), 2.5, 2.5);
        p.setPen(QPen(QColor(205, 170, 100), 0.4));
        p.drawRoundedRect(QRectF(3.5, 17.7, kCardWidth - 7, kCardHeight - 21.4), 2, 2);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(180, 40, 40, 170));
        p.drawPath(art::SuitPath(art::Suit::Hearts, QRectF(5.5, 91, 4.4, 4.4)));
        // The right mark spans 50.1 to 54.5, mirroring the left mark's 5.5 inset from the other
        // edge.
        p.drawPath(art::SuitPath(art::Suit::Diamonds, QRectF(50.1, 91, 4.4, 4.4)));
        // Clipping is turned off before the outline is stroked. Otherwise the card's own shape
        // would cut away the outer half of the border pen.
        p.setClipping(false);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(110, 80, 45), 1.0));
        p.drawPath(card);
    }
    set.Add(Name(calendar::kCardBackgroundPicture),
            big.scaled(kCardWidth, kCardHeight, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}

void DrawSigns(PictureSet& set) {
    // Fire, earth, air and water, in the order of the signs from Aries.
    static const std::array<QColor, 4> kElements{QColor(214, 74, 34), QColor(70, 140, 60), QColor(70, 150, 210),
                                                 QColor(40, 80, 170)};
    // Signs are drawn at eight times their final size: 26 × 8 = 208 pixels.
    constexpr int kBig = kSignSize * 8;
    for (int sign = 0; sign < 12; ++sign) {
        // sign % 4 cycles through the four elements, so signs 0, 4 and 8 share the first colour.
        const QColor element = kElements[static_cast<std::size_t>(sign % 4)];
        QImage big = art::NewImage(kBig, kBig);
        {
            QPainter p(&big);
            art::Antialias(p);
            const QRectF disc(6, 6, kBig - 12, kBig - 12);
            QRadialGradient body(disc.center() - QPointF(kBig * 0.15, kBig * 0.18), kBig * 0.6);
            body.setColorAt(0, art::Lighter(element, 0.45));
            body.setColorAt(1, art::Darker(element, 0.25));
            p.setBrush(body);
            // The gold rim pen is 0.045 × 208, about 9.4 pixels wide before the reduction.
            p.setPen(QPen(QBrush(art::GoldGradient(disc)), kBig * 0.045));
            p.drawEllipse(disc);
            p.setPen(QPen(QColor(90, 60, 20), kBig * 0.015));
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(disc.adjusted(-2, -2, 2, 2));
            // The glyph's code point is 0x2648 plus the sign number, so the twelve signs use
            // twelve consecutive characters.
            const QString glyph(QChar(char16_t(0x2648 + sign)));
            art::OutlinedText(p, disc.adjusted(0, kBig * 0.02, 0, 0), glyph,
                              art::MakeFont(art::Fonts::Get().sans, kBig * 0.68, true), QBrush(QColor(255, 247, 220)),
                              art::Darker(element, 0.6), kBig * 0.03, QPointF(kBig * 0.015, kBig * 0.02),
                              QColor(0, 0, 0, 120));
        }
        set.Add(Name(calendar::ZodiacPicture(sign)),
                big.scaled(kSignSize, kSignSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    }
}

}  // namespace kavra::calendar_art
