/*
 * Implements the generator's shared drawing helpers: a name-keyed picture store, font faces loaded
 * once from fixed files, colour mixing, outlined text, suit and star shapes, key-colour
 * transparency, small card indices, hashed value noise and a printed card back. PictureSet keeps
 * one Picture per name in a sorted map, so a repeated name keeps the last picture, and Get finds
 * only pictures added before it is called. MakeFont goes through Fonts::Get, so the first font
 * request loads every face and throws if any file yields no family. PaintCardBack builds on
 * CardOutline, SuitPath and the caller's pattern callback.
 */
#include "art.h"

#include <QFontDatabase>
#include <QStringList>
#include <cmath>
#include <stdexcept>

namespace kavra::art {

Sources& Sources::Get() {
    // A function-local static, created on the first call; every caller shares this one instance
    // for the whole run.
    static Sources sources;
    return sources;
}

void PictureSet::Add(const QString& name, const QImage& image) {
    Picture picture;
    picture.name = name;
    // NewImage draws in premultiplied ARGB; stored pictures are converted to straight ARGB32.
    picture.image = image.convertToFormat(QImage::Format_ARGB32);
    pictures_[name] = picture;
}

void PictureSet::AddJpeg(const QString& name, const QImage& image) {
    Picture picture;
    picture.name = name;
    // RGB32 drops the alpha channel, which JPEG cannot hold.
    picture.image = image.convertToFormat(QImage::Format_RGB32);
    picture.format = Picture::Format::Jpeg;
    pictures_[name] = picture;
}

void PictureSet::AddGif(const QString& name, const QVector<QImage>& frames, int frameDelayCs) {
    Picture picture;
    picture.name = name;
    picture.format = Picture::Format::Gif;
    for (const QImage& frame : frames) picture.frames.push_back(frame.convertToFormat(QImage::Format_ARGB32));
    // The first frame doubles as the still returned by Get; with no frames, value(0) yields a null
    // image.
    picture.image = picture.frames.value(0);
    picture.frameDelayCs = frameDelayCs;
    pictures_[name] = picture;
}

QImage PictureSet::Get(const QString& name) const {
    auto found = pictures_.find(name);
    // Throws instead of returning an empty image, so a group that reads a picture before its
    // producer has run stops the generator.
    if (found == pictures_.end()) throw std::runtime_error("picture drawn out of order: " + name.toStdString());
    return found->second.image;
}

static QString LoadFamily(const QString& path) {
    const int id = QFontDatabase::addApplicationFont(path);
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    // A file that fails to load gives id -1 and no families, so a missing font is fatal rather
    // than silently replaced.
    if (families.isEmpty()) throw std::runtime_error("font file missing: " + path.toStdString());
    return families.first();
}

Fonts& Fonts::Get() {
    // The lambda runs once. The companion weights are loaded only to register them with the font
    // database; their family names are not kept.
    static Fonts fonts = [] {
        Fonts f;
        f.comic = LoadFamily("/usr/share/fonts/opentype/comic-neue/ComicNeue-Bold.otf");
        LoadFamily("/usr/share/fonts/opentype/comic-neue/ComicNeue-Regular.otf");
        f.serif = LoadFamily("/usr/share/fonts/truetype/dejavu/DejaVuSerif-Bold.ttf");
        LoadFamily("/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf");
        f.sans = LoadFamily("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf");
        LoadFamily("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
        f.liberationSerif = LoadFamily("/usr/share/fonts/truetype/liberation2/LiberationSerif-BoldItalic.ttf");
        LoadFamily("/usr/share/fonts/truetype/liberation2/LiberationSerif-Bold.ttf");
        f.cjk = LoadFamily("/usr/share/fonts/truetype/wqy/wqy-microhei.ttc");
        return f;
    }();
    return fonts;
}

QFont MakeFont(const QString& family, double pixelSize, bool bold, bool italic) {
    QFont font(family);
    // Rounds to the nearest whole pixel with a floor of 1, e.g. 11.35 becomes 11 and 0.3 becomes
    // 1.
    font.setPixelSize(std::max(1, int(std::lround(pixelSize))));
    font.setBold(bold);
    font.setItalic(italic);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setStyleStrategy(QFont::PreferAntialias);
    // Letters outside the face (Cyrillic in Comic Neue, Chinese anywhere) come from fixed faces.
    font.setFamilies({family, Fonts::Get().sans, Fonts::Get().cjk});
    return font;
}

QImage NewImage(int width, int height, QColor fill) {
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(fill);
    return image;
}

void Antialias(QPainter& painter) {
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setRenderHint(QPainter::TextAntialiasing);
}

QColor Mix(QColor a, QColor b, double t) {
    // Interpolates each channel, alpha included, and rounds. t = 0 gives a and t = 1 gives b; red
    // 200 towards 0 at t = 0.25 gives 150.
    auto lerp = [t](int x, int y) { return int(std::lround(x + (y - x) * t)); };
    return QColor(lerp(a.red(), b.red()), lerp(a.green(), b.green()), lerp(a.blue(), b.blue()),
                  lerp(a.alpha(), b.alpha()));
}

// The target keeps c's alpha, so Lighter and Darker change only the colour.
QColor Lighter(QColor c, double amount) { return Mix(c, QColor(255, 255, 255, c.alpha()), amount); }
QColor Darker(QColor c, double amount) { return Mix(c, QColor(0, 0, 0, c.alpha()), amount); }

QPainterPath TextPath(const QRectF& rect, const QString& text, const QFont& font, int flags) {
    QPainterPath path;
    QFontMetricsF metrics(font);
    // addText places the baseline at the given point, so alignment is computed by hand. The
    // default is left and top. Horizontal centring uses the advance width. Vertical centring puts
    // the baseline at centre + (ascent - descent) / 2; with ascent 20, descent 5 and centre 30,
    // that is 37.5.
    const double width = metrics.horizontalAdvance(text);
    double x = rect.left();
    if (flags & Qt::AlignHCenter) x = rect.center().x() - width / 2;
    else if (flags & Qt::AlignRight) x = rect.right() - width;
    double y = rect.top() + metrics.ascent();
    if (flags & Qt::AlignVCenter) y = rect.center().y() + (metrics.ascent() - metrics.descent()) / 2;
    else if (flags & Qt::AlignBottom) y = rect.bottom() - metrics.descent();
    path.addText(QPointF(x, y), font, text);
    return path;
}

void OutlinedText(QPainter& painter, const QRectF& rect, const QString& text, const QFont& font, const QBrush& fill,
                  QColor outline, double outlineWidth, QPointF shadowOffset, QColor shadow, int flags) {
    const QPainterPath path = TextPath(rect, text, font, flags);
    // save and restore leave the caller's pen, brush and render hints unchanged.
    painter.save();
    Antialias(painter);
    // The shadow is stroked and filled first, so the outline and fill cover it; a fully
    // transparent shadow is skipped.
    if (shadow.alpha() > 0) {
        painter.setPen(QPen(shadow, outlineWidth * 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(shadow);
        painter.drawPath(path.translated(shadowOffset));
    }
    if (outlineWidth > 0) {
        // The pen is twice the width because a stroke is centred on the path; the inner half is
        // covered by the fill, leaving outlineWidth visible outside.
        painter.setPen(QPen(outline, outlineWidth * 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(path);
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawPath(path);
    painter.restore();
}

// Each shape is built in a unit box and then mapped. Scaling after translating maps a point p to
// box.topLeft + p * box.size. For example, (0.5, 0.96) in a box at (10, 20) of size 8 x 8 lands at
// (14, 27.68).
QPainterPath SuitPath(Suit suit, const QRectF& box) {
    QPainterPath path;
    switch (suit) {
        case Suit::Hearts:
            path.moveTo(0.5, 0.96);
            path.cubicTo(0.12, 0.66, 0.0, 0.47, 0.0, 0.3);
            path.cubicTo(0.0, 0.1, 0.14, 0.02, 0.28, 0.02);
            path.cubicTo(0.4, 0.02, 0.48, 0.1, 0.5, 0.22);
            path.cubicTo(0.52, 0.1, 0.6, 0.02, 0.72, 0.02);
            path.cubicTo(0.86, 0.02, 1.0, 0.1, 1.0, 0.3);
            path.cubicTo(1.0, 0.47, 0.88, 0.66, 0.5, 0.96);
            break;
        case Suit::Diamonds:
            path.moveTo(0.5, 0.0);
            path.quadTo(0.68, 0.28, 0.9, 0.5);
            path.quadTo(0.68, 0.72, 0.5, 1.0);
            path.quadTo(0.32, 0.72, 0.1, 0.5);
            path.quadTo(0.32, 0.28, 0.5, 0.0);
            break;
        case Suit::Spades:
            path.moveTo(0.5, 0.0);
            path.cubicTo(0.36, 0.18, 0.0, 0.36, 0.0, 0.58);
            path.cubicTo(0.0, 0.75, 0.14, 0.82, 0.27, 0.82);
            path.cubicTo(0.37, 0.82, 0.44, 0.77, 0.47, 0.7);
            path.quadTo(0.45, 0.9, 0.28, 1.0);
            path.lineTo(0.72, 1.0);
            path.quadTo(0.55, 0.9, 0.53, 0.7);
            path.cubicTo(0.56, 0.77, 0.63, 0.82, 0.73, 0.82);
            path.cubicTo(0.86, 0.82, 1.0, 0.75, 1.0, 0.58);
            path.cubicTo(1.0, 0.36, 0.64, 0.18, 0.5, 0.0);
            break;
        case Suit::Clubs: {
            QPainterPath parts;
            parts.addEllipse(QPointF(0.5, 0.25), 0.22, 0.22);
            parts.addEllipse(QPointF(0.25, 0.58), 0.22, 0.22);
            parts.addEllipse(QPointF(0.75, 0.58), 0.22, 0.22);
            parts.addEllipse(QPointF(0.5, 0.5), 0.12, 0.12);
            QPainterPath stem;
            stem.moveTo(0.46, 0.5);
            stem.quadTo(0.45, 0.88, 0.28, 1.0);
            stem.lineTo(0.72, 1.0);
            stem.quadTo(0.55, 0.88, 0.54, 0.5);
            stem.closeSubpath();
            // With winding fill, the overlapping ellipses count as solid, so the union gives one
            // outline without holes.
            parts.setFillRule(Qt::WindingFill);
            stem.setFillRule(Qt::WindingFill);
            path = parts.united(stem);
            break;
        }
    }
    // Closes the last subpath of shapes whose drawing ends without closing it.
    path.closeSubpath();
    QTransform transform;
    transform.translate(box.left(), box.top());
    transform.scale(box.width(), box.height());
    return transform.map(path);
}

QPainterPath StarPath(QPointF centre, double outer, double inner, int points, double rotationDegrees) {
    QPainterPath path;
    for (int i = 0; i < points * 2; ++i) {
        const double radius = (i % 2 == 0) ? outer : inner;
        // With the default rotation of -90 degrees the first tip points straight up; each vertex
        // advances 180 / points degrees.
        const double angle = (rotationDegrees + i * 180.0 / points) * M_PI / 180.0;
        const QPointF point(centre.x() + radius * std::cos(angle), centre.y() + radius * std::sin(angle));
        if (i == 0) path.moveTo(point);
        else path.lineTo(point);
    }
    path.closeSubpath();
    return path;
}

QLinearGradient GoldGradient(const QRectF& rect) {
    QLinearGradient gradient(rect.topLeft(), rect.bottomLeft());
    gradient.setColorAt(0.0, QColor(255, 247, 200));
    gradient.setColorAt(0.35, QColor(246, 205, 90));
    gradient.setColorAt(0.55, QColor(196, 140, 30));
    gradient.setColorAt(0.8, QColor(240, 196, 80));
    gradient.setColorAt(1.0, QColor(150, 100, 20));
    return gradient;
}

QLinearGradient SilverGradient(const QRectF& rect) {
    QLinearGradient gradient(rect.topLeft(), rect.bottomLeft());
    gradient.setColorAt(0.0, QColor(250, 250, 252));
    gradient.setColorAt(0.45, QColor(190, 194, 200));
    gradient.setColorAt(0.55, QColor(140, 146, 154));
    gradient.setColorAt(1.0, QColor(215, 218, 224));
    return gradient;
}

QImage HardenAlpha(const QImage& image, int threshold) {
    QImage result = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < result.height(); ++y) {
        // In straight ARGB32 the colour bits are independent of alpha. Forcing the top byte to
        // 0xFF keeps the drawn colour, while pixels below the threshold become transparent black;
        // at 128, alpha 127 clears and 128 turns opaque.
        auto* line = reinterpret_cast<QRgb*>(result.scanLine(y));
        for (int x = 0; x < result.width(); ++x) {
            const int alpha = qAlpha(line[x]);
            line[x] = alpha < threshold ? qRgba(0, 0, 0, 0) : (line[x] | 0xFF000000u);
        }
    }
    return result;
}

QImage OnKeyColour(const QImage& image, QColor key, int threshold) {
    QImage result = HardenAlpha(image, threshold);
    for (int y = 0; y < result.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(result.scanLine(y));
        for (int x = 0; x < result.width(); ++x)
            if (qAlpha(line[x]) == 0) line[x] = key.rgb();
    }
    return result.convertToFormat(QImage::Format_RGB32);
}

QPainterPath CardOutline(int width, int height) {
    // Cards narrower than 100 px, such as the 71 px small faces, get the smaller corner radius.
    const double radius = width < 100 ? 4.5 : 8.0;
    QPainterPath path;
    // The half-pixel inset keeps a 1 px outline stroke inside the image.
    path.addRoundedRect(QRectF(0.5, 0.5, width - 1.0, height - 1.0), radius, radius);
    return path;
}

void DrawSmallIndex(QPainter& painter, int rank, Suit suit, QColor ink, int width, int height) {
    static constexpr const char* kRankIndex[] = {"2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K", "A"};
    // Ranks 9 to 11 are J, Q and K, whose cover is narrower. Rank 8 is "10", which gets the
    // tighter stretch so its two digits fit.
    const bool court = rank >= 9 && rank <= 11;
    QFont font = MakeFont(Fonts::Get().sans, 12, true);
    font.setStretch(rank == 8 ? 70 : 90);
    for (int corner = 0; corner < 2; ++corner) {
        painter.save();
        // The second pass translates to the far corner and rotates 180 degrees, so the same code
        // draws the upside-down index at the bottom right.
        if (corner == 1) {
            painter.translate(width, height);
            painter.rotate(180);
        }
        const double coverWidth = court ? 10.0 : 13.0;
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(255, 255, 255));
        // The white cover hides the deck's own index under the larger one.
        painter.drawRect(QRectF(1.5, 1.5, coverWidth, 24));
        painter.setPen(ink);
        painter.setFont(font);
        painter.drawText(QRectF(0.5, 1, coverWidth + 2, 13), Qt::AlignHCenter | Qt::AlignTop, kRankIndex[rank]);
        painter.setPen(Qt::NoPen);
        painter.setBrush(ink);
        const double symbol = 8.5;
        // Centres the 8.5 px suit under the rank: with a 13 px cover, x = 1.5 + (14 - 8.5) / 2 =
        // 4.25.
        painter.drawPath(SuitPath(suit, QRectF(1.5 + (coverWidth + 1 - symbol) / 2, 14.5, symbol, symbol)));
        painter.restore();
    }
}

namespace {

double LatticeValue(int x, int y, uint32_t seed) {
    // Unsigned multiplication wraps modulo 2^32, which is well defined. The mixed 16 low bits are
    // scaled to 0..1.
    uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return ((h ^ (h >> 16)) & 0xFFFF) / 65535.0;
}

}  // namespace

double ValueNoise(double x, double y, double cell, uint32_t seed) {
    const double fx = x / cell, fy = y / cell;
    // floor keeps negative coordinates on the correct lattice cell.
    const int ix = int(std::floor(fx)), iy = int(std::floor(fy));
    const double tx = fx - ix, ty = fy - iy;
    // Smoothstep weights 3t² - 2t³ remove creases at cell edges: t = 0.5 stays 0.5 and t = 0.25
    // becomes 0.15625. The result blends the four corner values bilinearly.
    const double sx = tx * tx * (3 - 2 * tx), sy = ty * ty * (3 - 2 * ty);
    const double a = LatticeValue(ix, iy, seed), b = LatticeValue(ix + 1, iy, seed);
    const double c = LatticeValue(ix, iy + 1, seed), d = LatticeValue(ix + 1, iy + 1, seed);
    return (a + (b - a) * sx) + ((c + (d - c) * sx) - (a + (b - a) * sx)) * sy;
}

QImage PaintCardBack(const BackPrint& print, int width, int height) {
    QImage back = NewImage(width, height);
    QPainter p(&back);
    Antialias(p);
    const QPainterPath outline = CardOutline(width, height);
    // setClipPath replaces the clip, so the later panel clip limits the pattern, vignette and
    // medallion to the inner panel.
    p.setClipPath(outline);
    p.fillRect(back.rect(), QColor(252, 252, 248));
    const double margin = width * 0.07;
    const QRectF inner(margin, margin, width - 2 * margin, height - 2 * margin);
    QPainterPath innerPath;
    innerPath.addRoundedRect(inner, width * 0.04, width * 0.04);
    p.setClipPath(innerPath);
    // The pattern unit is width / 7.5, about 9.5 px on a 71 px card; an empty pattern leaves the
    // white panel.
    if (print.pattern) print.pattern(p, inner, width / 7.5);
    // A soft vignette gives the print some depth.
    QRadialGradient shade(inner.center(), inner.height() * 0.75);
    shade.setColorAt(0.0, QColor(255, 255, 255, print.vignetteLight));
    shade.setColorAt(1.0, QColor(0, 0, 0, print.vignetteDark));
    p.fillRect(inner, shade);
    // The maker's medallion: the four suits in an oval.
    const QPointF centre = inner.center();
    const double radius = width * print.medallionRadius;
    p.setPen(QPen(print.accent, std::max(1.0, width * 0.02)));
    p.setBrush(print.medallionFill);
    // The medallion is an upright oval 1.22 times taller than wide.
    p.drawEllipse(centre, radius, radius * 1.22);
    p.setPen(Qt::NoPen);
    p.setBrush(print.suitFill);
    const double s = radius * print.suitSize;
    const QPointF offsets[4] = {{0, -0.62}, {0.55, 0}, {0, 0.62}, {-0.55, 0}};
    const Suit suits[4] = {Suit::Spades, Suit::Hearts, Suit::Clubs, Suit::Diamonds};
    for (int i = 0; i < 4; ++i) {
        // Vertical offsets are scaled by 1.2 so the top and bottom suits follow the oval's taller
        // shape.
        const QPointF c = centre + QPointF(offsets[i].x() * radius, offsets[i].y() * radius * 1.2);
        p.drawPath(SuitPath(suits[i], QRectF(c.x() - s / 2, c.y() - s / 2, s, s)));
    }
    // The rims are drawn unclipped so the full stroke width of each shows.
    p.setClipping(false);
    p.setPen(QPen(Darker(print.base, 0.3), std::max(0.8, width * 0.012)));
    p.setBrush(Qt::NoBrush);
    p.drawPath(innerPath);
    p.setPen(QPen(QColor(60, 60, 60), 1.0));
    p.drawPath(outline);
    return back;
}

}  // namespace kavra::art
