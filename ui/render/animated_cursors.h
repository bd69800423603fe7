// The own red mouse pointers. The hand, the hourglass and the text beam are animated: each is a
// strip of frames in the built-in pictures, and a timer per pointer sets the next frame on every
// widget that shows it.
#pragma once

#include <QCursor>
#include <QList>
#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <array>
#include <optional>

namespace kavra {

inline constexpr int kCursorFrameSize = 32;

// One pointer: its frames, hot spot and the time each frame shows (0 for a still pointer).
struct CursorFrames {
    QList<QPixmap> frames;
    QPoint hotSpot;
    int intervalMs = 0;
};

// The lines of the pointer table: "NAME x y [frames interval]". Lines that cannot be read are
// skipped.
struct CursorTableRow {
    QString name;
    QPoint hotSpot;
    int frames = 1;
    int intervalMs = 0;
};
QList<CursorTableRow> ReadCursorTable(const QByteArray& text);

// Cuts `strip` into `row.frames` square frames; nothing when the strip does not hold them all.
std::optional<CursorFrames> CutCursorFrames(const QImage& strip, const CursorTableRow& row);

// LoadAnimatedCursor: the pointer `name` from the built-in pictures and their table.
std::optional<CursorFrames> LoadAnimatedCursor(const QString& name);

class OwnCursors : public QObject {
    Q_OBJECT

public:
    enum Kind { Arrow, Hand, Wait, Edit, kKindCount };
    // "CURARROW", "CURHAND", "CURWAIT", "CUREDIT".
    static QString ResourceName(Kind kind);

    explicit OwnCursors(QObject* parent = nullptr);
    ~OwnCursors() override;

    // Loads all four pointers; false (and none of them used) when any is missing or damaged.
    bool Load();
    bool Loaded() const { return loaded_; }
    // Loads pointers from frames already cut (tests, other sources).
    void SetFrames(Kind kind, CursorFrames frames);

    // The pointer as it shows now.
    QCursor Current(Kind kind) const;
    int FrameIndex(Kind kind) const { return kinds_[kind].frame; }
    int FrameCount(Kind kind) const { return static_cast<int>(kinds_[kind].frames.frames.size()); }
    QTimer& Timer(Kind kind) { return *kinds_[kind].timer; }

    // `widget` shows the pointer, frame after frame, until it is released or destroyed.
    void Show(QWidget* widget, Kind kind);
    // The widget no longer follows an own pointer (its cursor is left as it is).
    void Release(QWidget* widget);
    // Every widget released: the timers stop.
    void ReleaseAll();
    // The pointer over the whole application (QApplication's override pointer), frame after
    // frame, until EndOverride; the wait pointer while the player waits for the network.
    void ShowOverride(Kind kind);
    void EndOverride();
    bool Overriding() const { return override_.has_value(); }
    // The next frame of a pointer on its widgets and over the application (what its timer does).
    void NextFrame(Kind kind);

private:
    struct Animated {
        CursorFrames frames;
        int frame = 0;
        QTimer* timer = nullptr;
        QList<QPointer<QWidget>> widgets;
    };
    void UpdateTimer(Kind kind);

    std::array<Animated, kKindCount> kinds_;
    std::optional<Kind> override_;
    bool loaded_ = false;
};

}  // namespace kavra
