/*
 * Builds MainMenuView and IntroView through whole builds, refreshes and ticks, then compares their
 * pictures pixel for pixel with what an independent drawing gives. A shared fixture starts one
 * QApplication for the whole suite and registers resources when that header is available. It also
 * makes MenuSetup values for a window size, with or without a shaded background. Each test calls
 * Build before it touches Refresh, Row, BoardHint or Canvas, and a second Build on a used view has
 * to look exactly like a first Build on a fresh one. The intro tests paint a reference with
 * PaintIntro or a plain QPainter and require identical images.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>

#include "ui/render/intro_view.h"
#include "ui/render/main_menu_view.h"
#include "ui/render/menu_displays.h"
#include "ui/render/pictures.h"

#if __has_include("ui/resources/resources.h")
#include "ui/resources/resources.h"
// Defined only when the resources header is found; SetUpTestSuite calls InitResources only in that
// case.
#define KAVRA_TEST_RESOURCES 1
#endif

namespace kavra {
namespace {

class MenuView : public ::testing::Test {
protected:
    // Runs once before the suite's tests. argc and argv are static because QApplication keeps
    // referring to them for as long as it lives. The application is created with new and never
    // deleted, so later tests reuse it, and the instance check keeps a second one from being
    // created.
    static void SetUpTestSuite() {
        static int argc = 1;
        static char name[] = "menu_view_test";
        static char* argv[] = {name, nullptr};
        if (!QApplication::instance()) new QApplication(argc, argv);
#ifdef KAVRA_TEST_RESOURCES
        InitResources();
#endif
    }

    // The layout comes from LayoutForWindowSize with the two extra arguments at 0. Without a
    // background the image stays a default, null QImage, which the flame test uses to mean no
    // background.
    MenuSetup MakeSetup(int windowSize, bool withBackground, QColor backgroundColour = QColor(10, 90, 30)) {
        MenuSetup setup;
        setup.layout = LayoutForWindowSize(windowSize, 0, 0);
        if (withBackground) {
            setup.background = QImage(setup.layout.TableW, setup.layout.TableH, QImage::Format_ARGB32_Premultiplied);
            setup.background.fill(backgroundColour);
            // A gradient, so that a piece taken from the wrong place shows.
            QPainter painter(&setup.background);
            // The diagonal runs from fully transparent at the top left to alpha 200 at the bottom
            // right, so no two distant pixels of the table picture are equal.
            QLinearGradient shade(0, 0, setup.layout.TableW, setup.layout.TableH);
            shade.setColorAt(0, QColor(0, 0, 0, 0));
            shade.setColorAt(1, QColor(0, 0, 0, 200));
            painter.fillRect(setup.background.rect(), shade);
        }
        setup.gifAnimationOn = false;
        return setup;
    }

    // Cuts a kFlameWidth by kFlameHeight piece at offset (16, 15) from the left candle's top left
    // corner of the view's canvas.
    static QImage FlameArea(const MainMenuView& view) {
        const PixelRect stick = view.Geometry().CandleLeft;
        return view.Canvas().copy(stick.left + 16, stick.top + 15, kFlameWidth, kFlameHeight);
    }
};

// Without a background a refresh must leave the flame pixels untouched. With one, FlamePhase
// advances by exactly one modulo kFlamePhases, so kFlamePhases - 1 wraps to 0.
TEST_F(MenuView, FlamesMoveOnlyOverABackground) {
    MenuTexts texts;
    texts.rowActive = {true, false, false, false, false};
    MainMenuView view;
    view.Build(MakeSetup(1, false), texts);
    const QImage still = FlameArea(view);
    view.Refresh(QDateTime::currentDateTime());
    EXPECT_EQ(FlameArea(view), still);

    view.Build(MakeSetup(1, true), texts);
    const int phase = view.FlamePhase();
    view.Refresh(QDateTime::currentDateTime());
    EXPECT_EQ(view.FlamePhase(), (phase + 1) % kFlamePhases);
}

// Only the first entry of rowActive is true, and the only recorded slot is 1: Row(1) must emit
// MemberClicked(1), while Row(2) emits nothing.
TEST_F(MenuView, InactiveMemberButtonsDoNothing) {
    MenuTexts texts;
    texts.rowActive = {true, false, false, false, false};
    MainMenuView view;
    view.Build(MakeSetup(1, true), texts);
    std::vector<int> clicked;
    QObject::connect(&view, &MainMenuView::MemberClicked, [&](int slot) { clicked.push_back(slot); });
    view.Row(1)->click();
    view.Row(2)->click();
    EXPECT_EQ(clicked, std::vector<int>{1});
}

TEST_F(MenuView, BoardAndClockOnlyInLargeWindows) {
    MenuTexts texts;
    // Hints are "page1 " to "page7 " at indexes 0 to 6, so a requested page p has the hint "page"
    // followed by p, which makes the page numbers 1-based.
    for (int page = 0; page < 7; ++page) texts.boardHints[page] = QStringLiteral("page%1 ").arg(page + 1);
    MainMenuView view;
    std::vector<int> wanted;
    view.BoardWanted = [&wanted](int page) { wanted.push_back(page); };
    // A window size of 3 gives a layout without clocks, so Build must neither show a hint nor call
    // BoardWanted.
    view.Build(MakeSetup(3, true), texts);
    EXPECT_FALSE(view.Geometry().ClocksShown);
    EXPECT_TRUE(view.BoardHint().isEmpty());
    EXPECT_TRUE(wanted.empty()) << "no board, no request";

    // Size 5 shows the clocks, and Build asks for exactly one page through BoardWanted.
    view.Build(MakeSetup(5, true), texts);
    EXPECT_TRUE(view.Geometry().ClocksShown);
    ASSERT_EQ(wanted.size(), 1u);
    const int page = wanted.back();
    EXPECT_EQ(view.ShownBoardPage(), page);
    EXPECT_EQ(view.BoardHint(), QStringLiteral("page%1 ").arg(page)) << "nothing answered yet";
    // An empty reading means the board could not be reached, and the hint gains the ": NO CONNECT"
    // ending.
    view.ShowBoardReading(page, std::nullopt);
    EXPECT_TRUE(view.BoardHint().endsWith(QStringLiteral(": NO CONNECT")));

    // An answer for a page not showing waits until it comes up; a reading's name follows the
    // page's hint word.
    const int other = page == 7 ? 1 : page + 1;
    // A reading for a page other than the shown one must leave the hint as it is.
    view.ShowBoardReading(other, BoardReading{QStringLiteral("42"), QStringLiteral("Ann"), 'W'});
    EXPECT_TRUE(view.BoardHint().endsWith(QStringLiteral(": NO CONNECT")));
    view.ShowBoardReading(page, BoardReading{QStringLiteral("42"), QStringLiteral("Ann"), 'W'});
    EXPECT_EQ(view.BoardHint(), QStringLiteral("page%1 Ann").arg(page));
    // The rebuild asks for a page again. If the page is unchanged, the reading already received
    // stays shown while the new request is pending.
    view.Build(MakeSetup(5, true), texts);
    ASSERT_EQ(wanted.size(), 2u);
    // A new minute may have brought another page meanwhile.
    if (wanted.back() == page) {
        EXPECT_EQ(view.BoardHint(), QStringLiteral("page%1 Ann").arg(page)) << "the last known value while asking";
    }
}

TEST_F(MenuView, ARebuildShowsOnlyTheNewLook) {
    // Flames and animation frames are kept between refreshes; a new build must not show old ones.
    MenuTexts texts;
    // Built first with a red background and refreshed once, so that the flames and frames it keeps
    // hold pixels of the old look.
    MainMenuView rebuilt;
    rebuilt.Build(MakeSetup(1, true, QColor(120, 20, 20)), texts);
    rebuilt.Refresh(QDateTime::currentDateTime());
    rebuilt.Build(MakeSetup(3, true), texts);
    MainMenuView fresh;
    fresh.Build(MakeSetup(3, true), texts);
    // kFlamePhases + 1 ticks run through a whole flame cycle and wrap once, so any leftover from
    // the earlier build would show.
    for (int tick = 0; tick < kFlamePhases + 1; ++tick) {
        rebuilt.Refresh(QDateTime::currentDateTime());
        fresh.Refresh(QDateTime::currentDateTime());
        ASSERT_EQ(rebuilt.Canvas(), fresh.Canvas()) << "tick " << tick;
    }
}

TEST_F(MenuView, ClockShowsTheTimeOfTheLatestRefresh) {
    MainMenuView view;
    view.Build(MakeSetup(5, true), MenuTexts());
    ASSERT_TRUE(view.Geometry().ClocksShown);
    const PixelRect clock = view.Geometry().Clock;
    const QRect rect(clock.left, clock.top, clock.width, clock.height);
    const QDate day(2024, 5, 1);
    // Millisecond values fall on both sides of 500 and near minute ends, where the blinking
    // separator and the minute digits change.
    const QTime times[] = {QTime(12, 7, 0, 400), QTime(12, 7, 0, 600), QTime(12, 7, 0, 700),
                           QTime(12, 7, 1, 100), QTime(12, 8, 0, 20),  QTime(12, 8, 0, 520),
                           QTime(9, 5, 0, 520),  QTime(9, 5, 59, 980), QTime(23, 59, 0, 10)};
    for (const QTime& time : times) {
        view.Refresh(QDateTime(day, time));
        // MakeSetup is deterministic, so a new call yields the same background the view was built
        // with; the clock's ground is cut from it with the green window colour.
        QImage expected = BackgroundPiece(MakeSetup(5, true).background, rect, QColor(0, 128, 0));
        // Only the hour, minute and milliseconds reach the clock drawing; seconds play no part.
        DrawClockOn(expected, time.hour(), time.minute(), time.msec());
        ASSERT_EQ(view.Canvas().copy(rect), expected) << time.toString("hh:mm:ss.zzz").toStdString();
    }
}

// The intro view draws only what a tick changes; the picture must be the one a full drawing gives.
TEST_F(MenuView, IntroTicksMatchAFullDrawing) {
    IntroContent content;
    content.background = QImage(760, 500, QImage::Format_ARGB32_Premultiplied);
    content.background.fill(QColor(20, 100, 40));
    content.windowColour = QColor(0, 128, 0);
    content.logo = Picture(QStringLiteral("GLogo"));
    QImage reference(760, 500, QImage::Format_ARGB32_Premultiplied);
    // Letters drawn the very first time differ slightly from later drawings; warm up once.
    PaintIntro(reference, content, 0);

    IntroView view;
    // Latin, Cyrillic, accented, Chinese and empty titles, so glyph heights, missing glyphs and an
    // empty title all pass through the partial redraw.
    const QString titles[] = {QStringLiteral("Kavra"), QStringLiteral("Кавра"), QStringLiteral("ÂĴŷ Qgj"),
                              QStringLiteral("卡瓦拉"), QString()};
    // Ticks cluster around multiples of ten, where colours move, and end by jumping back from 230
    // to 3, so the view must also cope with time going backwards.
    const int ticks[] = {0, 1, 2, 9, 10, 11, 19, 20, 21, 57, 58, 99, 100, 230, 3, 4};
    for (const QString& title : titles) {
        content.title = title;
        view.SetContent(content);
        // A full tick-0 drawing after each SetContent matches the state that the new content
        // starts the view from.
        PaintIntro(reference, content, 0);
        for (int tick : ticks) {
            view.Draw(tick);
            PaintIntro(reference, content, tick);
            ASSERT_EQ(view.Buffer(), reference) << title.toStdString() << " tick " << tick;
        }
    }
}

// PaintIntroLights draws in bands; it must equal one antialiased pass drawing kIntroLights radial
// glows of radius 11 with the same three colour stops.
TEST_F(MenuView, IntroLightsDrawnInBandsLookLikeOneDrawing) {
    // Ticks with whole and half pixel centres, on every side of the rectangle.
    for (int tick : {0, 1, 30, 77, 140, 201}) {
        QImage banded(760, 500, QImage::Format_ARGB32_Premultiplied);
        banded.fill(QColor(30, 60, 90));
        QImage whole = banded;
        PaintIntroLights(banded, tick);
        QPainter painter(&whole);
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setPen(Qt::NoPen);
        for (int light = 0; light < kIntroLights; ++light) {
            const QPointF centre = IntroLightPosition(light, tick);
            QRadialGradient glow(centre, 11);
            glow.setColorAt(0, QColor(255, 255, 220));
            glow.setColorAt(0.35, QColor(255, 220, 60));
            glow.setColorAt(1, QColor(255, 160, 0, 0));
            painter.setBrush(glow);
            painter.drawEllipse(centre, 11, 11);
        }
        painter.end();
        ASSERT_EQ(banded, whole) << "tick " << tick;
    }
}

}  // namespace
}  // namespace kavra
