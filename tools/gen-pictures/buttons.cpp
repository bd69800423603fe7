// Button skins in the red base scheme: caps and middles for 30, 45 and 60 pixel buttons.
//
// The "R" skins use exactly the row colours that buttons of nominal height paint row by row,
// so a stretched middle and a row-painted middle look the same; the caps round the ends.
// The "Q" skins (the alternative set) are glossy red gel in a silver rim; the rim is far from
// pure red, so scheme changes and lightening leave it silver.
#include <cmath>
#include <vector>

#include "art.h"

namespace kavra::art {

namespace {

std::vector<QRgb> Rows(std::initializer_list<unsigned> hex) {
    std::vector<QRgb> rows;
    for (unsigned value : hex) rows.push_back(0xFF000000u | value);
    return rows;
}

const std::vector<QRgb>& RowTable(int nominalHeight) {
    static const std::vector<QRgb> rows30 =
        Rows({0x800000, 0x110000, 0x875B5B, 0xE8ADAD, 0xDFA3A3, 0xD79999, 0xCF9191, 0xC88888, 0xC27F7F, 0xBC7575,
              0xB86C6C, 0xB46363, 0xB25959, 0xB05050, 0x982424, 0x880000, 0x900000, 0x990000, 0xA10000, 0xAA0000,
              0xB20000, 0xBB0000, 0xC30000, 0xCC0000, 0xD40000, 0xDD0000, 0xE50000, 0xEE0000, 0x800000});
    static const std::vector<QRgb> rows45 = Rows(
        {0x800000, 0x0B0000, 0x845D5D, 0xEFB4B4, 0xE9AFAF, 0xE3A9A9, 0xDDA2A2, 0xD79C9C, 0xD29696, 0xCE9090, 0xC98B8B,
         0xC48585, 0xC17F7F, 0xBD7979, 0xBA7373, 0xB76D6D, 0xB56767, 0xB26161, 0xB25B5B, 0xB05555, 0xB04F4F, 0xAF4A4A,
         0x992222, 0x880000, 0x8D0000, 0x930000, 0x990000, 0x9E0000, 0xA40000, 0xAA0000, 0xAF0000, 0xB50000, 0xBB0000,
         0xC00000, 0xC60000, 0xCC0000, 0xD10000, 0xD70000, 0xDD0000, 0xE30000, 0xE80000, 0xEE0000, 0xF40000, 0x800000});
    static const std::vector<QRgb> rows60 =
        Rows({0x800000, 0x090000, 0x835E5E, 0xF3B7B7, 0xEDB2B2, 0xE8AEAE, 0xE4A9A9, 0xE0A5A5, 0xDB9F9F, 0xD69C9C,
              0xD29797, 0xCE9393, 0xCA8E8E, 0xC78A8A, 0xC48686, 0xC18181, 0xBE7D7D, 0xBD7878, 0xB97474, 0xB76F6F,
              0xB56B6B, 0xB46666, 0xB16161, 0xB05D5D, 0xAF5959, 0xAE5454, 0xAD5050, 0xAC4B4B, 0xAC4747, 0x962121,
              0x840000, 0x880000, 0x8C0000, 0x900000, 0x940000, 0x990000, 0x9D0000, 0xA10000, 0xA50000, 0xAA0000,
              0xAE0000, 0xB20000, 0xB60000, 0xBB0000, 0xBF0000, 0xC30000, 0xC80000, 0xCC0000, 0xD00000, 0xD40000,
              0xD90000, 0xDD0000, 0xE10000, 0xE50000, 0xEA0000, 0xEE0000, 0xF20000, 0xF60000, 0x800000});
    return nominalHeight == 30 ? rows30 : nominalHeight == 45 ? rows45 : rows60;
}

// Rows of the glossy alternative skin: silver rim, light top highlight, deep red body. Every
// red row stays within 180 of pure red, so that scheme changes recolour all of it.
std::vector<QRgb> GelRows(int rows) {
    std::vector<QRgb> result;
    for (int i = 0; i < rows; ++i) {
        const double t = rows > 1 ? double(i) / (rows - 1) : 0.0;
        QColor c;
        if (i == 0 || i == rows - 1) c = QColor(96, 100, 108);
        else if (i == 1 || i == rows - 2) c = QColor(214, 218, 226);
        else if (t < 0.48) c = Mix(QColor(255, 118, 108), QColor(236, 50, 40), t / 0.48);
        else c = Mix(QColor(176, 0, 0), QColor(248, 40, 30), (t - 0.48) / 0.52);
        result.push_back(c.rgb());
    }
    return result;
}

QImage Middle(const std::vector<QRgb>& rows) {
    QImage image(16, int(rows.size()), QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) line[x] = rows[size_t(y)];
    }
    return image;
}

// A whole button end to end, from which the two caps are cut.
QImage Pill(const std::vector<QRgb>& rows, int cap, QColor edge) {
    const int height = int(rows.size());
    const int width = cap * 2 + 4;
    QImage body(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(body.scanLine(y));
        for (int x = 0; x < width; ++x) line[x] = rows[size_t(y)];
    }
    QImage pill = NewImage(width, height);
    QPainter p(&pill);
    Antialias(p);
    QPainterPath shape;
    const double radius = std::min(cap - 0.5, height / 2.0);
    shape.addRoundedRect(QRectF(0.5, 0.5, width - 1.0, height - 1.0), radius, std::min(radius * 1.15, height / 2.0));
    p.setClipPath(shape);
    p.drawImage(0, 0, body);
    p.setClipping(false);
    p.setPen(QPen(edge, 1.0));
    p.setBrush(Qt::NoBrush);
    p.drawPath(shape);
    return pill.convertToFormat(QImage::Format_ARGB32);
}

}  // namespace

void DrawButtons(PictureSet& set) {
    const struct {
        int nominal;
        int cap;
    } sizes[] = {{30, 8}, {45, 13}, {60, 17}};
    for (const auto& size : sizes) {
        const QString height = QString::number(size.nominal - 1);
        const std::vector<QRgb>& classic = RowTable(size.nominal);
        const QImage classicPill = Pill(classic, size.cap, QColor(0x80, 0, 0));
        set.Add("R" + height + "_L", classicPill.copy(0, 0, size.cap, classicPill.height()));
        set.Add("R" + height + "_R",
                classicPill.copy(classicPill.width() - size.cap, 0, size.cap, classicPill.height()));
        set.Add("R" + height + "_2", Middle(classic));

        const std::vector<QRgb> gel = GelRows(size.nominal - 1);
        const QImage gelPill = Pill(gel, size.cap, QColor(96, 100, 108));
        set.Add("Q" + height + "_L", gelPill.copy(0, 0, size.cap, gelPill.height()));
        set.Add("Q" + height + "_R", gelPill.copy(gelPill.width() - size.cap, 0, size.cap, gelPill.height()));
        set.Add("Q" + height + "_2", Middle(gel));
    }
}

}  // namespace kavra::art
