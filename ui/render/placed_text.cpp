/*
 * Keeps one process-wide watcher in a function-local static and hands it every fixed-place text as
 * drawn.
 */
#include "ui/render/placed_text.h"

#include <QPainter>

namespace kavra {

namespace {

std::function<void(const PlacedText&)>& Watcher() {
    static std::function<void(const PlacedText&)> watcher;
    return watcher;
}

}  // namespace

void WatchPlacedTexts(std::function<void(const PlacedText&)> watcher) { Watcher() = std::move(watcher); }

void DrawPlacedText(QPainter& painter, const QRect& place, int flags, const QString& text) {
    QRect drawn;
    painter.drawText(place, flags, text, &drawn);
    ReportPlacedText(painter, place, drawn, text);
}

void ReportPlacedText(const QPainter& painter, const QRect& place, const QRect& drawn, const QString& text) {
    // Texts that hold only spaces are never reported. Nothing is reported while no watcher is set.
    if (!Watcher() || text.trimmed().isEmpty()) return;
    Watcher()({text, painter.font(), place, drawn, painter.device()});
}

}  // namespace kavra
