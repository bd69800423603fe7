#pragma once
// Shared drawing helpers of the picture generator: fixed fonts, deterministic noise, common shapes.
#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QString>
#include <QVector>
#include <cstdint>
#include <functional>
#include <map>

namespace kavra::art {

// One generated picture. A picture with frames is written as a looping animated GIF.
struct Picture {
    QString name;
    QImage image;
    enum class Format { Png, Jpeg, Gif } format = Format::Png;
    QVector<QImage> frames;
    int frameDelayCs = 10;
};

class PictureSet {
public:
    void Add(const QString& name, const QImage& image);
    void AddJpeg(const QString& name, const QImage& image);
    void AddGif(const QString& name, const QVector<QImage>& frames, int frameDelayCs);
    const std::map<QString, Picture>& All() const { return pictures_; }
    // Returns a picture drawn earlier, so that later groups can reuse it (a still of an animation).
    QImage Get(const QString& name) const;

private:
    std::map<QString, Picture> pictures_;
};

// Faces loaded from fixed font files, so every machine draws the same letters.
struct Fonts {
    QString comic;  // Comic Neue
    QString serif;  // DejaVu Serif
    QString sans;   // DejaVu Sans
    QString liberationSerif;
    QString cjk;  // WenQuanYi Micro Hei
    static Fonts& Get();
};
QFont MakeFont(const QString& family, double pixelSize, bool bold = false, bool italic = false);

// Small deterministic generator (xorshift); the pictures never depend on the clock.
class Noise {
public:
    explicit Noise(uint32_t seed) : state_(seed ? seed : 1u) {}
    uint32_t Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return state_;
    }
    double Unit() { return (Next() & 0xFFFFFF) / double(0x1000000); }  // 0..1
    double Signed() { return Unit() * 2.0 - 1.0; }                     // -1..1

private:
    uint32_t state_;
};

QImage NewImage(int width, int height, QColor fill = Qt::transparent);
void Antialias(QPainter& painter);
QColor Mix(QColor a, QColor b, double t);
QColor Lighter(QColor c, double amount);  // towards white, 0..1
QColor Darker(QColor c, double amount);   // towards black, 0..1

// Text with a dark outline and a soft drop shadow, centred in rect.
void OutlinedText(QPainter& painter, const QRectF& rect, const QString& text, const QFont& font, const QBrush& fill,
                  QColor outline, double outlineWidth, QPointF shadowOffset = {2, 2},
                  QColor shadow = QColor(0, 0, 0, 140), int flags = Qt::AlignCenter);
// The path of a text laid out centred in rect (for gradient fills and outlines).
QPainterPath TextPath(const QRectF& rect, const QString& text, const QFont& font, int flags = Qt::AlignCenter);

// Shapes of the four suits in a unit box (0..1), used for symbols, chips and decorations.
enum class Suit { Hearts, Diamonds, Clubs, Spades };
QPainterPath SuitPath(Suit suit, const QRectF& box);
QPainterPath StarPath(QPointF centre, double outer, double inner, int points, double rotationDegrees = -90);

// A card's edge: a rounded rectangle, with the smaller corner of the small (71 x 96) cards.
QPainterPath CardOutline(int width, int height);
// Our own larger corner index (rank over suit, both corners) for the small faces, where a deck's
// own index shrinks to a few pixels and is all one sees of a card in a fanned hand. `rank` 0..12
// is 2..A.
void DrawSmallIndex(QPainter& painter, int rank, Suit suit, QColor ink, int width, int height);

// A printed card back: the white card, an inner panel filled by `pattern` (given the panel and a
// pattern unit), a soft vignette, a central oval medallion with the four suits, and the rims.
struct BackPrint {
    QColor base, accent, ink;  // the print's colours; the rim of the panel is a darker base
    QColor medallionFill, suitFill;
    int vignetteLight = 30, vignetteDark = 80;  // the vignette's alpha at the centre and the rim
    double medallionRadius = 0.2;               // of the card's width
    double suitSize = 0.6;                      // of the medallion's radius
    std::function<void(QPainter& painter, const QRectF& panel, double unit)> pattern;
};
QImage PaintCardBack(const BackPrint& print, int width, int height);

// Smooth value noise 0..1 with features `cell` pixels apart, the same for the same seed (cloths,
// velvet, felt).
double ValueNoise(double x, double y, double cell, uint32_t seed);

// A gold gradient running down a rect, used for lettering and rims.
QLinearGradient GoldGradient(const QRectF& rect);
QLinearGradient SilverGradient(const QRectF& rect);

// Makes pixels whose alpha is below the threshold fully transparent and the others opaque,
// for pictures whose transparency is a key colour rather than an alpha channel.
QImage HardenAlpha(const QImage& image, int threshold = 128);
// Replaces transparency by a key colour (for pictures the table reads with a transparent colour).
QImage OnKeyColour(const QImage& image, QColor key, int threshold = 128);

// Input files named on the command line.
struct Sources {
    QString deck;    // SVG card deck for the faces
    QString artDir;  // assets/art
    static Sources& Get();
};

// A casino chip of denomination 0..5 (100, 50, 25, 10, 5, 1) seen from slightly above.
void DrawCasinoChip(QPainter& painter, int denomination, const QRectF& box);

// Groups of pictures.
void DrawCards(PictureSet& set);
void DrawTable(PictureSet& set);
void DrawButtons(PictureSet& set);
void DrawMenu(PictureSet& set);
void DrawIcons(PictureSet& set);
void DrawAccountPictures(PictureSet& set);
void DrawLettering(PictureSet& set);
void DrawShelf(PictureSet& set);

}  // namespace kavra::art
