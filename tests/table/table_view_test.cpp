#include <gtest/gtest.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QSignalSpy>
#include <QTest>
#include <algorithm>
#include <cstdlib>

#include "engine/table_configuration.h"
#include "records/settings.h"
#include "ui/graphics/cards_button.h"
#include "ui/media/sound_effects.h"
#include "ui/table/driver_loop.h"
#include "ui/table/table_view.h"

#include "tests/app/app_fixture.h"

namespace kavra {
namespace {

using testing::EnsureApplication;

// A table on its own: a game against the computer whose seats always call, drawn without pauses.
struct ApplicationFirst {
    ApplicationFirst() { EnsureApplication(); }
};

struct LoneTable : ApplicationFirst {
    LoneTable() {
        DecideComputerSeatsBy(game, [this](const TableState&, int, Random&) { return computerAction; });
        game.player = {"Ann", 0, 0};
        game.observer = &view;
        effects.SetQuiet(true);
        effects.soundOn = [this] { return settings.SoundOn; };
        view.SetPacing(false);
        view.ApplyWindowSize(LayoutForWindowSize(1, 0, 0));
        view.PrepareTable();
        view.show();
        driver.StartSession();
    }
    // Ticks until seat 4 is to act or the hand is over (letting paced frames play out first).
    void Run() {
        for (int guard = 0; guard < 200 && game.table.Turn != kOwnSeat && game.table.Turn != kTurnHandOver; ++guard) {
            Settle();
            loop.Tick();
        }
        Settle();
    }
    void Settle() {
        ASSERT_TRUE(testing::WaitUntil([this] { return !view.Playing() && !loop.StepsWaiting(); }));
    }
    QPoint OwnCardCentre(int place) const {
        const PixelRect hand = view.Geometry().hand[kOwnSeat];
        const int cards = 4;
        const std::vector<int> lefts = CardSlots(0, hand.width, cards, view.Geometry().card.CardW);
        return {hand.left + lefts[static_cast<std::size_t>(place - 1)] + 10, hand.top + 40};
    }

    SteppingClock clock{3};
    Game game{clock};
    Driver driver{game};
    Settings settings;
    TablePictures pictures;
    SoundEffects effects;
    int computerAction = kActionCheckCall;
    TableView view{game, settings, pictures, &effects};
    DriverLoop loop{driver, view};
};

bool ShowsBackground(const TableView& view, const TablePictures& pictures, const PixelRect& r) {
    const QImage shown = view.Canvas().copy(r.left, r.top, r.width, r.height);
    const QImage background = pictures.background.copy(r.left, r.top, r.width, r.height);
    return shown == background;
}

// Whether `canvas` shows `picture` with its top left at `at`: every pixel of the picture that is not
// transparent, leaving out a margin of `inset` pixels (the rounded corners), within `tolerance` in
// each colour channel.
::testing::AssertionResult ShowsPicture(const QImage& canvas, QPoint at, const QImage& picture, int inset,
                                        int tolerance = 12) {
    if (picture.isNull()) return ::testing::AssertionFailure() << "no picture to compare with";
    const QImage expected = picture.convertToFormat(QImage::Format_ARGB32);
    for (int y = inset; y < expected.height() - inset; ++y) {
        for (int x = inset; x < expected.width() - inset; ++x) {
            const QRgb want = expected.pixel(x, y);
            if (qAlpha(want) < 255) continue;
            const QRgb got = canvas.pixel(at.x() + x, at.y() + y);
            const int off = std::max({std::abs(qRed(got) - qRed(want)), std::abs(qGreen(got) - qGreen(want)),
                                      std::abs(qBlue(got) - qBlue(want))});
            if (off > tolerance)
                return ::testing::AssertionFailure() << "pixel " << x << "," << y << " of the picture is off by " << off;
        }
    }
    return ::testing::AssertionSuccess();
}

// The hands of the small window: four cards in the 190-pixel hand overlap 38 pixels apart, so the
// last one, 114 pixels in, shows whole.
constexpr int kLastCardLeft = 114;
struct HandPlace {
    int seat, left, top;
};
constexpr HandPlace kSmallHands[] = {{1, 10, 178}, {2, 285, 8}, {3, 560, 178}, {4, 285, 395}};

// The card the small window draws: a 71 x 96 face as it is, a smaller one inside a black outline.
::testing::AssertionResult ShowsCard(const QImage& canvas, QPoint at, const QImage& face) {
    if (face.size() == QSize(71, 96)) return ShowsPicture(canvas, at, face, 8);
    if (canvas.pixel(at.x() + 35, at.y()) != qRgb(0, 0, 0))
        return ::testing::AssertionFailure() << "no outline above the card";
    return ShowsPicture(canvas, at + QPoint(1, 1), face, 0);
}

TEST(TableView, HandSetUpDrawsCardsPanelsAndTheStartButton) {
    LoneTable t;
    const auto& table = t.game.table;
    for (const HandPlace& hand : kSmallHands) {
        SCOPED_TRACE(hand.seat);
        EXPECT_EQ(t.view.Geometry().hand[hand.seat], (PixelRect{hand.left, hand.top, 190, 96}));
        const QPoint last(hand.left + kLastCardLeft, hand.top);
        // The player's own cards face up, the computer's backs.
        if (hand.seat == kOwnSeat) {
            EXPECT_TRUE(ShowsCard(t.view.Canvas(), last, t.pictures.FacePicture(table.HoleText[kOwnSeat][4])));
        } else {
            EXPECT_TRUE(ShowsPicture(t.view.Canvas(), last, t.pictures.BackPicture(table.HandNo, true), 8));
        }
        EXPECT_FALSE(ShowsBackground(t.view, t.pictures, t.view.Geometry().seatPanel[hand.seat]));
    }
    EXPECT_EQ(t.view.StartFoldButton()->text().toStdString(), "To Begin");
    EXPECT_TRUE(t.view.StartFoldButton()->isEnabled());
    EXPECT_FALSE(t.view.CallButton()->isEnabled());
    EXPECT_EQ(t.view.RaiseButton()->text().toStdString(), "Raise $4");
    EXPECT_EQ(t.view.InfoPanelHint().toStdString(),
              "Game: 1 / 50\nHands this session: 1. Current game: hand 1 of 50.");
    EXPECT_EQ(t.effects.Played().join(QLatin1Char(' ')).toStdString(), "WTasoKo");
}

TEST(TableView, BetsShowAsStacksAndTheFlightPictureHoldsTheChips) {
    LoneTable t;
    QTest::mouseClick(t.view.StartFoldButton(), Qt::LeftButton);
    // Blinds: seats 3 and 4 have stakes on the table; then seats 1, 2 and 3 call (five dings).
    // Seat 4's stake of 2 stands on its bet spot (133, 220) of the table centre, its base on the spot:
    // the chips of its flight picture, whose bottom is the base.
    const QImage& canvas = t.view.Canvas();
    const PixelRect centre = t.view.Geometry().centre;
    EXPECT_TRUE(ShowsPicture(canvas, QPoint(centre.left + 133, centre.top + 220 - 90), t.view.FlightPicture(4), 0));
    t.Run();
    ASSERT_EQ(t.game.table.Turn, kOwnSeat);
    const QImage& flight = t.view.FlightPicture(3);
    ASSERT_FALSE(flight.isNull());
    EXPECT_EQ(flight.size(), QSize(42, 90));
    EXPECT_EQ(qAlpha(flight.pixel(20, 2)), 0) << "above the stack the picture is clear";
    EXPECT_GT(qAlpha(flight.pixel(20, 90 - 7 - 6)), 0) << "the first chip";
    const QStringList played = t.effects.Played();
    EXPECT_EQ(played.count(QStringLiteral("WDing_1")), 5) << played.join(QLatin1Char(' ')).toStdString();
}

// "To Begin" turns into "Fold" at once; a quick second click must not fold the new hand.
TEST(TableView, AQuickSecondClickOnTheStartButtonDoesNotFold) {
    LoneTable t;
    qint64 now = 0;
    CardsButton::SetClock([&] { return now; });
    CardsButton::SetCaptionSettleMs(CardsButton::kCaptionSettleMs);
    struct Restore {
        ~Restore() {
            CardsButton::SetClock({});
            CardsButton::SetCaptionSettleMs(0);
        }
    } restore;
    now = 10000;
    QTest::mouseClick(t.view.StartFoldButton(), Qt::LeftButton);
    t.Run();
    ASSERT_EQ(t.game.table.Turn, kOwnSeat);
    ASSERT_EQ(t.view.StartFoldButton()->text().toStdString(), "Fold");
    now += 120;
    QTest::mouseClick(t.view.StartFoldButton(), Qt::LeftButton);
    t.Settle();
    EXPECT_NE(t.game.table.HoleText[kOwnSeat][1], kNoCard) << "the second click folded";
    now += CardsButton::kCaptionSettleMs;
    QTest::mouseClick(t.view.StartFoldButton(), Qt::LeftButton);
    t.Settle();
    EXPECT_EQ(t.game.table.HoleText[kOwnSeat][1], kNoCard) << "a deliberate click folds";
}

TEST(TableView, OwnCardsAfterAFoldShowOnlyUnderThePointer) {
    LoneTable t;
    QTest::mouseClick(t.view.StartFoldButton(), Qt::LeftButton);
    t.Run();
    ASSERT_EQ(t.game.table.Turn, kOwnSeat);
    QTest::mouseClick(t.view.StartFoldButton(), Qt::LeftButton);  // fold
    EXPECT_EQ(t.game.table.HoleText[kOwnSeat][1], kNoCard);
    const PixelRect hand = t.view.Geometry().hand[kOwnSeat];
    EXPECT_TRUE(ShowsBackground(t.view, t.pictures, hand));
    // The view only shows the folded cards: the hand itself stays folded.
    QTest::mouseMove(&t.view, t.OwnCardCentre(2));
    EXPECT_EQ(t.game.table.HoleText[kOwnSeat][1], kNoCard);
    EXPECT_TRUE(ShowsCard(t.view.Canvas(), QPoint(285 + kLastCardLeft, 395),
                          t.pictures.FacePicture(t.game.table.OwnCardsCopy[4])));
    QTest::mouseMove(&t.view, QPoint(5, 5));
    EXPECT_EQ(t.game.table.HoleText[kOwnSeat][1], kNoCard);
    EXPECT_TRUE(ShowsBackground(t.view, t.pictures, hand));
}

TEST(TableView, RightClickSpeaksOwnCardsAlwaysAndOpponentsOnlyAfterAShowdown) {
    LoneTable t;
    QSignalSpy spoken(&t.view, &TableView::CardSpoken);
    QTest::mouseClick(&t.view, Qt::RightButton, {}, t.OwnCardCentre(1));
    ASSERT_EQ(spoken.count(), 1);
    EXPECT_EQ(spoken.at(0).at(0).toString().toStdString(), NameStem(t.game.table.HoleText[kOwnSeat][1]));
    const PixelRect seat2 = t.view.Geometry().hand[2];
    const QPoint opponentCard(seat2.left + 40, seat2.top + 40);
    QTest::mouseClick(&t.view, Qt::RightButton, {}, opponentCard);
    EXPECT_EQ(spoken.count(), 1) << "an opponent's card during the hand stays silent";

    QTest::mouseClick(t.view.StartFoldButton(), Qt::LeftButton);
    while (t.game.table.Turn != kTurnHandOver) {
        t.Run();
        if (t.game.table.Turn == kOwnSeat) QTest::mouseClick(t.view.CallButton(), Qt::LeftButton);
    }
    ASSERT_GT(SeatsInHand(t.game.table), 1);
    QTest::mouseClick(&t.view, Qt::RightButton, {}, opponentCard);
    EXPECT_EQ(spoken.count(), 2) << "after a showdown the opponent's card is spoken";
    // The board's first card.
    const PixelRect centre = t.view.Geometry().centre;
    QTest::mouseClick(&t.view, Qt::RightButton, {}, QPoint(centre.left + 50 + 10, centre.top + 60 + 40));
    EXPECT_EQ(spoken.count(), 3);
}

// A capped pot (ten chips and more) stands higher than the pot's own area; when the pot goes, its
// whole stack goes with it.
TEST(TableView, ALargePotLeavesNoChipBehind) {
    LoneTable t;
    const PixelRect centre = t.view.Geometry().centre;
    const PixelRect column{centre.left, centre.top, 42, Scale(t.view.Geometry().layout, 220)};
    for (const std::int32_t pot : {384, 0}) {
        t.game.table.Pot = pot;
        t.view.ShowLiveTable();
        t.view.DrawChips(0);
    }
    EXPECT_TRUE(ShowsBackground(t.view, t.pictures, column));
}

// The window's pop-up menu (Speed, Radio, Chat, leaving during a hand) opens on a right click
// anywhere on the table but on a card that the click speaks: the view passes the click on to the
// window that holds it.
TEST(TableView, TheMenuOpensEverywhereButOnACardThatIsSpoken) {
    EnsureApplication();
    struct Holder : QWidget {
        int menus = 0;
        void contextMenuEvent(QContextMenuEvent*) override { ++menus; }
    } holder;
    LoneTable t;
    t.view.setParent(&holder);
    t.view.show();
    holder.resize(t.view.size());
    holder.show();
    QTest::mouseClick(t.view.StartFoldButton(), Qt::LeftButton);
    t.Run();
    ASSERT_EQ(t.game.table.Turn, kOwnSeat);
    const TableGeometry& g = t.view.Geometry();
    const auto middle = [](const PixelRect& r) { return QPoint(r.left + r.width / 2, r.top + r.height / 2); };
    const struct {
        const char* where;
        QPoint point;
        bool menu;
    } clicks[] = {
        {"own card", t.OwnCardCentre(2), false},
        {"the oval between the cards and the pot", QPoint(g.centre.left + 10, g.centre.top + 10), true},
        {"a seat panel", middle(g.seatPanel[1]), true},
        {"an opponent's card during the hand", QPoint(g.hand[2].left + 40, g.hand[2].top + 40), true},
        {"the information panel", middle(g.infoPanel), true},
    };
    for (const auto& c : clicks) {
        const int before = holder.menus;
        QContextMenuEvent event(QContextMenuEvent::Mouse, c.point, t.view.mapToGlobal(c.point));
        QApplication::sendEvent(&t.view, &event);
        EXPECT_EQ(holder.menus - before, c.menu ? 1 : 0) << c.where;
    }
    t.view.setParent(nullptr);
}

TEST(TableView, SoundOffMeansNoEffectsAtAll) {
    LoneTable t;
    t.settings.SoundOn = false;
    t.effects.ClearPlayed();
    t.computerAction = kActionBetRaise;
    QTest::mouseClick(t.view.StartFoldButton(), Qt::LeftButton);
    t.Run();
    EXPECT_TRUE(t.effects.Played().isEmpty());
}

TEST(TableView, TypedCodeShowsAndHidesTheOpponentsCards) {
    LoneTable t;
    const PixelRect seat1 = t.view.Geometry().hand[1];
    const QImage hidden = t.view.Canvas().copy(seat1.left, seat1.top, seat1.width, seat1.height);
    for (char key : std::string("94175")) t.loop.SendButtonKey(key);
    EXPECT_TRUE(t.game.revealOpponents);
    EXPECT_NE(t.view.Canvas().copy(seat1.left, seat1.top, seat1.width, seat1.height), hidden);
    for (char key : std::string("94175")) t.loop.SendButtonKey(key);
    EXPECT_FALSE(t.game.revealOpponents);
    EXPECT_EQ(t.view.Canvas().copy(seat1.left, seat1.top, seat1.width, seat1.height), hidden);
}

TEST(TableView, EveryWindowSizeDrawsAHandWithoutFault) {
    for (int size : {1, 3, 4, 5}) {
        LoneTable t;
        t.view.ApplyWindowSize(LayoutForWindowSize(size, 0, 0));
        QTest::mouseClick(t.view.StartFoldButton(), Qt::LeftButton);
        while (t.game.table.Turn != kTurnHandOver) {
            t.Run();
            if (t.game.table.Turn == kOwnSeat) QTest::mouseClick(t.view.CallButton(), Qt::LeftButton);
        }
        EXPECT_EQ(t.view.Canvas().size(), QSize(t.view.Geometry().layout.TableW, t.view.Geometry().layout.TableH));
        EXPECT_EQ(CheckTableConsistency(t.game), "") << size;
        EXPECT_EQ(t.view.StartFoldButton()->text().toStdString(), "Next game");
    }
}

}  // namespace
}  // namespace kavra

namespace kavra {
namespace {

TEST(TableView, FlightsAndGrowingCardsLeaveTheTableAsTheyFoundIt) {
    LoneTable t;
    t.settings.GameSpeed = 6;
    t.view.SetAnimations(true);
    const QImage before = t.view.Canvas().copy();
    QImage chips(42, 90, QImage::Format_ARGB32_Premultiplied);
    chips.fill(Qt::red);
    t.view.FlySprite(300, 200, 340, 260, chips);
    EXPECT_TRUE(t.view.Playing()) << "a flight plays on timers";
    t.Settle();
    EXPECT_EQ(t.view.Canvas(), before) << "the sprite is erased where it arrived";
    t.view.FlySprite(300, 200, 300, 200, chips);
    t.Settle();
    EXPECT_EQ(t.view.Canvas(), before);

    // A whole hand with flights and growing cards: the table ends drawn as without them.
    QTest::mouseClick(t.view.StartFoldButton(), Qt::LeftButton);
    while (t.game.table.Turn != kTurnHandOver) {
        t.Run();
        if (t.game.table.Turn == kOwnSeat) QTest::mouseClick(t.view.CallButton(), Qt::LeftButton);
    }
    t.Settle();
    const QImage animated = t.view.Canvas().copy();
    t.view.RedrawAll();
    EXPECT_EQ(t.view.Canvas(), animated);
}

// An opponent's picture shows in a balloon over that seat only, with its nick as text, never as
// markup; a seat without a picture, or one whose picture was taken away, shows none.
TEST(TableView, AnOpponentsPictureShowsInTheBalloonOverItsSeatOnly) {
    LoneTable t;
    const auto centre = [&](const PixelRect& r) { return QPoint(r.left + r.width / 2, r.top + r.height / 2); };
    t.view.SetSeatPicture(2, QStringLiteral("<b>Vera</b>"), QStringLiteral("/tmp/history/Vera.bmp"));
    for (const QPoint point : {centre(t.view.Geometry().seatPanel[2]), centre(t.view.Geometry().hand[2])}) {
        const QString hint = t.view.SeatPictureHintAt(point);
        EXPECT_TRUE(hint.contains(QStringLiteral("&lt;b&gt;Vera&lt;/b&gt;"))) << hint.toStdString();
        EXPECT_TRUE(hint.contains(QStringLiteral("file:///tmp/history/Vera.bmp"))) << hint.toStdString();
        // The 200 x 250 photo at half its size over the small table, which it would mostly hide.
        EXPECT_TRUE(hint.contains(QStringLiteral("width=\"100\" height=\"125\""))) << hint.toStdString();
    }
    EXPECT_TRUE(t.view.SeatPictureHintAt(centre(t.view.Geometry().seatPanel[3])).isEmpty());
    EXPECT_TRUE(t.view.SeatPictureHintAt(centre(t.view.Geometry().centre)).isEmpty());
    t.view.SetSeatPicture(2, QStringLiteral("Vera"), QString());
    EXPECT_TRUE(t.view.SeatPictureHintAt(centre(t.view.Geometry().seatPanel[2])).isEmpty());
}

}  // namespace
}  // namespace kavra
