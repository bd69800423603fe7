/*
 * Loads the four own pointers from a text table of hot spots and frame counts, together with
 * picture strips, and animates them. ReadCursorTable parses and filters the table, CutCursorFrames
 * slices a strip into square pixmaps, and LoadAnimatedCursor joins the two for one name. For each
 * kind, OwnCursors keeps the frames, the current index, a timer and the widgets that show it.
 * Show, Release, ShowOverride and EndOverride change who shows a pointer and then call
 * UpdateTimer. NextFrame, driven by the timer, advances the index and pushes the new cursor to the
 * widgets and to the override.
 */
#include "ui/render/animated_cursors.h"

#include <QApplication>
#include <QFile>
#include <QImage>

#include "ui/render/pictures.h"

namespace kavra {

namespace {

// No pointer animates faster than this, whatever a damaged table says.
constexpr int kShortestFrameMs = 20;
// The largest frame count a table row may give.
constexpr int kMostFrames = 64;

}  // namespace

QList<CursorTableRow> ReadCursorTable(const QByteArray& text) {
    QList<CursorTableRow> rows;
    for (const QByteArray& line : text.split('\n')) {
        // simplified trims the line and collapses runs of whitespace, so "CURHAND  5 2" splits
        // into three parts. Only 3 fields (a still pointer) or 5 fields (an animated one) are
        // accepted.
        const QList<QByteArray> parts = line.simplified().split(' ');
        if (parts.size() != 3 && parts.size() != 5) continue;
        CursorTableRow row;
        bool ok = true;
        // number folds every failed parse into ok, so one bad field discards the whole row.
        const auto number = [&ok](const QByteArray& part) {
            bool read = false;
            const int value = part.toInt(&read);
            ok = ok && read;
            return value;
        };
        row.name = QString::fromLatin1(parts[0]);
        row.hotSpot = QPoint(number(parts[1]), number(parts[2]));
        if (parts.size() == 5) {
            row.frames = number(parts[3]);
            row.intervalMs = number(parts[4]);
        }
        // A 3-field row keeps the defaults frames=1 and intervalMs=0. Rows with a frame count
        // outside 1..64 or a negative interval are skipped.
        if (!ok || row.frames < 1 || row.frames > kMostFrames || row.intervalMs < 0) continue;
        // An animated row faster than 20 ms per frame is skipped, not clamped: "4 10" is dropped
        // and "4 20" is kept.
        if (row.frames > 1 && row.intervalMs < kShortestFrameMs) continue;
        rows.append(row);
    }
    return rows;
}

std::optional<CursorFrames> CutCursorFrames(const QImage& strip, const CursorTableRow& row) {
    const int size = strip.height();
    // Frames are squares as tall as the strip, so a 32-pixel strip with 4 frames must be at least
    // 128 wide; any extra width is ignored.
    if (strip.isNull() || size <= 0 || strip.width() < size * row.frames) return std::nullopt;
    // The hot spot must lie inside one frame, from (0,0) to (size-1,size-1).
    if (!QRect(0, 0, size, size).contains(row.hotSpot)) return std::nullopt;
    CursorFrames cursor;
    cursor.hotSpot = row.hotSpot;
    // A single frame gets interval 0, and UpdateTimer runs no timer for it.
    cursor.intervalMs = row.frames > 1 ? row.intervalMs : 0;
    for (int frame = 0; frame < row.frames; ++frame) {
        cursor.frames.append(QPixmap::fromImage(strip.copy(frame * size, 0, size, size)));
    }
    return cursor;
}

std::optional<CursorFrames> LoadAnimatedCursor(const QString& name) {
    QFile table(QStringLiteral(":/CursorHotSpots"));
    if (!table.open(QIODevice::ReadOnly)) return std::nullopt;
    for (const CursorTableRow& row : ReadCursorTable(table.readAll())) {
        // The first row with the name decides; if its strip cannot be cut, later rows with the
        // same name are not tried.
        if (row.name == name) return CutCursorFrames(Picture(name), row);
    }
    return std::nullopt;
}

QString OwnCursors::ResourceName(Kind kind) {
    // Indexed by Kind, so the order must stay Arrow, Hand, Wait, Edit.
    static const char* const kNames[kKindCount] = {"CURARROW", "CURHAND", "CURWAIT", "CUREDIT"};
    return QString::fromLatin1(kNames[kind]);
}

OwnCursors::OwnCursors(QObject* parent) : QObject(parent) {
    for (int kind = 0; kind < kKindCount; ++kind) {
        Animated& animated = kinds_[static_cast<std::size_t>(kind)];
        // The timers are children of this object, so Qt deletes them with it.
        animated.timer = new QTimer(this);
        connect(animated.timer, &QTimer::timeout, this, [this, kind] { NextFrame(static_cast<Kind>(kind)); });
    }
}

OwnCursors::~OwnCursors() { EndOverride(); }

bool OwnCursors::Load() {
    // All four pointers are cut into a local array first, so a failure leaves the frames in use
    // untouched and only sets loaded_ to false.
    std::array<CursorFrames, kKindCount> loaded;
    for (int kind = 0; kind < kKindCount; ++kind) {
        std::optional<CursorFrames> frames = LoadAnimatedCursor(ResourceName(static_cast<Kind>(kind)));
        if (!frames) {
            loaded_ = false;
            return false;
        }
        loaded[static_cast<std::size_t>(kind)] = std::move(*frames);
    }
    for (int kind = 0; kind < kKindCount; ++kind) {
        SetFrames(static_cast<Kind>(kind), std::move(loaded[static_cast<std::size_t>(kind)]));
    }
    loaded_ = true;
    return true;
}

void OwnCursors::SetFrames(Kind kind, CursorFrames frames) {
    Animated& animated = kinds_[kind];
    animated.frames = std::move(frames);
    // The index goes back to 0 because the new list may be shorter than the old index.
    animated.frame = 0;
    animated.timer->setInterval(animated.frames.intervalMs);
    loaded_ = true;
    UpdateTimer(kind);
}

QCursor OwnCursors::Current(Kind kind) const {
    const Animated& animated = kinds_[kind];
    // A kind with no frames gives a default QCursor.
    if (animated.frames.frames.isEmpty()) return QCursor();
    return QCursor(animated.frames.frames[animated.frame], animated.frames.hotSpot.x(), animated.frames.hotSpot.y());
}

void OwnCursors::Show(QWidget* widget, Kind kind) {
    if (!widget) return;
    // Release first takes the widget off every kind, so a widget follows at most one pointer.
    Release(widget);
    Animated& animated = kinds_[kind];
    if (animated.frames.frames.isEmpty()) return;
    animated.widgets.append(widget);
    widget->setCursor(Current(kind));
    UpdateTimer(kind);
}

void OwnCursors::Release(QWidget* widget) {
    for (int kind = 0; kind < kKindCount; ++kind) {
        Animated& animated = kinds_[static_cast<std::size_t>(kind)];
        // This also drops widgets that were destroyed, whose QPointer is null.
        animated.widgets.removeIf([widget](const QPointer<QWidget>& shown) { return !shown || shown == widget; });
        UpdateTimer(static_cast<Kind>(kind));
    }
}

void OwnCursors::ReleaseAll() {
    for (int kind = 0; kind < kKindCount; ++kind) {
        kinds_[static_cast<std::size_t>(kind)].widgets.clear();
        UpdateTimer(static_cast<Kind>(kind));
    }
}

void OwnCursors::ShowOverride(Kind kind) {
    EndOverride();
    // EndOverride has already removed any earlier override, so an empty pointer or a missing
    // application leaves no override at all.
    if (kinds_[kind].frames.frames.isEmpty() || !qApp) return;
    override_ = kind;
    QApplication::setOverrideCursor(Current(kind));
    UpdateTimer(kind);
}

void OwnCursors::EndOverride() {
    // Returning early keeps each restoreOverrideCursor paired with an earlier setOverrideCursor.
    if (!override_) return;
    const Kind kind = *override_;
    override_.reset();
    if (qApp) QApplication::restoreOverrideCursor();
    UpdateTimer(kind);
}

void OwnCursors::NextFrame(Kind kind) {
    Animated& animated = kinds_[kind];
    const int count = static_cast<int>(animated.frames.frames.size());
    if (count <= 1) return;
    // The index wraps: with 4 frames it runs 0, 1, 2, 3, 0.
    animated.frame = (animated.frame + 1) % count;
    // Destroyed widgets are dropped before setCursor is called on the rest.
    animated.widgets.removeIf([](const QPointer<QWidget>& shown) { return !shown; });
    const QCursor cursor = Current(kind);
    for (const QPointer<QWidget>& widget : animated.widgets) widget->setCursor(cursor);
    // changeOverrideCursor replaces the top override pointer without pushing another onto Qt's
    // stack.
    if (override_ == kind) QApplication::changeOverrideCursor(cursor);
    UpdateTimer(kind);
}

void OwnCursors::UpdateTimer(Kind kind) {
    Animated& animated = kinds_[kind];
    // A pointer that nobody shows, or that has one frame, needs no timer.
    const bool needed = animated.frames.frames.size() > 1 && animated.frames.intervalMs > 0 &&
                        (!animated.widgets.isEmpty() || override_ == kind);
    // The timer starts only when it is inactive, because restarting it would reset the countdown
    // and delay the next frame.
    if (needed && !animated.timer->isActive()) animated.timer->start();
    if (!needed) animated.timer->stop();
}

}  // namespace kavra
