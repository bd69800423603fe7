// The world top-ten window and the result window with services the test answers: what is shown
// for each table, failures, the refresh pause on a test clock, and the rules of "Send".
#include <gtest/gtest.h>

#include <QTest>
#include <QTimer>
#include <map>

#include "tests/ui/job_testing.h"
#include "ui/windows/world_result_window.h"
#include "ui/windows/world_top_ten_window.h"
#include "windows_fixture.h"

namespace kavra {
namespace {

// Builds count rows with places from 1, nicks prefix plus the place, and values counting down from
// 900; sex alternates M, W. For example, Rows(3, "T") gives T1 900, T2 899, T3 898.
WorldRows Rows(int count, const std::string& prefix) {
    WorldRows rows;
    for (int i = 0; i < count; ++i)
        rows.push_back({i + 1, prefix + std::to_string(i + 1), "Oslo", "Norway", "1-035", i % 2 ? 'W' : 'M',
                        std::to_string(900 - i)});
    return rows;
}

using testing::Answering;
using testing::WaitUntil;

// Answers every request from maps and counts them; a missing entry is a failed request.
struct FakeServices : public WorldTopTenOwner {
    std::map<int, WorldRows> tables;
    std::map<int, int> sizes;
    std::map<int, WorldRows> own;
    // One entry per top-ten request, with its table and criterion, so the tests can count
    // requests.
    std::vector<std::pair<int, char>> topTenAsked;
    std::vector<int> clubAsked;
    std::vector<QString> sounds;
    std::function<void()> closePassport;
    // The test clock, in milliseconds; the tests move it forward by hand.
    qint64 now = 1000;

    // Each map fills only its own field, so a table can answer its size while its rows fail, as
    // one test needs; the answer is copied into the job.
    Job<WorldTable> ReadTableJob(int table, char criterion) override {
        topTenAsked.emplace_back(table, criterion);
        WorldTable answer;
        if (const auto found = tables.find(table); found != tables.end()) answer.rows = found->second;
        if (const auto found = sizes.find(table); found != sizes.end()) answer.size = found->second;
        if (const auto found = own.find(table); found != own.end()) answer.own = found->second;
        return Answering([answer] { return answer; });
    }
    // Three named rows plus a "#" row: Local rows for table 6, Net rows for any other table.
    WorldRows ClubTable(int table) override {
        clubAsked.push_back(table);
        WorldRows rows = Rows(3, table == 6 ? "Local" : "Net");
        rows.push_back({4, "#", "", "", "", 'M', "0"});  // an empty place of the file
        return rows;
    }
    // The callback is kept, so the test decides when the passport closes.
    void OpenPassportOver(QWidget*, std::function<void()> closed) override { closePassport = std::move(closed); }
    // The window reads time only from here, so the refresh pause follows now.
    qint64 Milliseconds() const override { return now; }
    // Hears the window's sounds.
    void Listen(WorldTopTenWindow& window) {
        QObject::connect(&window, &WorldTopTenWindow::EffectWanted,
                         [this](const QString& name) { sounds.push_back(name); });
    }
};

class WorldWindow : public ::testing::Test {
protected:
    // The application is made once for the whole suite.
    static void SetUpTestSuite() { testing::StartApplication(); }
    // Waits until the window's request has been answered and drawn.
    static void Settle(const WorldTopTenWindow& window) {
        EXPECT_TRUE(WaitUntil([&] { return !window.Loading(); }, 5000));
    }
    Words words{0};
    FakeServices fake;
};

TEST_F(WorldWindow, ScoreTablesShowRowsSizeAndOwnResults) {
    // Twelve rows with the fourth blanked leave eleven drawable ones; only ten are shown.
    WorldRows twelve = Rows(12, "P");
    twelve[3].nick = "#";  // an empty row of the reply is not drawn
    fake.tables[3] = twelve;
    fake.sizes[3] = 57;
    fake.own[3] = Rows(7, "Me");
    WorldTopTenWindow window(words, fake, 3, AuxLook{});
    fake.Listen(window);
    Settle(window);
    const auto& shown = window.Showing();
    EXPECT_EQ(shown.title, "WINDOWS. SCORE. GAMES IN CYCLE");
    EXPECT_FALSE(shown.rowsFailed);
    ASSERT_EQ(shown.rows.size(), 10u) << "at most ten rows";
    EXPECT_EQ(window.RowTexts().front(), "1. P1 Oslo 900");
    // The blank row is skipped, so the fourth text is place 5 (P5, 900 - 4 = 896).
    EXPECT_EQ(window.RowTexts()[3], "5. P5 Oslo 896");
    EXPECT_EQ(shown.size, 57);
    // Seven own rows are sent, and five are kept.
    EXPECT_EQ(shown.own.size(), 5u) << "the first five own results";

    // Tables 2 and 4 add the country to the city.
    fake.tables[4] = Rows(2, "A");
    fake.tables[4][1].country = "Czech_Republic";  // the services' short name reads as the English one
    window.ChooseTable(4);
    Settle(window);
    EXPECT_EQ(window.RowTexts().front(), "1. A1 Oslo, Norway 900");
    EXPECT_EQ(window.RowTexts()[1], "2. A2 Oslo, Czech Republic 899");
    // Listen was connected after the window was built, so only the sounds from the table change
    // are heard.
    EXPECT_EQ(fake.sounds, std::vector<QString>{"WOpenFo"});
}

TEST_F(WorldWindow, EveryFailedRequestSaysNoConnectInItsOwnAreaAndTheWindowStaysUsable) {
    // Rows and own results have no entries, so those two requests fail while the size answers 4.
    fake.sizes[2] = 4;  // only the size answers
    WorldTopTenWindow window(words, fake, 2, AuxLook{});
    Settle(window);
    EXPECT_TRUE(window.Showing().rowsFailed);
    EXPECT_TRUE(window.Showing().ownFailed);
    EXPECT_EQ(window.Showing().size, 4);
    window.show();
    window.grab();  // paints "No Connect" without trouble
    window.TableIcon(3)->click();
    Settle(window);
    EXPECT_EQ(window.Table(), 3);
    EXPECT_TRUE(window.Showing().rowsFailed);
    // Table 3 has no size entry either, so the 4 from table 2 is not carried over.
    EXPECT_FALSE(window.Showing().size) << "a failed size shows nothing";
    window.RefreshButton()->click();
    EXPECT_TRUE(window.RefreshButton()->isHidden());
    window.close();
}

TEST_F(WorldWindow, ClubTablesAreReadWithoutAnyRequest) {
    for (const int table : {6, 7}) {
        fake.topTenAsked.clear();
        WorldTopTenWindow window(words, fake, table, AuxLook{});
        // The club tables come out in the constructor itself; the fake was asked no top-ten
        // request.
        EXPECT_TRUE(fake.topTenAsked.empty());
        EXPECT_EQ(fake.clubAsked.back(), table);
        EXPECT_FALSE(window.Showing().rowsFailed);
        // Three texts, not four: the "#" row is not drawn.
        EXPECT_EQ(window.RowTexts(), QStringList({table == 6 ? "1. Local1 900" : "1. Net1 900",
                                                  table == 6 ? "2. Local2 899" : "2. Net2 899",
                                                  table == 6 ? "3. Local3 898" : "3. Net3 898"}));
        EXPECT_EQ(window.Showing().title,
                  RussianSlotWord(words, table == 6 ? "WINDOWS. LOCAL GAMES WITH PC" : "WINDOWS. NET GAMES"));
    }
}

TEST_F(WorldWindow, TheTournamentTableAsksByTheChosenCriterion) {
    fake.tables[5] = Rows(3, "T");
    WorldTopTenWindow window(words, fake, 5, AuxLook{});
    Settle(window);
    ASSERT_EQ(fake.topTenAsked.size(), 1u);
    // Table 5 opens with criterion 's'; choosing 'k' makes a new request with that letter.
    EXPECT_EQ(fake.topTenAsked[0], std::make_pair(5, 's')) << "score first";
    window.ChooseCriterion('k');
    Settle(window);
    EXPECT_EQ(fake.topTenAsked.back(), std::make_pair(5, 'k'));
    EXPECT_FALSE(window.Showing().size) << "no size or own results outside tables 2 to 4";
}

// Trace: the click at 1000 ms starts a 10000 ms pause. At 10999 ms, 1 ms is left and the timer
// restarts for it; at 11000 ms the button comes back.
TEST_F(WorldWindow, RefreshIsPossibleAtMostOnceInTenSeconds) {
    fake.tables[3] = Rows(1, "P");
    WorldTopTenWindow window(words, fake, 3, AuxLook{});
    Settle(window);
    const std::size_t opened = fake.topTenAsked.size();
    window.RefreshButton()->click();
    Settle(window);
    EXPECT_EQ(fake.topTenAsked.size(), opened + 1);
    EXPECT_TRUE(window.RefreshButton()->isHidden());
    EXPECT_TRUE(window.RefreshTimer().isActive());
    // Refresh called directly, inside the pause, makes no request.
    window.Refresh();  // a second press within the pause does nothing
    EXPECT_EQ(fake.topTenAsked.size(), opened + 1);

    fake.now += 9999;
    window.RefreshPauseOver();  // early: the timer waits for the rest of the pause
    EXPECT_TRUE(window.RefreshButton()->isHidden());
    EXPECT_TRUE(window.RefreshTimer().isActive());
    // The timer is set to the time that is left, here at most 1 ms.
    EXPECT_LE(window.RefreshTimer().interval(), 1);

    fake.now += 1;
    window.RefreshPauseOver();
    EXPECT_FALSE(window.RefreshButton()->isHidden());
    window.RefreshButton()->click();
    // The click sends at once, with no Settle needed for the count.
    EXPECT_EQ(fake.topTenAsked.size(), opened + 2);
}

TEST_F(WorldWindow, IconsChooseTheScoreTablesAndTheMenuKeepsTheLastOne) {
    WorldTopTenWindow window(words, fake, 3, AuxLook{});
    const std::pair<int, int> icons[] = {{3, 3}, {4, 4}, {2, 2}};
    for (const auto& [icon, table] : icons) {
        window.TableIcon(icon)->click();
        EXPECT_EQ(window.Table(), table);
    }
    Settle(window);
    // There is no icon for table 1.
    EXPECT_EQ(window.TableIcon(1), nullptr);
    for (const auto& [last, menu] :
         std::vector<std::pair<int, int>>{{2, 2}, {3, 3}, {4, 4}, {1, 3}, {5, 3}, {7, 3}, {0, 3}})
        EXPECT_EQ(MenuWorldTable(last), menu) << last;
    WorldTopTenWindow odd(words, fake, 9, AuxLook{});
    // An unknown table number opens table 3.
    EXPECT_EQ(odd.Table(), 3);
}

TEST_F(WorldWindow, ThePassportButtonRedrawsWhenThePassportCloses) {
    fake.tables[3] = Rows(1, "P");
    WorldTopTenWindow window(words, fake, 3, AuxLook{});
    Settle(window);
    const std::size_t asked = fake.topTenAsked.size();
    window.PassportButton()->click();
    ASSERT_TRUE(fake.closePassport);
    // Opening the passport makes no request; only its closing makes one new request.
    EXPECT_EQ(fake.topTenAsked.size(), asked);
    fake.closePassport();
    EXPECT_EQ(fake.topTenAsked.size(), asked + 1);
}

// --- The result window -------------------------------------------------------------------------

class ResultWindow : public ::testing::Test, public WorldResultOwner {
protected:
    static void SetUpTestSuite() { testing::StartApplication(); }

    // The test class itself is the owner. Each send records the score and the nick settings hold
    // at that moment, and answers place, which stays empty until a test sets it, so sends fail
    // until then.
    Job<std::optional<int>> SendResultJob(int score) override {
        sent.push_back(score);
        sentNicks.push_back(settings.WorldNick);
        // place is copied when the job is made, so a later change does not affect a job already
        // made.
        return Answering([answer = place] { return answer; });
    }
    void OpenPassportOver(QWidget*, std::function<void()> closed) override {
        ++passportOpened;
        closePassport = std::move(closed);
    }
    MessageBoxes& Messages() override { return notices; }

    Words words{0};
    Settings settings;
    testing::NoticeRecorder notices;
    std::optional<int> place;
    std::vector<int> sent;
    std::vector<std::string> sentNicks;
    int passportOpened = 0;
    std::function<void()> closePassport;
};

// A nick or city of one letter, or an empty city, turns Send off; Cyrillic letters are allowed
// while the window opens.
TEST_F(ResultWindow, SendIsEnabledByThePassportChecks) {
    const struct {
        const char *nick, *city;
        bool enabled;
    } cases[] = {
        {"Vera", "Oslo", true}, {"Вера", "Москва", true}, {"V", "Oslo", false},
        {"Vera", "O", false},   {"Vera", "", false},
    };
    for (const auto& c : cases) {
        settings.WorldNick = c.nick;
        settings.WorldCity = c.city;
        WorldResultWindow window(words, settings, *this, 420, QStringLiteral("Anna"), AuxLook{});
        EXPECT_EQ(window.SendButton()->isEnabled(), c.enabled) << c.nick << " / " << c.city;
    }
}

TEST_F(ResultWindow, AFailedSendSaysSoAndKeepsSendThenASuccessShowsThePlace) {
    settings.WorldNick = "Vera";
    settings.WorldCity = "Oslo";
    WorldResultWindow window(words, settings, *this, 420, QStringLiteral("Anna"), AuxLook{});
    const auto settle = [&] { EXPECT_TRUE(WaitUntil([&] { return !window.Sending(); }, 5000)); };
    window.SendButton()->click();
    // This second press comes while the first send is still on its way, so sent keeps only one
    // 420.
    window.Send();  // a second press while the first is on its way sends nothing
    settle();
    EXPECT_EQ(sent, std::vector<int>{420});
    ASSERT_EQ(notices.shown.size(), 1u);
    EXPECT_EQ(notices.shown[0], "Unable to write the result of the game!");
    EXPECT_TRUE(window.SendButton()->isEnabled());
    // The place stays 0 after a failure, and Send stays on for another try.
    EXPECT_EQ(window.Place(), 0);

    place = 7;
    window.SendButton()->click();
    settle();
    EXPECT_EQ(window.Place(), 7);
    EXPECT_FALSE(window.SendButton()->isEnabled());
    window.Send();  // nothing more goes out
    EXPECT_EQ(sent.size(), 2u);
    window.show();
    window.grab();
}

TEST_F(ResultWindow, AnIncognitoPlayerGetsThePassportFirstAndSendKeepsItsState) {
    settings.WorldNick = "Incognito";
    settings.WorldCity = "";  // Send starts disabled
    // The window is made on the heap with WA_DeleteOnClose, so CloseButton deletes it; it is not
    // used after that.
    auto* window = new WorldResultWindow(words, settings, *this, 300, QStringLiteral("Anna"), AuxLook{});
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->open();
    // open() with the Incognito nick opens the passport by itself; passportOpened counts how often
    // it was opened.
    ASSERT_TRUE(QTest::qWaitFor([&] { return passportOpened == 1; }, 2000));
    EXPECT_TRUE(window->PassportOpenedByItself());
    settings.WorldNick = "Vera";
    settings.WorldCity = "Oslo";
    closePassport();
    // Closing a passport the window opened by itself does not work Send out again, even though the
    // settings are now valid.
    EXPECT_FALSE(window->SendButton()->isEnabled()) << "worked out before the passport opened";
    EXPECT_TRUE(sent.empty()) << "nothing is sent unless the player presses Send";
    // The player's own visit to the passport works it out again.
    window->PassportButton()->click();
    closePassport();
    EXPECT_TRUE(window->SendButton()->isEnabled());
    window->CloseButton()->click();
    EXPECT_TRUE(sent.empty());
}

TEST_F(ResultWindow, AfterThePlayersPassportVisitOnlyALatinNickMaySend) {
    settings.WorldNick = "Vera";
    settings.WorldCity = "Oslo";
    WorldResultWindow window(words, settings, *this, 300, QStringLiteral("Anna"), AuxLook{});
    const struct {
        const char *nick, *city;
        bool enabled;
    } visits[] = {{"Вера", "Oslo", false}, {"Vera", "Москва", true}, {"Vera", "O", false}, {"Vera", "Oslo", true}};
    for (const auto& v : visits) {
        window.PassportButton()->click();
        settings.WorldNick = v.nick;
        settings.WorldCity = v.city;
        closePassport();
        EXPECT_EQ(window.SendButton()->isEnabled(), v.enabled) << v.nick << " / " << v.city;
    }
    place = 1;
    window.SendButton()->click();
    EXPECT_TRUE(WaitUntil([&] { return !window.Sending(); }, 5000));
    window.PassportButton()->click();
    closePassport();
    // After a successful send, even a valid passport visit leaves Send off.
    EXPECT_FALSE(window.SendButton()->isEnabled()) << "one result per window";
}

// One passport serves every player of the installation: the window says whose result it is and
// its nick may be changed right there; as in the passport, only a valid nick is kept, and after a
// change only one of Latin letters may send.
TEST_F(ResultWindow, TheNickCanBeChangedBeforeSending) {
    settings.WorldNick = "Tester";
    settings.WorldCity = "London";
    WorldResultWindow window(words, settings, *this, -263, QStringLiteral("Anna"), AuxLook{});
    ASSERT_EQ(window.NickField()->text().toStdString(), "Tester");
    const struct {
        const char* typed;
        const char* kept;
        bool enabled;
    } edits[] = {{"A", "Tester", false}, {"Аня", "Аня", false}, {"Anna", "Anna", true}};
    for (const auto& e : edits) {
        window.NickField()->selectAll();
        // insert stands for typing and sends textEdited, which a setText from code would not.
        window.NickField()->insert(QString::fromUtf8(e.typed));  // as typed or pasted: textEdited
        EXPECT_EQ(settings.WorldNick, e.kept) << e.typed;
        EXPECT_EQ(window.SendButton()->isEnabled(), e.enabled) << e.typed;
    }
    place = 4;
    window.SendButton()->click();
    EXPECT_TRUE(WaitUntil([&] { return !window.Sending(); }, 5000));
    // The nick taken at send time is the one edited last.
    EXPECT_EQ(sentNicks, std::vector<std::string>{"Anna"});
    EXPECT_EQ(sent, std::vector<int>{-263});
    // A passport visit shows the nick it left in the field.
    window.PassportButton()->click();
    settings.WorldNick = "Vera";
    closePassport();
    // The field shows the nick the passport left in the settings.
    EXPECT_EQ(window.NickField()->text().toStdString(), "Vera");
}

}  // namespace
}  // namespace kavra
