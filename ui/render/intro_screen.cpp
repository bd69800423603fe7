/*
 * Draws the intro screen into an image the caller owns: a framed panel with a many-coloured title,
 * two logos and the version text, and four glowing lights that circle the rectangle kLightPath. A
 * title colour or a light position depends only on the tick, so the panel and the lights can be
 * painted apart. IntroLightBounds and IntroTitleBounds tell a caller which pixels a tick can
 * change. IntroTitleBounds repeats PaintIntroPanel's letter layout, so the two must change
 * together. RecolourCaption is a separate per-pixel colour change chosen by a style number.
 */
#include "ui/render/intro_screen.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>

#include "ui/render/fonts.h"

namespace kavra {

namespace {

// The lights' track runs from (155, 68) to (550, 362): 395 wide, 294 high, 1378 pixels round. The
// panel sits 14 pixels inside it, and the title is centred on its centre x of 352.5.
constexpr QRectF kLightPath(155, 68, 550 - 155, 362 - 68);
constexpr int kTitleColours = 10;
constexpr int kTicksPerColour = 10;
constexpr double kLightStepPixels = 6.0;
constexpr double kLightRadius = 11.0;
constexpr int kLightBandRows = 4;
// The title's baseline is 118 pixels below the top of the track, at y = 186.
constexpr int kTitleBaseline = 68 + 118;
constexpr int kTitleShadowOffset = 3;
constexpr int kTitleMargin = 4;

QFont TitleFont() { return PixelFont(QStringLiteral("Comic Sans MS"), 80, true); }

// Centres the title on the track's centre: a title 300 pixels wide starts at 352 - 150 = 202.
// IntroTitleBounds uses the same start, so the bounds match what is drawn.
int TitleLeft(const QFontMetrics& metrics, const QString& title) {
    return static_cast<int>(kLightPath.center().x()) - metrics.horizontalAdvance(title) / 2;
}

const QColor kTitlePalette[kTitleColours] = {
    QColor(255, 215, 0),  QColor(255, 140, 0),  QColor(255, 69, 0),  QColor(220, 20, 60), QColor(218, 112, 214),
    QColor(138, 43, 226), QColor(65, 105, 225), QColor(0, 191, 255), QColor(50, 205, 50), QColor(173, 255, 47)};

}  // namespace

// Letter i takes palette entry (i + tick / 10) mod 10, so the colours move one place along the
// title every ten ticks. For example, letter 3 at tick 47 has shift 4 and gets entry 7. The outer
// "+ 10) % 10" keeps the index in 0..9 when the sum is negative, because C++ % keeps the sign of
// the left operand.
QColor IntroTitleColour(int letter, int tick) {
    const int shift = tick / kTicksPerColour;
    return kTitlePalette[((letter + shift) % kTitleColours + kTitleColours) % kTitleColours];
}

// Measures a distance d along the perimeter, 6 pixels per tick, then walks it edge by edge: along
// the top, down the right, back along the bottom and up the left. Each light starts a quarter
// perimeter (344.5) after the one before. For example, light 2 at tick 0 has d = 689; it passes
// the top (395), then the right side (294), and lands at (550, 362).
QPointF IntroLightPosition(int light, int tick) {
    const double w = kLightPath.width();
    const double h = kLightPath.height();
    const double perimeter = 2 * (w + h);
    double d = std::fmod(tick * kLightStepPixels + light * perimeter / 4, perimeter);
    const QPointF topLeft = kLightPath.topLeft();
    if (d < w) return topLeft + QPointF(d, 0);
    d -= w;
    if (d < h) return topLeft + QPointF(w, d);
    d -= h;
    if (d < w) return topLeft + QPointF(w - d, h);
    d -= w;
    return topLeft + QPointF(0, h - d);
}

// Fills the window colour, then the background, then the panel, so no earlier frame shows through.
// With a null clip the whole buffer is painted; with a clip, every step is limited to it.
void PaintIntroPanel(QImage& buffer, const IntroContent& content, int tick, const QRect& clip) {
    QPainter painter(&buffer);
    if (!clip.isNull()) painter.setClipRect(clip);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.fillRect(buffer.rect(), content.windowColour);
    if (!content.background.isNull()) {
        painter.drawImage(buffer.rect(), content.background);
    }

    // The framed panel: a dark lacquered plate with a double gold frame.
    const QRectF panel = kLightPath.adjusted(14, 14, -14, -14);
    // The plate is filled top to bottom from dark red to dark green at alpha 235, so the
    // background shows faintly through it.
    QPainterPath plate;
    plate.addRoundedRect(panel, 14, 14);
    QLinearGradient plateFill(panel.topLeft(), panel.bottomLeft());
    plateFill.setColorAt(0, QColor(40, 10, 20, 235));
    plateFill.setColorAt(1, QColor(10, 30, 20, 235));
    painter.fillPath(plate, plateFill);
    painter.setPen(QPen(QColor(212, 175, 55), 4));
    painter.drawPath(plate);
    painter.setPen(QPen(QColor(255, 230, 140), 1));
    painter.drawRoundedRect(panel.adjusted(7, 7, -7, -7), 9, 9);
    painter.setPen(QPen(QColor(212, 175, 55, 140), 2));
    painter.drawRect(kLightPath);

    // Title: every letter in its own colour of the rotating palette, with a dark shadow.
    const QFont titleFont = TitleFont();
    painter.setFont(titleFont);
    const QFontMetrics metrics(titleFont);
    const int baseline = kTitleBaseline;
    // Letters are drawn one at a time so each can take its own colour. The shadow goes first so
    // the coloured letter covers it, and x moves on by each letter's own advance, the same
    // stepping IntroTitleBounds uses.
    int x = TitleLeft(metrics, content.title);
    for (int i = 0; i < content.title.size(); ++i) {
        const QString letter = content.title.mid(i, 1);
        painter.setPen(QColor(0, 0, 0, 170));
        painter.drawText(x + kTitleShadowOffset, baseline + kTitleShadowOffset, letter);
        painter.setPen(IntroTitleColour(i, tick));
        painter.drawText(x, baseline, letter);
        x += metrics.horizontalAdvance(letter);
    }
    painter.setPen(QPen(QColor(212, 175, 55, 180), 1));
    // A gold rule 22 pixels below the baseline, 40 pixels in from each side of the panel.
    painter.drawLine(QPointF(panel.left() + 40, baseline + 22), QPointF(panel.right() - 40, baseline + 22));

    // Two copies of the logo, with the version text between them.
    const QRectF lower(panel.left(), baseline + 30, panel.width(), panel.bottom() - baseline - 44);
    // The lower area runs from 30 pixels below the baseline to 14 pixels above the panel's bottom:
    // here from y = 216, 118 pixels high. That gives logoSide = min(96, 118) = 96 and logoTop =
    // 275 - 48 = 227.
    const int logoSide = static_cast<int>(std::min(96.0, lower.height()));
    const int logoTop = static_cast<int>(lower.center().y()) - logoSide / 2;
    if (!content.logo.isNull()) {
        // The logo is fitted into a logoSide square with its aspect kept, then drawn 34 pixels in
        // from the panel's left edge and mirrored at the right.
        const QSize logoSize = content.logo.size().scaled(logoSide, logoSide, Qt::KeepAspectRatio);
        painter.drawImage(QRect(QPoint(int(panel.left()) + 34, logoTop), logoSize), content.logo);
        painter.drawImage(QRect(QPoint(int(panel.right()) - 34 - logoSize.width(), logoTop), logoSize), content.logo);
    }
    // The version text is drawn twice, centred in the lower area: a dark copy offset by (2, 2),
    // then the gold one over it.
    painter.setFont(PixelFont(QStringLiteral("Comic Sans MS"), 28, true));
    painter.setPen(QColor(0, 0, 0, 160));
    painter.drawText(lower.translated(2, 2), Qt::AlignCenter, QString::fromLatin1(kVersionText));
    painter.setPen(QColor(255, 230, 140));
    painter.drawText(lower, Qt::AlignCenter, QString::fromLatin1(kVersionText));
}

// Sets no clip and fills over what the buffer already holds, so the caller must first restore the
// pixels under the lights' old positions.
void PaintIntroLights(QImage& buffer, int tick) {
    QPainter painter(&buffer);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    for (int light = 0; light < kIntroLights; ++light) {
        const QPointF centre = IntroLightPosition(light, tick);
        // Each glow runs from near-white at the centre, through yellow, to transparent orange at
        // radius 11.
        QRadialGradient glow(centre, kLightRadius);
        glow.setColorAt(0, QColor(255, 255, 220));
        glow.setColorAt(0.35, QColor(255, 220, 60));
        glow.setColorAt(1, QColor(255, 160, 0, 0));
        painter.setPen(Qt::NoPen);
        painter.setBrush(glow);
        // A fill of more than about a hundred spans goes to worker threads, and at 50 frames a second
        // handing it over costs far more than drawing it. Drawn in bands of a few rows, a light stays
        // on this thread with the same pixels.
        const QRect bounds = IntroLightBounds(light, tick);
        // For a light centred at (155, 68), the bounds are (143, 56) with size 24 x 24, giving six
        // 4-row bands. Each band fills the same ellipse through a different clip.
        for (int top = bounds.top(); top <= bounds.bottom(); top += kLightBandRows) {
            painter.setClipRect(QRect(bounds.left(), top, bounds.width(), kLightBandRows));
            painter.drawEllipse(centre, kLightRadius, kLightRadius);
        }
    }
}

// The panel goes first, then the lights over it, the same order IntroView keeps when it redraws
// only parts.
void PaintIntro(QImage& buffer, const IntroContent& content, int tick) {
    PaintIntroPanel(buffer, content, tick);
    PaintIntroLights(buffer, tick);
}

// The 22 x 22 square around the centre is widened to whole pixels by toAlignedRect. At centre
// (155, 68) that gives (144, 57) with size 22 x 22, and the margin then makes it (143, 56) with
// size 24 x 24.
QRect IntroLightBounds(int light, int tick) {
    const QPointF centre = IntroLightPosition(light, tick);
    // One pixel more on every side for the antialiased edge.
    return QRectF(centre.x() - kLightRadius, centre.y() - kLightRadius, 2 * kLightRadius, 2 * kLightRadius)
        .toAlignedRect()
        .adjusted(-1, -1, 1, 1);
}

// The same shift IntroTitleColour uses, folded into 0..9, so that ticks 0..9 and 100..109 give the
// same key for cached title pixels.
int IntroTitleColourShift(int tick) {
    return ((tick / kTicksPerColour) % kTitleColours + kTitleColours) % kTitleColours;
}

QRect IntroTitleBounds(const QString& title) {
    const QFont titleFont = TitleFont();
    const QFontMetrics metrics(titleFont);
    int x = TitleLeft(metrics, title);
    QRect bounds;
    for (int i = 0; i < title.size(); ++i) {
        const QString letter = title.mid(i, 1);
        // boundingRect is relative to the baseline origin, so shifting it by (x, baseline) places
        // it where drawText(x, baseline) draws. Each glyph is joined with its copy 3 pixels down
        // and right for the shadow.
        const QRect glyph = metrics.boundingRect(letter).translated(x, kTitleBaseline);
        bounds |= glyph | glyph.translated(kTitleShadowOffset, kTitleShadowOffset);
        x += metrics.horizontalAdvance(letter);
    }
    // Room for antialiasing and for glyphs that reach past their reported box.
    return bounds.adjusted(-kTitleMargin, -kTitleMargin, kTitleMargin, kTitleMargin);
}

// Styles 2 to 8 change each pixel's red, green and blue and keep its alpha; any other style, or a
// null picture, returns the picture unchanged. In style 2, a pixel whose red is strongest, such as
// (200, 100, 50), becomes b = round(50 × 0.7) = 35 and g = 35 + round(165 × 0.4) = 101. In style
// 8, (200, 100, 0) becomes grey 60 + 59 + 0 = 119.
QImage RecolourCaption(const QImage& picture, int style) {
    if (style <= 1 || style > 8 || picture.isNull()) return picture;
    // ARGB32 stores each pixel as one QRgb word, which the scan-line cast below depends on.
    QImage image = picture.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            int r = qRed(line[x]), g = qGreen(line[x]), b = qBlue(line[x]);
            const int a = qAlpha(line[x]);
            switch (style) {
                case 2:
                    if (g < r && b < r) {
                        b = static_cast<int>(std::nearbyint(std::min(b, g) * 0.7));
                        g = b + static_cast<int>(std::nearbyint(std::abs(r - b) * 0.4));
                    }
                    break;
                case 3:
                    g = r;
                    break;
                case 4:
                    std::swap(r, g);
                    break;
                case 5: {
                    const int oldRed = r;
                    r = b;
                    g = b = oldRed;
                    break;
                }
                case 6:
                    std::swap(r, b);
                    break;
                case 7:
                    b = r;
                    break;
                case 8:
                    r = g = b = static_cast<int>(std::nearbyint(0.3 * r + 0.59 * g + 0.11 * b));
                    break;
            }
            line[x] = qRgba(r, g, b, a);
        }
    }
    return image;
}

}  // namespace kavra
