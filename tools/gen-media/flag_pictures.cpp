/*
 * Paints small country flags into one strip, and a waving flag for a language choice.
 * MakeFlagStrip gives each country a cell at the position its number picks and loads each picture
 * from the project folder first, then the system folder. FitFlagCell squeezes each picture into
 * its cell. MakeLanguageFlag paints a national flag in code, bends it with Wave and mounts it on a
 * pole over a gold-rimmed plaque at kSupersample times the final size, then scales down.
 */
#include "flag_pictures.h"

#include <QDir>
#include <QFileInfo>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QTransform>
#include <cmath>
#include <numbers>

#include "picture_tools.h"

namespace kavra::media {

namespace {

// A 16 x 11 flag loses one column at each side and gains a copy of its middle row. Unlike
// resampling this keeps every stripe and edge sharp at this tiny size.
QImage FitFlagCell(const QImage& source) {
    const QImage argb = source.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // Only a source two pixels wider and one row shorter than the cell takes the crop path; any
    // other size is scaled smoothly, with aspect ratio ignored.
    if (argb.width() != kFlagWidth + 2 || argb.height() != kFlagHeight - 1) {
        return argb.scaled(kFlagWidth, kFlagHeight, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    QImage cell(kFlagWidth, kFlagHeight, QImage::Format_ARGB32_Premultiplied);
    const int middle = kFlagHeight / 2;
    for (int y = 0; y < kFlagHeight; ++y) {
        // Rows up to the middle copy their own row and later rows take the row above, so source
        // row `middle` appears twice; in a 12-row cell, rows 6 and 7 both show source row 6.
        const int sourceRow = y <= middle ? y : y - 1;
        for (int x = 0; x < kFlagWidth; ++x) cell.setPixel(x, y, argb.pixel(x + 1, sourceRow));
    }
    return cell;
}

}  // namespace

bool MakeFlagStrip(const std::vector<Country>& countries, const QString& systemFlagDir, const QString& ownFlagDir,
                   QImage& strip, QString& error) {
    // The strip has one cell per country, entry 0 included. Cells of number 0, or of a country
    // without a flag code, stay transparent.
    strip = TransparentImage(kFlagWidth * static_cast<int>(countries.size()), kFlagHeight);
    QPainter painter(&strip);
    for (const Country& country : countries) {
        if (country.number == 0 || country.flagCode.empty()) continue;
        const QString code = QString::fromStdString(country.flagCode);
        QString path = QDir(ownFlagDir).filePath(code + ".xpm");
        // A project .xpm wins over the system .png. An unreadable picture stops the whole strip
        // with an error and leaves it part drawn; cells are placed by country number, not list
        // position.
        if (!QFileInfo::exists(path)) path = QDir(systemFlagDir).filePath(code + ".png");
        QImage source(path);
        if (source.isNull()) {
            error = "no flag picture for " + QString::fromStdString(country.name) + " (" + path + ")";
            return false;
        }
        painter.drawImage(country.number * kFlagWidth, 0, FitFlagCell(source));
    }
    return true;
}

namespace {

void FillStripes(QPainter& p, const QRectF& r, std::initializer_list<QColor> colours, bool vertical,
                 std::initializer_list<double> weights = {}) {
    std::vector<double> w(weights);
    // Each band gets weight / total of the rectangle: weights {1, 2, 1} give 25%, 50% and 25%.
    // Without weights, all bands are equal; given weights need one entry per colour.
    if (w.empty()) w.assign(colours.size(), 1.0);
    double total = 0;
    for (double v : w) total += v;
    double at = 0;
    std::size_t i = 0;
    for (const QColor& colour : colours) {
        const double share = w[i++] / total;
        const QRectF band = vertical ? QRectF(r.left() + at * r.width(), r.top(), share * r.width(), r.height())
                                     : QRectF(r.left(), r.top() + at * r.height(), r.width(), share * r.height());
        // Each band is widened by one pixel across the stripe, so fractional edges leave no
        // hairline gap; the next band paints over the overlap.
        p.fillRect(band.adjusted(0, 0, vertical ? 1 : 0, vertical ? 0 : 1), colour);
        at += share;
    }
}

QPainterPath Star(QPointF centre, double outer, double rotationDegrees) {
    QPainterPath path;
    const double inner = outer * 0.382;
    // Ten points alternate between the tip radius and 0.382 of it, 36 degrees apart; the -90 puts
    // the first tip straight up at rotation 0.
    for (int k = 0; k < 10; ++k) {
        const double radius = (k % 2 == 0) ? outer : inner;
        const double angle = (rotationDegrees - 90.0 + k * 36.0) * std::numbers::pi / 180.0;
        const QPointF point(centre.x() + radius * std::cos(angle), centre.y() + radius * std::sin(angle));
        if (k == 0) path.moveTo(point);
        else path.lineTo(point);
    }
    path.closeSubpath();
    return path;
}

void DrawUnionFlag(QPainter& p, const QRectF& r) {
    p.fillRect(r, QColor(1, 33, 105));
    p.save();
    // The clip keeps the wide diagonal strokes, which spill past the corners, inside the flag.
    p.setClipRect(r);
    const double h = r.height();
    QPen white(Qt::white, h / 5.0);
    p.setPen(white);
    p.drawLine(r.topLeft(), r.bottomRight());
    p.drawLine(r.bottomLeft(), r.topRight());
    QPen red(QColor(200, 16, 46), h / 15.0);
    p.setPen(red);
    p.drawLine(r.topLeft(), r.bottomRight());
    p.drawLine(r.bottomLeft(), r.topRight());
    p.setPen(Qt::NoPen);
    const QPointF c = r.center();
    p.fillRect(QRectF(r.left(), c.y() - h / 6.0, r.width(), h / 3.0), Qt::white);
    p.fillRect(QRectF(c.x() - h / 6.0, r.top(), h / 3.0, h), Qt::white);
    p.fillRect(QRectF(r.left(), c.y() - h / 10.0, r.width(), h / 5.0), QColor(200, 16, 46));
    p.fillRect(QRectF(c.x() - h / 10.0, r.top(), h / 5.0, h), QColor(200, 16, 46));
    p.restore();
}

void DrawChineseFlag(QPainter& p, const QRectF& r) {
    p.fillRect(r, QColor(238, 28, 37));
    // The flag is laid out on a grid of width / 30: the big star sits at (5, 5) with a 3-unit tip
    // radius, and the small ones have a 1-unit radius.
    const double unit = r.width() / 30.0;
    auto at = [&](double x, double y) { return QPointF(r.left() + x * unit, r.top() + y * unit); };
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 222, 0));
    p.drawPath(Star(at(5, 5), 3 * unit, 0));
    const QPointF big = at(5, 5);
    for (const QPointF& small : {at(10, 2), at(12, 4), at(12, 7), at(10, 9)}) {
        // Each small star points one tip at the big star.
        const double toBig = std::atan2(big.y() - small.y(), big.x() - small.x()) * 180.0 / std::numbers::pi;
        // atan2 gives the direction from the small star to the big one. Star's first tip points at
        // rotation - 90, so adding 90 aims that tip along it.
        p.drawPath(Star(small, unit, toBig + 90.0));
    }
}

void DrawTrigram(QPainter& p, QPointF centre, double angleDegrees, double size, int pattern) {
    // pattern bit k set: bar k (from the centre outwards) is broken.
    p.save();
    p.translate(centre);
    p.rotate(angleDegrees);
    const double barW = size, barH = size / 6.0, gap = size / 12.0;
    for (int k = 0; k < 3; ++k) {
        // The three bars and two gaps are centred on the origin, so the first bar starts at -(1.5
        // bar heights + one gap).
        const double y = -1.5 * barH - gap + k * (barH + gap);
        if (pattern & (1 << k)) {
            // A broken bar is two 45% pieces with a 10% gap at the centre.
            p.fillRect(QRectF(-barW / 2, y, barW * 0.45, barH), Qt::black);
            p.fillRect(QRectF(barW * 0.05, y, barW * 0.45, barH), Qt::black);
        } else {
            p.fillRect(QRectF(-barW / 2, y, barW, barH), Qt::black);
        }
    }
    p.restore();
}

void DrawKoreanFlag(QPainter& p, const QRectF& r) {
    p.fillRect(r, Qt::white);
    const QPointF c = r.center();
    // The circle's diameter is half the flag height.
    const double radius = r.height() / 4.0;
    const QColor red(205, 46, 58), blue(0, 71, 160);
    p.setPen(Qt::NoPen);
    // The circle is tilted along the flag's diagonal; the red half lies above.
    const double tilt = std::atan2(r.height(), r.width()) * 180.0 / std::numbers::pi;
    // For a 3:2 flag, the tilt is about 33.7 degrees.
    p.save();
    p.translate(c);
    p.rotate(tilt);
    p.setBrush(blue);
    p.drawEllipse(QPointF(0, 0), radius, radius);
    QPainterPath upper;
    upper.moveTo(-radius, 0);
    // The red shape runs over the top half of the circle. It comes back under the axis along a
    // half-size half circle on the right, then over the axis along one on the left, giving the
    // S-shaped divide.
    upper.arcTo(QRectF(-radius, -radius, 2 * radius, 2 * radius), 180, -180);
    upper.arcTo(QRectF(0, -radius / 2, radius, radius), 0, -180);
    upper.arcTo(QRectF(-radius, -radius / 2, radius, radius), 0, 180);
    upper.closeSubpath();
    p.setBrush(red);
    p.drawPath(upper);
    p.restore();
    // Trigram centres sit 31% of the width and 29% of the height from the middle, and each is 22%
    // of the height across.
    const double dx = r.width() * 0.31, dy = r.height() * 0.29, size = r.height() * 0.22;
    // Bars lie across the diagonal that joins each trigram to the centre.
    DrawTrigram(p, QPointF(c.x() - dx, c.y() - dy), tilt - 90, size, 0b000);
    DrawTrigram(p, QPointF(c.x() + dx, c.y() + dy), tilt - 90, size, 0b111);
    DrawTrigram(p, QPointF(c.x() + dx, c.y() - dy), 90 - tilt, size, 0b101);
    DrawTrigram(p, QPointF(c.x() - dx, c.y() + dy), 90 - tilt, size, 0b010);
}

void DrawSpanishFlag(QPainter& p, const QRectF& r) {
    const QColor red(170, 21, 27), yellow(241, 191, 0);
    // Weights 1:2:1 make the yellow band half the height.
    FillStripes(p, r, {red, yellow, red}, false, {1, 2, 1});
    // A small shield stands for the arms at the hoist side of the yellow band.
    const double h = r.height();
    // The shield sits a quarter of the width in, inside the yellow band, and is sized from the
    // height alone; a gold bar is drawn just above it.
    const QRectF shield(r.left() + r.width() * 0.25, r.top() + h * 0.32, h * 0.24, h * 0.32);
    QPainterPath path;
    path.moveTo(shield.topLeft());
    path.lineTo(shield.topRight());
    path.lineTo(shield.right(), shield.top() + shield.height() * 0.6);
    path.quadTo(shield.right(), shield.bottom(), shield.center().x(), shield.bottom());
    path.quadTo(shield.left(), shield.bottom(), shield.left(), shield.top() + shield.height() * 0.6);
    path.closeSubpath();
    p.setPen(QPen(QColor(120, 20, 20), h / 60.0));
    p.setBrush(QColor(200, 40, 40));
    p.drawPath(path);
    p.fillRect(QRectF(shield.left(), shield.top() - h * 0.06, shield.width(), h * 0.05), QColor(200, 150, 0));
}

bool DrawNationalFlag(QPainter& p, const QString& code, const QRectF& r) {
    p.setPen(Qt::NoPen);
    // Unknown codes return false without drawing, and MakeLanguageFlag then returns a null image.
    if (code == "Eng") DrawUnionFlag(p, r);
    else if (code == "Rus") FillStripes(p, r, {Qt::white, QColor(0, 57, 166), QColor(213, 43, 30)}, false);
    else if (code == "Deu") FillStripes(p, r, {Qt::black, QColor(221, 0, 0), QColor(255, 206, 0)}, false);
    else if (code == "Fra") FillStripes(p, r, {QColor(0, 85, 164), Qt::white, QColor(239, 65, 53)}, true);
    else if (code == "Ita") FillStripes(p, r, {QColor(0, 146, 70), Qt::white, QColor(206, 43, 55)}, true);
    else if (code == "Spa") DrawSpanishFlag(p, r);
    else if (code == "Chi") DrawChineseFlag(p, r);
    else if (code == "Cze") {
        FillStripes(p, r, {Qt::white, QColor(215, 20, 26)}, false);
        QPainterPath wedge;
        wedge.moveTo(r.topLeft());
        // The wedge's tip reaches the middle of the width.
        wedge.lineTo(r.left() + r.width() / 2, r.center().y());
        wedge.lineTo(r.bottomLeft());
        wedge.closeSubpath();
        p.fillPath(wedge, QColor(17, 69, 126));
    } else if (code == "Jap") {
        p.fillRect(r, Qt::white);
        p.setBrush(QColor(188, 0, 45));
        // The disc's radius is 0.3 of the height.
        p.drawEllipse(r.center(), r.height() * 0.3, r.height() * 0.3);
    } else if (code == "Kor") DrawKoreanFlag(p, r);
    else return false;
    return true;
}

// Bends a flat flag into a waving cloth fixed at its left (pole) edge, with light and shade
// following the folds.
QImage Wave(const QImage& flat, int amplitude) {
    const int w = flat.width(), h = flat.height();
    // The output is 2 × amplitude taller to take the vertical swing. Columns at the pole move a
    // quarter of the amplitude and the far edge moves the full amplitude. Shading reaches ±22% at
    // the far edge, less near the pole.
    QImage out = TransparentImage(w, h + 2 * amplitude);
    const double wavelength = w * 0.62;
    for (int x = 0; x < w; ++x) {
        const double along = static_cast<double>(x) / w;
        const double phase = 2.0 * std::numbers::pi * x / wavelength;
        const double offset = amplitude * (0.25 + 0.75 * along) * std::sin(phase);
        const double light = 1.0 + 0.22 * std::cos(phase) * (0.4 + 0.6 * along);
        for (int y = 0; y < out.height(); ++y) {
            // Each output row samples the flat row it came from; rows that map outside the flag
            // stay transparent.
            const int sy = static_cast<int>(std::lround(y - amplitude - offset));
            if (sy < 0 || sy >= h) continue;
            const QColor c = QColor::fromRgba(flat.pixel(x, sy));
            auto lit = [&](int v) { return std::clamp(static_cast<int>(std::lround(v * light)), 0, 255); };
            out.setPixel(x, y, qRgba(lit(c.red()), lit(c.green()), lit(c.blue()), c.alpha()));
        }
    }
    return out;
}

}  // namespace

QImage MakeLanguageFlag(const QString& languageCode) {
    const int k = kSupersample;
    const int W = kLanguageFlagWidth * k, H = kLanguageFlagHeight * k;

    // The flat flag is 46 by 31 units before waving.
    QImage flat = TransparentImage(46 * k, 31 * k);
    {
        QPainter p(&flat);
        p.setRenderHint(QPainter::Antialiasing);
        // The inner block ends the painter on `flat` before Wave reads it.
        if (!DrawNationalFlag(p, languageCode, QRectF(0, 0, flat.width(), flat.height()))) return {};
    }
    const int amplitude = 2 * k;
    const QImage cloth = Wave(flat, amplitude);

    QImage canvas = TransparentImage(W, H);
    QPainter p(&canvas);
    p.setRenderHint(QPainter::Antialiasing);

    // Plaque: green baize inside a gold rim, lit from above.
    const QRectF outer(1 * k, 1 * k, W - 2 * k, H - 2 * k);
    QLinearGradient rim(outer.topLeft(), outer.bottomRight());
    rim.setColorAt(0.0, QColor(250, 226, 140));
    rim.setColorAt(0.5, QColor(196, 148, 52));
    rim.setColorAt(1.0, QColor(120, 82, 20));
    p.setPen(QPen(QColor(70, 45, 10), 0.8 * k));
    p.setBrush(rim);
    p.drawRoundedRect(outer, 7 * k, 7 * k);
    const QRectF inner = outer.adjusted(2.5 * k, 2.5 * k, -2.5 * k, -2.5 * k);
    QRadialGradient baize(QPointF(W * 0.55, H * 0.22), H * 0.75);
    baize.setColorAt(0.0, QColor(46, 122, 84));
    baize.setColorAt(0.6, QColor(20, 78, 52));
    baize.setColorAt(1.0, QColor(9, 44, 30));
    p.setPen(QPen(QColor(40, 28, 8), 0.6 * k));
    p.setBrush(baize);
    p.drawRoundedRect(inner, 5 * k, 5 * k);

    // Pole with a gold knob and a small stand.
    const double poleX = 11 * k, poleW = 2.4 * k;
    QLinearGradient steel(QPointF(poleX, 0), QPointF(poleX + poleW, 0));
    steel.setColorAt(0.0, QColor(120, 120, 128));
    steel.setColorAt(0.4, QColor(245, 245, 250));
    steel.setColorAt(1.0, QColor(90, 90, 98));
    p.setPen(Qt::NoPen);
    p.fillRect(QRectF(poleX, 10 * k, poleW, 78 * k), steel);
    QRadialGradient knob(QPointF(poleX + poleW * 0.2, 7.4 * k), 3 * k);
    knob.setColorAt(0.0, QColor(255, 244, 190));
    knob.setColorAt(1.0, QColor(170, 120, 30));
    p.setBrush(knob);
    p.drawEllipse(QPointF(poleX + poleW / 2, 8.2 * k), 2.3 * k, 2.3 * k);
    QLinearGradient stand(QPointF(0, 87 * k), QPointF(0, 94 * k));
    stand.setColorAt(0.0, QColor(246, 214, 120));
    stand.setColorAt(1.0, QColor(130, 90, 24));
    p.setBrush(stand);
    p.drawRoundedRect(QRectF(poleX - 3 * k, 87 * k, poleW + 6 * k, 3 * k), 1 * k, 1 * k);
    p.drawRoundedRect(QRectF(poleX - 6 * k, 89.5 * k, poleW + 12 * k, 4 * k), 1.5 * k, 1.5 * k);

    // Soft shadow of the cloth, then the cloth itself.
    QImage shadow = cloth;
    {
        QPainter s(&shadow);
        // SourceIn keeps the cloth's alpha and replaces its colour, giving a black silhouette at
        // about a third of the cloth's opacity.
        s.setCompositionMode(QPainter::CompositionMode_SourceIn);
        s.fillRect(shadow.rect(), QColor(0, 0, 0, 90));
    }
    // The cloth starts at the pole's right edge and is raised by the amplitude, so its unwaved top
    // edge lies at 12 units.
    const QPointF clothAt(poleX + poleW, 12 * k - amplitude);
    // The shadow is offset 1.5 units right and 2 units down.
    p.drawImage(clothAt + QPointF(1.5 * k, 2 * k), shadow);
    p.drawImage(clothAt, cloth);
    p.end();

    return ScaleDownSmooth(canvas, kLanguageFlagWidth, kLanguageFlagHeight);
}

}  // namespace kavra::media
