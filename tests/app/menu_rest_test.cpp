// The side icons without pages of their own, the medal panels and the second pop-up menu of the
// main window.
#include <gtest/gtest.h>

#include <QContextMenuEvent>
#include <QDialog>
#include <QMenu>
#include <QTest>

#include "app/guest_book.h"
#include "app/main_window.h"
#include "app/popup_menus.h"
#include "app_fixture.h"
#include "offline_services.h"
#include "records/club.h"
#include "ui/table/table_geometry.h"
#include "ui/windows/account_window.h"

namespace kavra {
namespace {

using testing::AppFolder;
using testing::RecordingMessages;
using testing::WaitUntil;

// A table that only notes the sounds the window plays through it.
class SoundSession : public SharedTable {
public:
    void PlayEffect(const QString& name) override { effects.push_back(name); }
    void SetMusicPlaying(bool) override {}
    void DeleteMusicFile() override {}
    bool OpenWindow(const QString&) override { return false; }
    std::vector<QString> effects;
};

QPoint Centre(const PixelRect& rect) { return QPoint(rect.left + rect.width / 2, rect.top + rect.height / 2); }

class MenuRest : public ::testing::Test {
protected:
    MenuRest() { testing::UseOfflineServices(); }

    // `prepare` changes the settings read at start-up before the menu is built.
    std::unique_ptr<MainWindow> StartToMenu(bool russian = false, const std::function<void(Settings&)>& prepare = {}) {
        auto club = testing::ClubLines();
        // A "1" in column 1 of the club file's last line switches the interface to Russian.
        if (russian) club[16] = "1#####k57#";
        SealClubLines(club);
        folder.WriteClub(kClubFileName, club);
        folder.WriteClub(kNetClubFileName, testing::ClubLines());
        auto window = std::make_unique<MainWindow>(folder.Path(), &messages);
        window->Attach(&session);
        window->SetBrowser([this](const QUrl& url) {
            browsed.append(url);
            return true;
        });
        window->show();
        EXPECT_TRUE(WaitUntil([&] { return !window->FirstPaintPending(); }));
        if (prepare) prepare(window->Records().settings);
        QTest::keyRelease(window.get(), Qt::Key_Space);
        EXPECT_TRUE(window->MenuMode());
        return window;
    }

    // The pop-up menu a right click at `point` of the window opens (closed again), or null.
    static QMenu* RightClickMenu(MainWindow& window, const QPoint& point) {
        QContextMenuEvent event(QContextMenuEvent::Mouse, point, window.mapToGlobal(point));
        QApplication::sendEvent(&window, &event);
        QMenu* opened = nullptr;
        for (QMenu* menu : {window.Popups().Main(), window.Popups().Second()}) {
            if (menu->isVisible()) {
                EXPECT_EQ(opened, nullptr) << "two pop-up menus at once";
                opened = menu;
                menu->close();
            }
        }
        return opened;
    }

    static QAction* Item(QMenu* menu, const QString& text) {
        for (QAction* action : menu->actions()) {
            if (action->text() == text) return action;
        }
        return nullptr;
    }

    AppFolder folder;
    RecordingMessages messages;
    QList<QUrl> browsed;
    SoundSession session;
};

// The icons whose pages would lie on a web site say in the player's language why there is none,
// and no browser starts.
TEST_F(MenuRest, SideIconsWithoutPagesGiveANoticeInThePlayersLanguage) {
    struct Case {
        SideIcon icon;
        const char* word;
    };
    const Case cases[] = {
        {SideIcon::MoreGames, "There are no other games of ours yet: Kavra is the first. Thank you for playing it!"},
        {SideIcon::Support,
         "Thank you for wanting to help! Kavra is free software: the best support is to play it, tell your friends "
         "about it and report the faults you find."},
        {SideIcon::Download, "Kavra for phones and tablets is not made yet. This version runs on your computer."},
    };
    for (const bool russian : {false, true}) {
        auto window = StartToMenu(russian);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.word) + (russian ? " (Russian)" : ""));
            messages.shown.clear();
            session.effects.clear();
            const QPoint at = Centre(window->Menu()->Geometry().SideIcons[static_cast<int>(c.icon)]);
            // The right button is the pop-up menus', not the icon's.
            QTest::mouseClick(window->Menu(), Qt::RightButton, {}, at);
            EXPECT_TRUE(messages.shown.empty());
            QTest::mouseClick(window->Menu(), Qt::LeftButton, {}, at);
            ASSERT_EQ(messages.shown.size(), 1u);
            EXPECT_EQ(messages.shown[0].kind, MessageKind::Notice);
            const QString expected = QString::fromStdString(window->WordTable().Word(c.word));
            EXPECT_EQ(messages.shown[0].text, expected);
            EXPECT_EQ(expected == QString::fromUtf8(c.word), !russian);
            EXPECT_EQ(session.effects, std::vector<QString>{QStringLiteral("WOpenFo")});
        }
        EXPECT_TRUE(browsed.isEmpty());
    }
}

// "Add ZuZs to Your account" opens the services' page on earning points, or says honestly that
// they have none; it never promises a payment.
TEST_F(MenuRest, AddPointsOpensThePointsPageOrSaysThereIsNone) {
    for (const std::string& page : {std::string("http://127.0.0.1:8095/points/"), std::string()}) {
        SCOPED_TRACE(page);
        browsed.clear();
        auto window = StartToMenu(false, [&](Settings& settings) { settings.PointsPageUrl = page; });
        QTest::mouseClick(window->Menu(), Qt::LeftButton, {},
                          Centre(window->Menu()->Geometry().SideIcons[static_cast<int>(SideIcon::Account)]));
        AccountWindow* account = window->findChild<AccountWindow*>();
        ASSERT_NE(account, nullptr);
        messages.shown.clear();
        account->AddPointsClicked();
        if (page.empty()) {
            EXPECT_TRUE(browsed.isEmpty());
            ASSERT_EQ(messages.shown.size(), 1u);
            EXPECT_EQ(messages.shown[0].text,
                      QStringLiteral("This server has no page about earning ZuZs: its operator grants them."));
        } else {
            EXPECT_TRUE(messages.shown.empty());
            EXPECT_EQ(browsed, QList<QUrl>{QUrl(QString::fromStdString(page))});
        }
        account->close();
    }
}

// Each place of the icon columns does its own icon's work: a window of its own or a notice.
TEST_F(MenuRest, EverySideIconOpensItsOwnWindowOrNotice) {
    struct Case {
        SideIcon icon;
        const char* window;  // class of the window it opens, or null
        const char* notice;  // the word of the notice it gives instead, or null
    };
    const Case cases[] = {
        {SideIcon::Help, "kavra::HelpWindow", nullptr},
        {SideIcon::Account, "kavra::AccountWindow", nullptr},
        {SideIcon::MoreGames, nullptr,
         "There are no other games of ours yet: Kavra is the first. Thank you for playing it!"},
        {SideIcon::Support, nullptr,
         "Thank you for wanting to help! Kavra is free software: the best support is to play it, tell your friends "
         "about it and report the faults you find."},
        {SideIcon::Download, nullptr,
         "Kavra for phones and tablets is not made yet. This version runs on your computer."},
        {SideIcon::WorldTopTen, "kavra::WorldTopTenWindow", nullptr},
        {SideIcon::Statistics, "kavra::StatisticsWindow", nullptr},
        {SideIcon::Tournament, nullptr, "Log in to your account!"},
    };
    auto window = StartToMenu();
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.icon));
        messages.shown.clear();
        QTest::mouseClick(window->Menu(), Qt::LeftButton, {},
                          Centre(window->Menu()->Geometry().SideIcons[static_cast<int>(c.icon)]));
        QDialog* opened = nullptr;
        for (QDialog* dialog : window->findChildren<QDialog*>()) {
            if (dialog->isVisible()) opened = dialog;
        }
        if (c.window) {
            ASSERT_NE(opened, nullptr);
            EXPECT_STREQ(opened->metaObject()->className(), c.window);
            EXPECT_TRUE(messages.shown.empty());
            opened->close();
        } else {
            EXPECT_EQ(opened, nullptr);
            ASSERT_EQ(messages.shown.size(), 1u);
            EXPECT_EQ(messages.shown[0].text, QString::fromUtf8(c.notice));
        }
    }
    EXPECT_TRUE(browsed.isEmpty());
}

// The medals are the first three of the top ten; the panels carry them only with the new button
// skins in a window of ScaleK 1.6 or more, and they stay hidden under the title picture.
TEST_F(MenuRest, MedalPanelsFollowTheButtonSkinsAndTheWindowSize) {
    struct Case {
        bool newButtons;
        int windowSize;
        bool medals;
    };
    // Window size 3 has ScaleK 1.3 and size 4 has 1.7.
    const Case cases[] = {{true, 4, true}, {true, 3, false}, {true, 1, false}, {false, 4, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "NewButtons " << c.newButtons << ", window size " << c.windowSize);
        auto window = StartToMenu(false, [&](Settings& settings) {
            settings.NewButtons = c.newButtons;
            settings.WindowSize = c.windowSize;
        });
        const QString names[kMedalPanels] = {QStringLiteral("Vera"), QStringLiteral("Tom"), QStringLiteral("Mila")};
        for (int panel = 1; panel <= kMedalPanels; ++panel) {
            CardsButton* medal = window->Menu()->MedalPanel(panel);
            EXPECT_TRUE(medal->isHidden());
            const PixelRect place = window->Menu()->Geometry().Medals[panel - 1];
            EXPECT_EQ(medal->geometry(), QRect(place.left, place.top, place.width, place.height));
            EXPECT_EQ(medal->text(), names[panel - 1].leftJustified(20) + QStringLiteral("  ") +
                                         QString::number(400 - 40 * (panel - 1)).rightJustified(6));
            EXPECT_EQ(medal->FontColor(), c.newButtons ? QColor(255, 255, 255) : QColor(255, 200, 255));
            // A medal shows as a difference in the panel's face.
            const QImage face = medal->RenderFace({});
            medal->SetGlyph(QImage());
            EXPECT_EQ(face != medal->RenderFace({}), c.medals) << "panel " << panel;
        }
    }
}

TEST_F(MenuRest, SecondPopupMenuOpensOverTheCaptionAndTheInformationPanel) {
    folder.WriteGoodInstallation();
    auto window = StartToMenu();
    const QPoint caption = Centre(window->Menu()->Geometry().Caption);
    const QPoint clubRow = Centre(window->Menu()->Geometry().Rows[2]);
    EXPECT_EQ(RightClickMenu(*window, caption), window->Popups().Second());
    EXPECT_EQ(RightClickMenu(*window, clubRow), window->Popups().Main());

    StartClubSession(window->Records(), kNewPlayerSlot, "Bob", "");
    window->StartSession();
    const TableGeometry table = TableGeometryFor(window->Layout(), false, false);
    EXPECT_EQ(RightClickMenu(*window, Centre(table.infoPanel)), window->Popups().Second());
    EXPECT_EQ(RightClickMenu(*window, Centre(table.seatPanel[3])), window->Popups().Main());
}

// "Convention" belongs to a game being played; "Comment" (the guest book) is there always. Both
// answer in the player's language and start no browser.
TEST_F(MenuRest, SecondPopupItemsFollowTheSessionAndAnswer) {
    auto window = StartToMenu(true);
    QMenu* menu = window->Popups().Second();
    const QString convention = QString::fromStdString(window->WordTable().Word("Convention"));
    const QString comment = QString::fromStdString(window->WordTable().Word("Comment"));
    EXPECT_EQ(convention, QStringLiteral("Соглашение"));
    ASSERT_NE(Item(menu, convention), nullptr);
    ASSERT_NE(Item(menu, comment), nullptr);
    EXPECT_EQ(menu->actions().size(), 2);

    const auto enabled = [&](bool conventionEnabled) {
        EXPECT_EQ(Item(menu, convention)->isEnabled(), conventionEnabled);
        EXPECT_TRUE(Item(menu, comment)->isEnabled());
    };
    enabled(false);
    StartClubSession(window->Records(), kNewPlayerSlot, "Bob", "");
    window->StartSession();
    enabled(true);

    messages.shown.clear();
    session.effects.clear();
    Item(menu, convention)->trigger();
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text,
              QString::fromStdString(window->WordTable().Word(
                  "Kavra is free software: you may play, share, study and change it under the GNU General Public "
                  "License, version 3 or later. It comes with no warranty.")));
    EXPECT_EQ(session.effects, std::vector<QString>{QStringLiteral("WOpenFo")});

    // "Comment" opens the guest book in the player's language, once however often it is chosen.
    messages.shown.clear();
    session.effects.clear();
    Item(menu, comment)->trigger();
    Item(menu, comment)->trigger();
    EXPECT_TRUE(messages.shown.empty());
    const QList<ChatWindow*> books = window->findChildren<ChatWindow*>();
    ASSERT_EQ(books.size(), 1);
    EXPECT_EQ(books[0], window->Popups().Guests().Window());
    EXPECT_EQ(books[0]->windowTitle(), QStringLiteral("Гостевая книга Kavra"));
    EXPECT_FALSE(books[0]->OpenOnNewBox()->isVisibleTo(books[0]));
    books[0]->close();

    messages.answers.push_back(MessageAnswer::Yes);
    window->ExitToMenu();
    ASSERT_TRUE(window->MenuMode());
    enabled(false);
    EXPECT_TRUE(browsed.isEmpty());
}

}  // namespace
}  // namespace kavra
