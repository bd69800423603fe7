#pragma once
// Pictures of the calendar library, drawn with the shared helpers of the picture generator.
// Motifs are drawn in a 100 x 100 box and scaled onto the picture, so one set of numbers serves
// every size and the strokes stay in proportion.
#include <QColor>
#include <QImage>
#include <QPainter>
#include <functional>
#include <initializer_list>
#include <vector>

#include "art.h"

namespace kavra::calendar_art {

using art::PictureSet;

inline constexpr int kCardWidth = 60;
inline constexpr int kCardHeight = 100;
inline constexpr int kSignSize = 26;     // drawn on the date card at (17, 65)
inline constexpr int kPictureSize = 54;  // year animals and holidays, at (3, 27)

using Motif = std::function<void(QPainter&)>;

// A holiday or animal picture: a rounded tile with a backdrop running from `top` to `bottom`, the
// motif over it and a thin rim, so every picture reads as a small framed illustration.
QImage Tile(QColor top, QColor bottom, const Motif& motif);

// Motif pieces in the 100 x 100 box.
void Outline(QPainter& p, QColor ink = QColor(40, 30, 25), double width = 2.5);
void Star(QPainter& p, QPointF c, double r, QColor fill, int points = 5);
void Heart(QPainter& p, QPointF c, double size, QColor fill);
void Candle(QPainter& p, double x, double bottom, double height, double width, QColor wax);
void Flame(QPainter& p, QPointF base, double height);
void Flower(QPainter& p, QPointF c, double r, int petals, QColor petal, QColor centre);
void Tulip(QPainter& p, QPointF head, double size, QColor colour, double stemLength);
void Leaf(QPainter& p, QPointF from, QPointF to, double width, QColor colour);
void Egg(QPainter& p, QPointF c, double w, double h, QColor shell, QColor band, double angle = 0);
void OrthodoxCross(QPainter& p, QPointF c, double h, QColor colour);
void LatinCross(QPainter& p, QPointF c, double h, QColor colour);
void OnionDome(QPainter& p, double cx, double base, double w, double h, QColor colour);
void Church(QPainter& p, double cx, double ground, double scale, QColor wall, QColor dome);
void Book(QPainter& p, const QRectF& r, QColor cover, QColor pages);
void OpenBook(QPainter& p, const QRectF& r, QColor cover);
// A flag of equal stripes on a pole, with a gentle wave; `vertical` stripes run top to bottom.
void Flag(QPainter& p, const QRectF& cloth, std::initializer_list<QColor> stripes, bool vertical, bool pole = true);
void Ribbon(QPainter& p, QPointF knot, double size, std::initializer_list<QColor> stripes);
void Firework(QPainter& p, QPointF c, double r, QColor colour, int rays = 12);
void Laurel(QPainter& p, QPointF c, double r, QColor colour, double openDegrees = 70);
void Halo(QPainter& p, QPointF c, double r);
// A standing figure in a mantle with a halo, as on an icon.
void HolyFigure(QPainter& p, QPointF head, double size, QColor mantle, QColor robe);
void Dove(QPainter& p, QPointF c, double size, bool facingRight = true);
void Cloud(QPainter& p, QPointF c, double w, QColor colour = QColor(255, 255, 255));
void Sun(QPainter& p, QPointF c, double r, QColor colour, int rays = 12);
void Moon(QPainter& p, QPointF c, double r, QColor colour, QColor sky);
void Snow(QPainter& p, unsigned seed, int count, QColor colour = QColor(255, 255, 255, 220));
void Grass(QPainter& p, double y, QColor colour);
void Waves(QPainter& p, double y, QColor colour, double amplitude = 3);
void Person(QPainter& p, QPointF head, double size, QColor body, QColor skin = QColor(240, 200, 165));
void Hand(QPainter& p, QPointF wrist, double angle, double size, QColor skin, QColor sleeve);
void Text(QPainter& p, const QRectF& r, const QString& text, double size, QColor colour, bool serif = false);

void DrawCardBase(PictureSet& set);
void DrawSigns(PictureSet& set);
void DrawAnimals(PictureSet& set);
void DrawCivilHolidays(PictureSet& set);
void DrawChurchHolidays(PictureSet& set);

}  // namespace kavra::calendar_art
