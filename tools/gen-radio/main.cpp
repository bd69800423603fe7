// kavra-gen-radio: writes the station list "ZuZRadio.rad" (Windows-1251) from our UTF-8 source and
// draws the pictures of the radio library "ZuZRadio02.dll": the play states, the volume displays,
// the logo frame and a lettered logo for every station.
//
//   kavra-gen-radio --stations stations.txt --list ZuZRadio.rad --out DIR
//
// DIR receives the pictures and radio.qrc, which rcc packs into the library.
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImageWriter>
#include <QSaveFile>
#include <QStringList>
#include <cmath>
#include <cstdio>
#include <set>

#include "art.h"
#include "records/codec1251.h"

using namespace kavra::art;

namespace {

constexpr int kLogoSize = 150;
constexpr int kFrameSize = 180;
// LogoFrame insets the velvet field by kFrameBorder less 5 on each side, which is 10 px, so the
// 179-pixel outer rectangle leaves a 159-pixel field.
constexpr int kFrameBorder = 15;
constexpr int kPlayWidth = 96;
constexpr int kPlayHeight = 48;
constexpr int kVolumeWidth = 84;
constexpr int kVolumeHeight = 28;
// Number of bars in a volume display; main draws one picture for each lit count from 0 through
// kVolumeSteps, eleven in all.
constexpr int kVolumeSteps = 10;
// Indexes into a station line split at '#': field 5 holds the logo picture name, field 2 the
// station name and field 1 the style word; other fields are not read here.
constexpr int kLogoField = 5;
constexpr int kNameField = 2;
constexpr int kStyleField = 1;

// One parsed station line; logo is the picture name, and stations naming the same logo share one
// picture.
struct Station {
    QString name;
    QString style;
    QString logo;
};

// Colours of the logo discs; a station keeps its colour from build to build (chosen by its name).
const QColor kDiscColours[] = {QColor(200, 30, 40),  QColor(20, 90, 180),  QColor(0, 130, 90),
                               QColor(230, 120, 0),  QColor(110, 40, 150), QColor(0, 140, 170),
                               QColor(170, 20, 110), QColor(60, 60, 70),   QColor(150, 110, 0)};

// Xors each UTF-16 unit into the running value and multiplies, so the result depends only on the
// text; Logo takes it modulo the colour count, so the same name always picks the same disc colour.
uint32_t NameSeed(const QString& text) {
    uint32_t hash = 2166136261u;
    for (const QChar c : text) hash = (hash ^ c.unicode()) * 16777619u;
    return hash;
}

// The station name broken into at most three lines of about equal length.
QStringList NameLines(const QString& name) {
    // SkipEmptyParts drops repeated spaces; a name with no words yields an empty list, and a
    // single word stays one line however long.
    const QStringList words = name.split(' ', Qt::SkipEmptyParts);
    if (words.size() <= 1) return words;
    // Example: "Night Jazz" (10 characters, two words) gives {"Night", "Jazz"}; "Sea Sun Sky" (11
    // characters, three words) splits at words.size()/2 = 1 into {"Sea", "Sun Sky"}.
    if (words.size() == 2 || name.size() <= 12) {
        // Names of nine characters or fewer stay whole on one line, spacing as given.
        if (name.size() <= 9) return {name};
        return {words.mid(0, words.size() / 2).join(' '), words.mid(words.size() / 2).join(' ')};
    }
    // Longer names of three or more words become first word, all middle words, last word: "Old
    // Town Blues Radio" gives {"Old", "Town Blues", "Radio"}.
    return {words[0], words.mid(1, words.size() - 2).join(' '), words.last()};
}

// The largest font of `family` at which every line fits `width` and all lines fit `height`.
QFont FittingFont(const QString& family, const QStringList& lines, double width, double height) {
    // Tries whole sizes from 40 down to 9 and returns the first that fits, so the largest fitting
    // size wins.
    for (double size = 40; size > 8; size -= 1) {
        const QFont font = MakeFont(family, size, true);
        const QFontMetricsF metrics(font);
        // Height is checked for all lines stacked together, width for each line on its own.
        bool fits = metrics.height() * lines.size() <= height;
        for (const QString& line : lines) fits = fits && metrics.horizontalAdvance(line) <= width;
        if (fits) return font;
    }
    // If nothing down to 9 fits, size 8 is returned without any check.
    return MakeFont(family, 8, true);
}

// Radio waves over the lettering, like a broadcast mast's.
void DrawWaves(QPainter& p, QPointF centre, QColor colour) {
    p.setBrush(Qt::NoBrush);
    // Three arcs at radii 7, 14 and 21; Qt angles are sixteenths of a degree counted anticlockwise
    // from three o'clock, so a 45° start with a 90° span centres each arc straight above the
    // point.
    for (int i = 1; i <= 3; ++i) {
        p.setPen(QPen(colour, 3.0, Qt::SolidLine, Qt::RoundCap));
        const double r = 7.0 * i;
        p.drawArc(QRectF(centre.x() - r, centre.y() - r, 2 * r, 2 * r), 45 * 16, 90 * 16);
    }
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawEllipse(centre, 3.0, 3.0);
}

// A coloured disc with a light rim, waves and the station's name lettered across it; the style
// word sits on a ribbon below.
QImage Logo(const Station& station) {
    QImage image = NewImage(kLogoSize, kLogoSize);
    QPainter p(&image);
    Antialias(p);
    const uint32_t seed = NameSeed(station.name);
    const QColor base = kDiscColours[seed % std::size(kDiscColours)];
    const QRectF disc(5, 5, kLogoSize - 10, kLogoSize - 10);
    // The gradient centre sits up and left of the disc centre to give a highlight; the disc is 140
    // px across, inset 5 px on each side.
    QRadialGradient fill(disc.center() - QPointF(20, 25), disc.width() * 0.8);
    fill.setColorAt(0, Lighter(base, 0.35));
    fill.setColorAt(0.7, base);
    fill.setColorAt(1, Darker(base, 0.45));
    p.setPen(QPen(QColor(255, 255, 255, 230), 4));
    p.setBrush(fill);
    p.drawEllipse(disc);
    p.setPen(QPen(Darker(base, 0.6), 1.5));
    p.setBrush(Qt::NoBrush);
    // A thin darker ring 6 px inside the white rim.
    p.drawEllipse(disc.adjusted(6, 6, -6, -6));
    // The waves sit on the horizontal centre, x 75, just above the text box that starts at y 48.
    DrawWaves(p, QPointF(kLogoSize / 2.0, 40), QColor(255, 255, 255, 220));
    const QStringList lines = NameLines(station.name);
    const QRectF textBox(20, 48, kLogoSize - 40, 58);
    const QFont font = FittingFont(Fonts::Get().sans, lines, textBox.width(), textBox.height());
    const double lineHeight = QFontMetricsF(font).height();
    // Centres the block of lines in the box: the box centre is y 77, so two lines of height 20
    // start at 77 − 20 = 57.
    double top = textBox.center().y() - lineHeight * lines.size() / 2.0;
    for (const QString& line : lines) {
        OutlinedText(p, QRectF(textBox.left(), top, textBox.width(), lineHeight), line, font, QBrush(Qt::white),
                     Darker(base, 0.7), 2.0, {1, 1}, QColor(0, 0, 0, 90));
        top += lineHeight;
    }
    // The ribbon is drawn only for stations with a style word; it spans x 32..118 just below the
    // text box.
    if (!station.style.isEmpty()) {
        const QRectF ribbon(32, 108, kLogoSize - 64, 18);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255, 215));
        p.drawRoundedRect(ribbon, 9, 9);
        p.setPen(Darker(base, 0.3));
        p.setFont(MakeFont(Fonts::Get().sans, 11, true));
        p.drawText(ribbon, Qt::AlignCenter, station.style.toUpper());
    }
    return image;
}

// The logo of a station without its own: a microphone on a grey disc with the word "RADIO".
QImage DefaultLogo() {
    QImage image = NewImage(kLogoSize, kLogoSize);
    QPainter p(&image);
    Antialias(p);
    const QRectF disc(5, 5, kLogoSize - 10, kLogoSize - 10);
    QRadialGradient fill(disc.center() - QPointF(20, 25), disc.width() * 0.8);
    fill.setColorAt(0, QColor(235, 235, 240));
    fill.setColorAt(1, QColor(120, 125, 140));
    p.setPen(QPen(QColor(60, 60, 70), 3));
    p.setBrush(fill);
    p.drawEllipse(disc);
    // Microphone.
    p.setPen(QPen(QColor(40, 40, 50), 2));
    // The capsule is 30 px wide with 15 px corner radii, so its ends are full half-circles.
    p.setBrush(QBrush(SilverGradient(QRectF(60, 28, 30, 48))));
    p.drawRoundedRect(QRectF(60, 28, 30, 48), 15, 15);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(40, 40, 50), 3, Qt::SolidLine, Qt::RoundCap));
    // A 180° start with a 180° span draws the lower half of the ellipse as the holder under the
    // capsule; the stem and foot follow below it.
    p.drawArc(QRectF(52, 44, 46, 42), 180 * 16, 180 * 16);
    p.drawLine(QPointF(75, 86), QPointF(75, 96));
    p.drawLine(QPointF(64, 96), QPointF(86, 96));
    OutlinedText(p, QRectF(20, 100, 110, 30), "RADIO", MakeFont(Fonts::Get().serif, 24, true),
                 QBrush(QColor(180, 20, 30)), QColor(255, 255, 255), 2.0, {1, 1}, QColor(0, 0, 0, 80));
    return image;
}

// The picture of the playing state: a little set with a big lit button, green with sound waves
// while it plays, red with a stop square while it is silent.
QImage PlayState(bool playing) {
    QImage image = NewImage(kPlayWidth, kPlayHeight);
    QPainter p(&image);
    Antialias(p);
    // The cabinet is inset 1 px so its outline stays inside the image.
    const QRectF body(1, 1, kPlayWidth - 2, kPlayHeight - 2);
    QLinearGradient wood(body.topLeft(), body.bottomLeft());
    wood.setColorAt(0, QColor(170, 95, 45));
    wood.setColorAt(1, QColor(90, 40, 15));
    p.setPen(QPen(QColor(50, 20, 5), 1.2));
    p.setBrush(wood);
    p.drawRoundedRect(body, 10, 10);
    // Speaker grille.
    const QRectF cloth(8, 8, 38, 32);
    p.setBrush(QColor(225, 205, 160));
    p.setPen(QPen(QColor(80, 40, 10), 1.0));
    p.drawRoundedRect(cloth, 5, 5);
    p.setPen(QPen(QColor(150, 120, 80), 1.0));
    // Vertical threads every 5 px across the grille at x 8..46: lines fall at 13, 18 … 43, seven
    // in all.
    for (double x = cloth.left() + 5; x < cloth.right() - 2; x += 5) {
        p.drawLine(QPointF(x, cloth.top() + 3), QPointF(x, cloth.bottom() - 3));
    }
    // Only the lamp colour and the white symbol differ between the two states; cabinet and grille
    // are the same.
    const QColor lamp = playing ? QColor(30, 210, 50) : QColor(225, 30, 30);
    const QPointF centre(70, 24);
    // A halo of radius 21 fading to transparent lies under the 15-px lamp glass and its gold ring.
    QRadialGradient halo(centre, 21);
    halo.setColorAt(0, QColor(lamp.red(), lamp.green(), lamp.blue(), 160));
    halo.setColorAt(1, QColor(lamp.red(), lamp.green(), lamp.blue(), 0));
    p.setPen(Qt::NoPen);
    p.setBrush(halo);
    p.drawEllipse(centre, 21, 21);
    QRadialGradient glass(centre - QPointF(4, 5), 16);
    glass.setColorAt(0, Lighter(lamp, 0.6));
    glass.setColorAt(1, Darker(lamp, 0.35));
    p.setPen(QPen(QBrush(GoldGradient(QRectF(54, 8, 32, 32))), 2));
    p.setBrush(glass);
    p.drawEllipse(centre, 15, 15);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    if (playing) {
        p.drawPolygon(QPolygonF({QPointF(65, 16), QPointF(79, 24), QPointF(65, 32)}));
    } else {
        p.drawRect(QRectF(64, 18, 12, 12));
    }
    if (playing) {
        p.setBrush(Qt::NoBrush);
        // Two arcs of radius 14 and 20 around the grille centre (27, 24), spanning −40° to +40°,
        // so they open towards the lamp on the right.
        for (int i = 1; i <= 2; ++i) {
            p.setPen(QPen(QColor(255, 240, 180, 220), 1.6, Qt::SolidLine, Qt::RoundCap));
            const double r = 8.0 + 6 * i;
            p.drawArc(QRectF(27 - r, 24 - r, 2 * r, 2 * r), -40 * 16, 80 * 16);
        }
    }
    return image;
}

// A small display: a speaker and ten bars rising left to right, the first `lit` of them alight
// from green through yellow to red.
QImage VolumeDisplay(int lit) {
    QImage image = NewImage(kVolumeWidth, kVolumeHeight);
    QPainter p(&image);
    Antialias(p);
    p.setPen(QPen(QBrush(SilverGradient(QRectF(0, 0, kVolumeWidth, kVolumeHeight))), 2));
    p.setBrush(QColor(18, 24, 20));
    p.drawRoundedRect(QRectF(1, 1, kVolumeWidth - 2, kVolumeHeight - 2), 5, 5);
    // Speaker.
    p.setPen(Qt::NoPen);
    // The speaker shows lit whenever at least one bar is lit.
    p.setBrush(lit > 0 ? QColor(140, 230, 150) : QColor(70, 90, 75));
    p.drawPolygon(
        QPolygonF({QPointF(6, 11), QPointF(10, 11), QPointF(15, 6), QPointF(15, 22), QPointF(10, 17), QPointF(6, 17)}));
    // Bars step 6 px from x 20 (the last starts at 74 and ends at 78.2, inside the 84-px width)
    // and grow 1.6 px each from 4 to 18.4 px, all standing on y 23.
    for (int i = 0; i < kVolumeSteps; ++i) {
        const double x = 20 + i * 6.0;
        const double h = 4 + i * 1.6;
        // t runs 0..1 across the bars; below 0.6 the colour blends green to yellow, above it
        // yellow to red. Bar 3 has t ≈ 0.33, blend 0.56 of the first pair; bar 6 has t ≈ 0.67,
        // blend 0.17 of the second pair.
        const double t = i / double(kVolumeSteps - 1);
        const QColor on = t < 0.6 ? Mix(QColor(40, 220, 60), QColor(240, 220, 40), t / 0.6)
                                  : Mix(QColor(240, 220, 40), QColor(240, 40, 30), (t - 0.6) / 0.4);
        // lit of 0 or less leaves every bar dark; lit of 10 or more lights all ten.
        p.setBrush(i < lit ? on : QColor(45, 58, 48));
        p.drawRect(QRectF(x, kVolumeHeight - 5 - h, 4.2, h));
    }
    return image;
}

// The frame around the logo: a gilded moulding with a dark velvet field, the logo goes on top.
QImage LogoFrame() {
    QImage image = NewImage(kFrameSize, kFrameSize);
    QPainter p(&image);
    Antialias(p);
    const QRectF outer(0.5, 0.5, kFrameSize - 1, kFrameSize - 1);
    p.setPen(QPen(QColor(70, 40, 5), 1));
    p.setBrush(QBrush(GoldGradient(outer)));
    p.drawRoundedRect(outer, 12, 12);
    const QRectF inner = outer.adjusted(kFrameBorder - 5, kFrameBorder - 5, 5 - kFrameBorder, 5 - kFrameBorder);
    p.setBrush(QColor(90, 55, 10));
    // A brown edge 2 px wider than the field is drawn first, so the velvet covers all of it but
    // its rim.
    p.drawRoundedRect(inner.adjusted(-2, -2, 2, 2), 8, 8);
    QRadialGradient velvet(inner.center(), inner.width() * 0.7);
    velvet.setColorAt(0, QColor(40, 30, 70));
    velvet.setColorAt(1, QColor(12, 8, 25));
    p.setBrush(velvet);
    p.drawRoundedRect(inner, 7, 7);
    // Four small rivets in the corners of the moulding.
    for (const QPointF corner : {QPointF(7, 7), QPointF(kFrameSize - 7, 7), QPointF(7, kFrameSize - 7),
                                 QPointF(kFrameSize - 7, kFrameSize - 7)}) {
        // Rivets sit 7 px in from each corner; each gradient centre is offset 1 px up and left for
        // a highlight.
        QRadialGradient rivet(corner - QPointF(1, 1), 3.5);
        rivet.setColorAt(0, QColor(255, 250, 220));
        rivet.setColorAt(1, QColor(120, 80, 10));
        p.setPen(Qt::NoPen);
        p.setBrush(rivet);
        p.drawEllipse(corner, 3, 3);
    }
    return image;
}

// QSaveFile writes to a temporary file and replaces path only on commit, so a failed or short
// write leaves any earlier file untouched; any failed step returns false.
bool WriteBytes(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}

}  // namespace

int main(int argc, char** argv) {
    // Drawing text needs a QGuiApplication for fonts; the offscreen platform lets it run without a
    // display, unless the caller already chose a platform.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QString stationsPath, listPath, outDir;
    const QStringList args = app.arguments();
    // Options are read as name–value pairs: unknown names are skipped, a repeated option keeps its
    // last value, and a final name without a value is ignored.
    for (int i = 1; i + 1 < args.size(); i += 2) {
        if (args[i] == "--stations") stationsPath = args[i + 1];
        if (args[i] == "--list") listPath = args[i + 1];
        if (args[i] == "--out") outDir = args[i + 1];
    }
    if (stationsPath.isEmpty() || listPath.isEmpty() || outDir.isEmpty()) {
        std::fprintf(stderr, "usage: kavra-gen-radio --stations FILE --list FILE --out DIR\n");
        return 2;
    }
    QFile source(stationsPath);
    if (!source.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "kavra-gen-radio: cannot read %s\n", qPrintable(stationsPath));
        return 1;
    }
    const QByteArray utf8 = source.readAll();
    // A name that Windows-1251 cannot hold would reach the players as question marks.
    const auto cp1251 = kavra::Utf8To1251Exactly(std::string_view(utf8.constData(), std::size_t(utf8.size())));
    if (!cp1251) {
        std::fprintf(stderr, "kavra-gen-radio: %s holds characters without a Windows-1251 form\n",
                     qPrintable(stationsPath));
        return 1;
    }
    std::vector<Station> stations;
    int lineNumber = 0;
    // lineNumber counts every line, skipped ones too, so messages match an editor's numbering;
    // trimmed() also removes a '\r' left by Windows line ends.
    for (const QString& line : QString::fromUtf8(utf8).split('\n')) {
        ++lineNumber;
        const QString text = line.trimmed();
        if (text.isEmpty() || text.startsWith('#')) continue;
        // Splitting keeps empty fields, so a line needs at least six fields; the style may be
        // empty, the name may not.
        const QStringList fields = text.split('#');
        if (fields.size() <= kLogoField || fields[kNameField].isEmpty() ||
            !fields[kLogoField].startsWith("RRADIO_LOGO_")) {
            std::fprintf(stderr, "kavra-gen-radio: %s:%d is not a whole station line\n", qPrintable(stationsPath),
                         lineNumber);
            return 1;
        }
        stations.push_back({fields[kNameField], fields[kStyleField], fields[kLogoField]});
    }

    PictureSet set;
    set.Add("RRADIO_MAING", PlayState(true));
    set.Add("RRADIO_MAINR", PlayState(false));
    // Pictures RRADIO_VOLUME00 to RRADIO_VOLUME10, the number padded to two digits and equal to
    // the lit bar count.
    for (int step = 0; step <= kVolumeSteps; ++step) {
        set.Add(QString("RRADIO_VOLUME%1").arg(step, 2, 10, QChar('0')), VolumeDisplay(step));
    }
    set.Add("RRADIO_RAMKA", LogoFrame());
    set.Add("RRADIO_LOGO_RADIOUN", DefaultLogo());
    std::set<QString> logos;
    for (const Station& station : stations) {
        // Stations sharing a logo name get one picture, drawn from the first such station's name
        // and style.
        if (logos.insert(station.logo).second) set.Add(station.logo, Logo(station));
    }

    QDir().mkpath(outDir);
    QString qrc = "<!DOCTYPE RCC>\n<RCC version=\"1.0\">\n  <qresource prefix=\"/\">\n";
    // Each picture becomes NAME.png in outDir plus an entry aliased by the bare name; the first
    // failed write stops the run and leaves the files already written.
    for (const auto& [name, picture] : set.All()) {
        QImageWriter writer(outDir + "/" + name + ".png", "png");
        if (!writer.write(picture.image)) {
            std::fprintf(stderr, "kavra-gen-radio: %s: %s\n", qPrintable(name), qPrintable(writer.errorString()));
            return 1;
        }
        qrc += QString("    <file alias=\"%1\">%1.png</file>\n").arg(name);
    }
    qrc += "  </qresource>\n</RCC>\n";
    // The resource list is written first; if it fails, the station list is not written.
    if (!WriteBytes(outDir + "/radio.qrc", qrc.toUtf8()) ||
        !WriteBytes(listPath, QByteArray(cp1251->data(), qsizetype(cp1251->size())))) {
        std::fprintf(stderr, "kavra-gen-radio: cannot write the list or the resource list\n");
        return 1;
    }
    std::printf("kavra-gen-radio: %zu stations, %zu pictures\n", stations.size(), set.All().size());
    return 0;
}
