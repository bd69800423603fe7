// The own mouse pointers: the pointer table, frames cut from a strip, the built-in pointers, and
// the timer that moves every widget showing an animated pointer to its next frame.
#include <gtest/gtest.h>

#include <QPainter>
#include <QWidget>
#include <memory>

#include "tests/app/app_fixture.h"
#include "ui/render/animated_cursors.h"

namespace kavra {
namespace {

// Each row gives a name and a hot spot, then a frame count and an interval, or neither (CURARROW
// reads as one frame); padding and a trailing carriage return are tolerated, while rows with a
// non-number, zero frames, too short or negative an interval, too many frames or a count without
// an interval are dropped.
TEST(CursorTable, ReadsStillAndAnimatedRowsAndSkipsDamagedOnes) {
    const QList<CursorTableRow> rows = ReadCursorTable(
        "CURARROW 1 1\n"
        "CURHAND 10 1 8 90\n"
        "  CURWAIT   16 16 12 100  \r\n"
        "BROKEN 1 x\n"
        "NOFRAMES 1 1 0 90\n"
        "TOOFAST 1 1 8 5\n"
        "TOOMANY 1 1 5000 90\n"
        "NEGATIVE 1 1 2 -3\n"
        "FOUR 1 1 2\n"
        "\n");
    // Only the three good rows remain, in the order they were written; the blank last line adds
    // nothing.
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0].name, "CURARROW");
    EXPECT_EQ(rows[0].frames, 1);
    EXPECT_EQ(rows[1].hotSpot, QPoint(10, 1));
    EXPECT_EQ(rows[1].frames, 8);
    EXPECT_EQ(rows[1].intervalMs, 90);
    EXPECT_EQ(rows[2].name, "CURWAIT");
    EXPECT_EQ(rows[2].frames, 12);
}

TEST(CursorFramesCut, RefusesAStripThatDoesNotHoldItsFrames) {
    testing::EnsureApplication();
    // A 128 x 32 strip holds four 32 x 32 frames side by side, so a fifth frame or a hot spot at x
    // = 40 falls outside it.
    QImage strip(32 * 4, 32, QImage::Format_ARGB32);
    strip.fill(Qt::red);
    struct Case {
        const char* what;
        QImage strip;
        CursorTableRow row;
        bool cut;
    };
    const Case cases[] = {
        {"four frames", strip, {"A", {3, 3}, 4, 50}, true},
        {"more frames than the strip", strip, {"A", {3, 3}, 5, 50}, false},
        {"hot spot outside a frame", strip, {"A", {40, 3}, 4, 50}, false},
        {"no picture", QImage(), {"A", {3, 3}, 1, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<CursorFrames> frames = CutCursorFrames(c.strip, c.row);
        ASSERT_EQ(frames.has_value(), c.cut);
        if (c.cut) {
            EXPECT_EQ(frames->frames.size(), c.row.frames);
            EXPECT_EQ(frames->frames[0].size(), QSize(32, 32));
        }
    }
}

// Every built-in kind loads at least one frame with a picture, and the arrow is the only still
// pointer.
TEST(OwnCursors, EveryKindLoadsAndTheHandWaitAndEditAnimate) {
    testing::EnsureApplication();
    OwnCursors cursors;
    ASSERT_TRUE(cursors.Load());
    for (int kind = 0; kind < OwnCursors::kKindCount; ++kind) {
        const auto k = static_cast<OwnCursors::Kind>(kind);
        SCOPED_TRACE(qPrintable(OwnCursors::ResourceName(k)));
        EXPECT_GE(cursors.FrameCount(k), 1);
        EXPECT_EQ(cursors.FrameCount(k) > 1, k != OwnCursors::Arrow);
        EXPECT_FALSE(cursors.Current(k).pixmap().isNull());
    }
}

// Frames of one colour each, so the widget's pointer shows which frame it is.
CursorFrames ColouredFrames(int count, int intervalMs) {
    // Frame n is filled with red 40 x n, so up to six frames stay within 255.
    CursorFrames frames;
    frames.hotSpot = QPoint(1, 1);
    frames.intervalMs = intervalMs;
    for (int n = 0; n < count; ++n) {
        QPixmap frame(32, 32);
        frame.fill(QColor(40 * n, 0, 0));
        frames.frames.append(frame);
    }
    return frames;
}

// The red channel divided by 40 gives back the frame index: frame 2 is red 80, and 80 / 40 = 2.
int ShownFrame(const QWidget& widget) { return qRed(widget.cursor().pixmap().toImage().pixel(5, 5)) / 40; }

TEST(OwnCursors, TheTimerStepsEveryWidgetShowingThePointerAndStopsWhenNoneDoes) {
    testing::EnsureApplication();
    OwnCursors cursors;
    cursors.SetFrames(OwnCursors::Hand, ColouredFrames(3, 90));
    cursors.SetFrames(OwnCursors::Arrow, ColouredFrames(1, 0));
    QWidget a, b, c;
    auto gone = std::make_unique<QWidget>();
    // No widget shows the hand yet, so its timer has not started.
    EXPECT_FALSE(cursors.Timer(OwnCursors::Hand).isActive());
    cursors.Show(&a, OwnCursors::Hand);
    cursors.Show(&b, OwnCursors::Hand);
    cursors.Show(gone.get(), OwnCursors::Hand);
    cursors.Show(&c, OwnCursors::Arrow);
    EXPECT_TRUE(cursors.Timer(OwnCursors::Hand).isActive());
    EXPECT_EQ(cursors.Timer(OwnCursors::Hand).interval(), 90);
    EXPECT_FALSE(cursors.Timer(OwnCursors::Arrow).isActive()) << "a still pointer needs no timer";
    // Deleting this widget before stepping checks that the next frames still reach a and b once
    // one of the hand's widgets has gone.
    gone.reset();
    // Starting at frame 0, each step moves on one frame and wraps after the third: 1, 2, 0, 1.
    for (int expected : {1, 2, 0, 1}) {
        cursors.NextFrame(OwnCursors::Hand);
        EXPECT_EQ(ShownFrame(a), expected);
        EXPECT_EQ(ShownFrame(b), expected);
    }
    // A widget given another pointer no longer follows the hand.
    cursors.Show(&b, OwnCursors::Arrow);
    // After the fourth step a was on frame 1, so it moves to 2, while b now shows the arrow's only
    // frame.
    cursors.NextFrame(OwnCursors::Hand);
    EXPECT_EQ(ShownFrame(a), 2);
    EXPECT_EQ(ShownFrame(b), 0);
    // With no widget left on the hand, its timer stops.
    cursors.ReleaseAll();
    EXPECT_FALSE(cursors.Timer(OwnCursors::Hand).isActive());
}

}  // namespace
}  // namespace kavra
