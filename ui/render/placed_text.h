// Texts the game paints itself into a place of fixed size (a panel, a bar, a column of an
// owner-drawn table). Drawn through here, a test can watch every one of them and find a text that
// needs more room than its place has, in some language or at some size.
#pragma once

#include <QFont>
#include <QRect>
#include <QString>
#include <functional>

class QPainter;
class QPaintDevice;

namespace kavra {

struct PlacedText {
    QString text;
    QFont font;   // as drawn
    QRect place;  // the room the text has, in the painter's coordinates
    QRect drawn;  // where the text really lies
    const QPaintDevice* device = nullptr;
};

// Called for every placed text drawn from now on (empty: nobody watches). For tests.
void WatchPlacedTexts(std::function<void(const PlacedText&)> watcher);

// Draws `text` into `place` as QPainter::drawText(place, flags, text) does.
void DrawPlacedText(QPainter& painter, const QRect& place, int flags, const QString& text);

// Tells the watcher of a text drawn by other means into `place`, taking `drawn`.
void ReportPlacedText(const QPainter& painter, const QRect& place, const QRect& drawn, const QString& text);

}  // namespace kavra
