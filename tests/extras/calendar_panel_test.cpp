/*
 * Checks the calendar cards built from a picture library found next to the application folder, and
 * the panel that shows two of them over a menu widget. The fixture creates one QApplication for
 * the suite and a fresh temporary root holding a "Kavra" application folder. It also holds a fixed
 * time that the panel reads through a lambda, so a test moves the clock by assigning now_.
 * InstallLibrary copies the test library into either folder. The checks cover a missing or damaged
 * library, card pixels and hints, the right card's rotation on each tick, the language switch and
 * the change of day at midnight.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include "ui/extras/calendar_cards.h"
#include "ui/extras/calendar_panel.h"

namespace kavra {
namespace {

// Whether a strong red shows in the rows of the day number.
bool DayNumberIsRed(const QImage& card) {
    // The day number's rows are 20-41. A pixel counts as strong red when red is above 150 and
    // green and blue are both below 90.
    for (int y = 20; y < 42; ++y) {
        for (int x = 0; x < card.width(); ++x) {
            const QColor colour = card.pixelColor(x, y);
            if (colour.red() > 150 && colour.green() < 90 && colour.blue() < 90) return true;
        }
    }
    return false;
}

// The application folder is "<temporary>/Kavra"; the library can lie in it or in its parent.
class CalendarCards : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // argc and argv are static because QApplication keeps using them for its whole lifetime.
        // The instance is created only when none exists and is never deleted.
        static int argc = 1;
        static char name[] = "calendar_panel_test";
        static char* argv[] = {name, nullptr};
        if (!QApplication::instance()) new QApplication(argc, argv);
    }

    void SetUp() override {
        ASSERT_TRUE(root_.isValid());
        // Each test gets a new temporary root, so mkdir failing means the setup itself is broken.
        ASSERT_TRUE(QDir(root_.path()).mkdir(QStringLiteral("Kavra")));
        appFolder_ = root_.filePath(QStringLiteral("Kavra"));
    }

    void InstallLibrary(const QString& folder) {
        // Copies the library built for the tests under the file name the code looks for,
        // kCalendarLibrary.
        ASSERT_TRUE(QFile::copy(QStringLiteral(KAVRA_TEST_CALENDAR_LIBRARY), QDir(folder).filePath(kCalendarLibrary)));
    }

    QTemporaryDir root_;
    QString appFolder_;
    // The panel reads this field through a lambda that captures this, so assigning it later moves
    // the panel's time.
    QDateTime now_{QDate(2024, 9, 21), QTime(12, 0)};
};

TEST_F(CalendarCards, WithoutAUsableLibraryNothingIsShownAndTheTimerStays) {
    // With no library installed, building returns nothing. The panel then refuses to show, so its
    // timer stays stopped and both elements stay hidden.
    EXPECT_FALSE(BuildCalendar(appFolder_, QDate(2024, 9, 21), 0));
    QWidget menu;
    CalendarPanel panel(&menu, appFolder_, [this] { return now_; });
    EXPECT_FALSE(panel.Show(LayoutForWindowSize(1, 0, 0), 0));
    EXPECT_FALSE(panel.Shown());
    EXPECT_FALSE(panel.Timer().isActive());
    EXPECT_TRUE(panel.LeftElement()->isHidden());
    EXPECT_TRUE(panel.RightElement()->isHidden());

    // A damaged library counts as none.
    QFile damaged(QDir(appFolder_).filePath(kCalendarLibrary));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write("not a picture library");
    damaged.close();
    // Junk stored under the library's name fails just as a missing file does.
    EXPECT_FALSE(BuildCalendar(appFolder_, QDate(2024, 9, 21), 0));
    EXPECT_FALSE(panel.Show(LayoutForWindowSize(1, 0, 0), 0));
}

TEST_F(CalendarCards, DateCardShowsTheDayRedOnSundaysAndTheSign) {
    InstallLibrary(root_.path());  // the parent folder serves too
    const auto sunday = BuildCalendar(appFolder_, QDate(2024, 9, 22), 0);
    const auto saturday = BuildCalendar(appFolder_, QDate(2024, 9, 21), 0);
    ASSERT_TRUE(sunday && saturday);
    // The front card is the date card carrying the sign; its size is fixed by kCalendarCardWidth
    // and kCalendarCardHeight.
    const QImage& card = sunday->cards.front();
    EXPECT_EQ(card.size(), QSize(kCalendarCardWidth, kCalendarCardHeight));
    EXPECT_TRUE(DayNumberIsRed(card));
    EXPECT_FALSE(DayNumberIsRed(saturday->cards.front()));
    EXPECT_EQ(card.pixelColor(2, 2), QColor(0xf4, 0xec, 0xd8));    // the card background
    EXPECT_EQ(card.pixelColor(20, 70), QColor(0x30, 0x50, 0xc0));  // Virgo at (17, 65)
    EXPECT_EQ(sunday->hints.front(), QStringLiteral("Virgo"));
    EXPECT_EQ(sunday->cards.size(), 2u);
    EXPECT_EQ(saturday->cards.size(), 5u);
    EXPECT_EQ(saturday->cards[1].pixelColor(10, 35), QColor(0xc0, 0x30, 0x30));  // the dragon at (3, 27)
    EXPECT_EQ(saturday->cards[2].pixelColor(10, 35), QColor(0x30, 0xa0, 0x40));  // the day of peace
    EXPECT_EQ(saturday->hints[2], QStringLiteral("International Day of Peace"));
}

TEST_F(CalendarCards, RightCardRotatesEveryTickAndTheDayTurnsAtMidnight) {
    InstallLibrary(appFolder_);
    QWidget menu;
    CalendarPanel panel(&menu, appFolder_, [this] { return now_; });
    QSignalSpy ticks(&panel, &CalendarPanel::Ticked);
    const LayoutValues layout = LayoutForWindowSize(1, 0, 0);
    ASSERT_TRUE(panel.Show(layout, 0));
    EXPECT_TRUE(panel.Timer().isActive());
    // Show starts a 10000 ms timer and places the left and right cards at the layout's unscaled
    // positions, 150 and 550 across, both 95 down.
    EXPECT_EQ(panel.Timer().interval(), 10000);
    EXPECT_EQ(panel.LeftElement()->pos(), QPoint(PlaceXUnscaled(layout, 150, 60), PlaceYUnscaled(layout, 95, 100)));
    EXPECT_EQ(panel.RightElement()->pos(), QPoint(PlaceXUnscaled(layout, 550, 60), PlaceYUnscaled(layout, 95, 100)));
    EXPECT_EQ(panel.LeftElement()->toolTip(), QStringLiteral("Virgo"));

    QStringList rightHints;
    // Five reads with a tick after each. The right card cycles through the four Saturday cards
    // after the date card and wraps back on the fifth read; each Tick emits Ticked once.
    for (int tick = 0; tick < 5; ++tick) {
        rightHints << panel.RightElement()->toolTip();
        panel.Tick();
    }
    EXPECT_EQ(rightHints,
              (QStringList{QStringLiteral("Year of the Dragon"), QStringLiteral("International Day of Peace"),
                           QStringLiteral("Victory at Kulikovo (644th anniversary, Russian holiday)"),
                           QStringLiteral("Nativity of the Mother of God (Orthodox holiday)"),
                           QStringLiteral("Year of the Dragon")}));
    EXPECT_EQ(ticks.count(), 5);

    // Language 1 switches both hints to Russian at once, without waiting for a tick.
    panel.SetLanguage(1);
    EXPECT_EQ(panel.RightElement()->toolTip(), QStringLiteral("Год Дракона"));
    EXPECT_EQ(panel.LeftElement()->toolTip(), QStringLiteral("Дева"));

    // A tick five seconds after midnight rebuilds the cards for the new day: the Sunday set of
    // two, with a red day number.
    now_ = QDateTime(QDate(2024, 9, 22), QTime(0, 0, 5));
    panel.Tick();
    EXPECT_EQ(panel.CardCount(), 2);
    EXPECT_TRUE(DayNumberIsRed(panel.LeftElement()->Card()));

    panel.Hide();
    EXPECT_FALSE(panel.Timer().isActive());
    EXPECT_TRUE(panel.LeftElement()->isHidden());
    // A Tick after Hide still emits Ticked, even though the timer has stopped.
    panel.Tick();
    EXPECT_EQ(ticks.count(), 6);
}

}  // namespace
}  // namespace kavra
