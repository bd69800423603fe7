// Lettered pictures: the menu caption and club titles in eight languages, and the heading
// ribbons of the secondary windows. Caption and titles are drawn in red so that the caption
// styles can recolour them.
#include <cmath>

#include "art.h"

namespace kavra::art {

namespace {

struct LanguageTexts {
    const char* code;
    const char* caption;
    const char* elite;
    const char* network;
};
// Japanese and Korean show the English pictures, so eight languages have their own.
const LanguageTexts kLanguages[] = {
    {"Eng", "Kavra", "Elite Club", "Network Club"},   {"Rus", "Кавра", "Элитный клуб", "Сетевой клуб"},
    {"Deu", "Kavra", "Elite Club", "Netzwerk-Club"},  {"Fra", "Kavra", "Club d'élite", "Club en réseau"},
    {"Spa", "Kavra", "Club de élite", "Club en red"}, {"Chi", "Kavra", "精英俱乐部", "网络俱乐部"},
    {"Ita", "Kavra", "Club d'élite", "Club in rete"}, {"Cze", "Kavra", "Elitní klub", "Síťový klub"},
};

// The gradient runs straight down the given rect, so callers pass the rect of what they fill. Pale
// pink at the top, bright red at 0.3, dark red at 0.62 and lighter again at the bottom. For the
// small suits and stars only the rect's vertical span matters, because the colour changes only
// along y.
QLinearGradient RedLetters(const QRectF& rect) {
    QLinearGradient gradient(rect.topLeft(), rect.bottomLeft());
    gradient.setColorAt(0.0, QColor(255, 190, 180));
    gradient.setColorAt(0.3, QColor(250, 40, 30));
    gradient.setColorAt(0.62, QColor(170, 0, 0));
    gradient.setColorAt(1.0, QColor(230, 30, 20));
    return gradient;
}

// Largest font of the family (up to maxSize) whose text fits the width.
QFont FittedFont(const QString& family, const QString& text, double maxSize, double width, bool italic) {
    // It steps down one point at a time from maxSize and stops at 8 even if the text is still too
    // wide, so a very long text can overflow. With maxSize 60 the loop runs at most 52 times.
    double size = maxSize;
    QFont font = MakeFont(family, size, true, italic);
    while (size > 8 && QFontMetricsF(font).horizontalAdvance(text) > width) {
        size -= 1;
        font = MakeFont(family, size, true, italic);
    }
    return font;
}

// A line with a diamond 10 wide and 8 tall at its midpoint. It leaves the brush set to colour and
// the pen off, so callers set both again before drawing anything else.
void Flourish(QPainter& p, QPointF from, QPointF to, QColor colour) {
    p.setPen(QPen(colour, 1.6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(from, to);
    const QPointF mid = (from + to) / 2;
    QPolygonF diamond;
    diamond << mid + QPointF(0, -4) << mid + QPointF(5, 0) << mid + QPointF(0, 4) << mid + QPointF(-5, 0);
    p.setBrush(colour);
    p.setPen(Qt::NoPen);
    p.drawPolygon(diamond);
}

// The 400x70 picture keeps the text within 270 of the 280-wide centre area, which leaves about 60
// pixels on each side for the flourishes and suits.
QImage Caption(const QString& text) {
    QImage image = NewImage(400, 70);
    QPainter p(&image);
    Antialias(p);
    const QRectF area(60, 0, 280, 70);
    const QFont font = FittedFont(Fonts::Get().liberationSerif, text, 60, 270, true);
    // The text box is moved 2 pixels down.
    const QPainterPath letters = TextPath(area.adjusted(0, 2, 0, 2), text, font);
    const QRectF bounds = letters.boundingRect();
    // Three passes in this order: a translucent shadow offset by 3,3; a dark red outline 4 wide;
    // then the gradient fill with a thin pale rim. The fill covers the inner half of the outline
    // stroke, so only its outer half shows as a border.
    p.setPen(QPen(QColor(0, 0, 0, 110), 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(QColor(0, 0, 0, 110));
    p.drawPath(letters.translated(3, 3));
    p.setPen(QPen(QColor(90, 0, 0), 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(letters);
    p.setPen(QPen(QColor(255, 225, 220), 1.2));
    p.setBrush(QBrush(RedLetters(bounds)));
    p.drawPath(letters);
    // Suits and flourishes on both sides.
    const double y = 38;
    // Each flourish stops 38 pixels from the text. The heart spans bounds.left()-32 to -10 and the
    // diamond spans bounds.right()+10 to +32, so each line ends 6 pixels short of its suit.
    Flourish(p, QPointF(8, y), QPointF(bounds.left() - 38, y), QColor(160, 0, 0));
    Flourish(p, QPointF(bounds.right() + 38, y), QPointF(392, y), QColor(160, 0, 0));
    p.setPen(QPen(QColor(90, 0, 0), 1.0));
    // The gradient rect spans y-13 to y+13, which covers both suit rects (heart y-12..y+10,
    // diamond y-13..y+13), so both get the full red ramp.
    p.setBrush(QBrush(RedLetters(QRectF(0, y - 13, 10, 26))));
    p.drawPath(SuitPath(Suit::Hearts, QRectF(bounds.left() - 32, y - 12, 22, 22)));
    p.drawPath(SuitPath(Suit::Diamonds, QRectF(bounds.right() + 10, y - 13, 22, 26)));
    return image;
}

// Drawn like Caption, with a smaller shadow offset (2,2) and outline (3) and no pale rim, fitted
// into 280 of the 350 width.
QImage ClubTitle(const QString& text) {
    QImage image = NewImage(350, 40);
    QPainter p(&image);
    Antialias(p);
    const QFont font = FittedFont(Fonts::Get().serif, text, 30, 280, false);
    const QPainterPath letters = TextPath(QRectF(0, 0, 350, 40), text, font);
    const QRectF bounds = letters.boundingRect();
    p.setPen(QPen(QColor(0, 0, 0, 100), 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(QColor(0, 0, 0, 100));
    p.drawPath(letters.translated(2, 2));
    p.setPen(QPen(QColor(80, 0, 0), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(letters);
    p.setPen(Qt::NoPen);
    p.setBrush(QBrush(RedLetters(bounds)));
    p.drawPath(letters);
    // A star on each side, the mark of the club.
    p.setPen(QPen(QColor(80, 0, 0), 1.0));
    // The gradient's vertical span, 8 to 32, is centred on y 20, the middle of the 40-pixel
    // picture, where both stars sit 18 pixels beyond the text bounds.
    p.setBrush(QBrush(RedLetters(QRectF(0, 8, 10, 24))));
    p.drawPath(StarPath(QPointF(bounds.left() - 18, 20), 11, 4.5, 5));
    p.drawPath(StarPath(QPointF(bounds.right() + 18, 20), 11, 4.5, 5));
    return image;
}

// Design 2 heading: a slate-grey plate with silver mouldings (yellow titles are written on it).
QImage GreyPlate(int width, int height) {
    QImage image = NewImage(width, height);
    QPainter p(&image);
    Antialias(p);
    // The rect is inset by half a pixel and shrunk by one, so the plate's outline stays inside the
    // image.
    const QRectF outer(0.5, 0.5, width - 1.0, height - 1.0);
    QPainterPath plate;
    plate.addRoundedRect(outer, 10, 10);
    QLinearGradient slate(outer.topLeft(), outer.bottomLeft());
    slate.setColorAt(0.0, QColor(112, 116, 124));
    slate.setColorAt(0.45, QColor(62, 66, 74));
    slate.setColorAt(1.0, QColor(34, 36, 42));
    p.setPen(Qt::NoPen);
    p.setBrush(slate);
    p.drawPath(plate);
    // Fine damask of diamonds.
    p.save();
    // The clip is set between save and restore, so the border strokes drawn afterwards are not
    // clipped to the plate.
    p.setClipPath(plate);
    p.setPen(QPen(QColor(255, 255, 255, 16), 1.0));
    // Two crossing 45-degree lines every 12 pixels form the diamond grid. Starting at -height and
    // running to width+height lets the slanted lines reach both corners. Example: width 150,
    // height 60 gives x from -60 to 204, which is 23 pairs.
    for (int x = -height; x < width + height; x += 12) {
        p.drawLine(QPointF(x, 0), QPointF(x + height, height));
        p.drawLine(QPointF(x + height, 0), QPointF(x, height));
    }
    p.restore();
    p.setBrush(Qt::NoBrush);
    // The silver moulding is drawn after the damask so it lies over the line ends at the plate's
    // edge.
    p.setPen(QPen(QBrush(SilverGradient(outer)), 2.0));
    p.drawPath(plate);
    QPainterPath inner;
    inner.addRoundedRect(outer.adjusted(4, 4, -4, -4), 7, 7);
    p.setPen(QPen(QColor(200, 205, 215, 150), 0.8));
    p.drawPath(inner);
    // Corner rosettes.
    for (QPointF c : {QPointF(12, height / 2.0), QPointF(width - 12, height / 2.0)}) {
        p.setPen(Qt::NoPen);
        p.setBrush(QBrush(SilverGradient(QRectF(c.x() - 5, c.y() - 5, 10, 10))));
        p.drawPath(StarPath(c, 5.5, 2.2, 4, -90));
    }
    return image;
}

// Design 3 heading: a red ribbon with gold edges and swallow-tailed ends folded behind.
QImage Ribbon(int width, int height) {
    QImage image = NewImage(width, height);
    QPainter p(&image);
    Antialias(p);
    // The band fills 18% to 78% of the height, and the tails hang 14% lower. tail is 11% of the
    // width, capped at 46. Example: 200x100 gives band 18..78, tails 32..92, tail 22; at width 590
    // the cap of 46 applies.
    const double bandTop = height * 0.18, bandBottom = height * 0.78;
    const double tail = std::min(width * 0.11, 46.0);
    const double drop = height * 0.14;
    QLinearGradient back(0, bandTop, 0, bandBottom + drop);
    back.setColorAt(0.0, QColor(120, 0, 10));
    back.setColorAt(1.0, QColor(70, 0, 5));
    // Both tails are drawn before the band, so the band covers their inner ends. For the
    // right-hand tail, dir -1 mirrors the same shape from x = width.
    for (int side = 0; side < 2; ++side) {
        const double x0 = side == 0 ? 0.0 : width;
        const double dir = side == 0 ? 1.0 : -1.0;
        QPolygonF tailShape;
        // A block 1.6 tails wide whose outer end has a notch cut in to 0.45 tail at mid height,
        // forming the swallow tail.
        tailShape << QPointF(x0, bandTop + drop) << QPointF(x0 + dir * tail * 1.6, bandTop + drop)
                  << QPointF(x0 + dir * tail * 1.6, bandBottom + drop) << QPointF(x0, bandBottom + drop)
                  << QPointF(x0 + dir * tail * 0.45, (bandTop + bandBottom) / 2 + drop);
        p.setPen(QPen(QColor(150, 100, 20), 1.0));
        p.setBrush(back);
        p.drawPolygon(tailShape);
        // A dark triangle from the band's bottom corner down to the tail's bottom edge shades the
        // place where the ribbon turns behind itself.
        QPolygonF fold;
        fold << QPointF(x0 + dir * tail, bandBottom) << QPointF(x0 + dir * tail * 1.6, bandBottom + drop)
             << QPointF(x0 + dir * tail, bandBottom + drop);
        p.setBrush(QColor(50, 0, 0));
        p.drawPolygon(fold);
    }
    const QRectF band(tail, bandTop, width - 2 * tail, bandBottom - bandTop);
    QPainterPath bandPath;
    bandPath.moveTo(band.topLeft());
    // Both long edges bow upward. With the control point 10% of the height above the edge, the
    // quadratic curve's apex rises only half that. Example: height 100, top 18, control 8, apex
    // 13.
    bandPath.quadTo(QPointF(band.center().x(), band.top() - height * 0.1), band.topRight());
    bandPath.lineTo(band.bottomRight());
    bandPath.quadTo(QPointF(band.center().x(), band.bottom() - height * 0.1), band.bottomLeft());
    bandPath.closeSubpath();
    // The gradient starts at the control point's height, so the arched top takes the lightest red.
    QLinearGradient fill(0, band.top() - height * 0.1, 0, band.bottom());
    fill.setColorAt(0.0, QColor(240, 60, 50));
    fill.setColorAt(0.5, QColor(190, 10, 20));
    fill.setColorAt(1.0, QColor(130, 0, 10));
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawPath(bandPath);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QBrush(GoldGradient(band)), 2.4));
    p.drawPath(bandPath);
    // The dashed stitching is the band outline scaled about its centre, ending 5 pixels in from
    // each side and 4.5 from top and bottom at the band's ends.
    QPainterPath stitch = bandPath;
    QTransform shrink;
    shrink.translate(band.center().x(), band.center().y());
    shrink.scale((band.width() - 10) / band.width(), (band.height() - 9) / band.height());
    shrink.translate(-band.center().x(), -band.center().y());
    p.setPen(QPen(QColor(255, 220, 140, 150), 1.0, Qt::DashLine));
    p.drawPath(shrink.map(stitch));
    return image;
}

}  // namespace

// The names built here must match the manifest that main checks: "Cap", "Elite" and "Net__"
// followed by each language code; grey plates 60 high named by width, such as GCap150.
void DrawLettering(PictureSet& set) {
    for (const LanguageTexts& language : kLanguages) {
        set.Add(QString("Cap") + language.code, Caption(QString::fromUtf8(language.caption)));
        set.Add(QString("Elite") + language.code, ClubTitle(QString::fromUtf8(language.elite)));
        set.Add(QString("Net__") + language.code, ClubTitle(QString::fromUtf8(language.network)));
    }
    for (int width : {150, 280, 300, 430, 550, 610}) set.Add(QString("GCap%1").arg(width), GreyPlate(width, 60));
    // The ribbon height is zero-padded to three digits, so {280, 90} is named GLenta280x090.
    const struct { int width, height; } ribbons[] = {{200, 100}, {280, 90}, {360, 100}, {380, 120}, {590, 116}};
    for (const auto& ribbon : ribbons)
        set.Add(QString("GLenta%1x%2").arg(ribbon.width).arg(ribbon.height, 3, 10, QChar('0')),
                Ribbon(ribbon.width, ribbon.height));
}

}  // namespace kavra::art
