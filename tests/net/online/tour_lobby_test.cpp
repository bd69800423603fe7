// The tournament lobby and top ten against a fake tournament service: seat filling, leaving, the
// same-address rule, the connection watch, closing while seated, and the top list with its own place.
#include <gtest/gtest.h>

#include <QApplication>
#include <map>

#include "tests/ui/job_testing.h"
#include "ui/windows/tour_lobby.h"
#include "ui/windows/tour_top_ten_window.h"

using namespace kavra;
using kavra::testing::Answering;
using kavra::testing::WaitUntil;

namespace {

// argc and argv are static because QApplication keeps using them for its whole life. Later calls
// find the existing instance and create nothing, so every test in the process shares one
// application.
void EnsureApp() {
    static int argc = 1;
    static char name[] = "kavra_tour_tests";
    static char* argv[] = {name, nullptr};
    if (!QApplication::instance()) new QApplication(argc, argv);
}

// Score 5 and a default address unlike the fake player's, so a seat taken this way never trips the
// same-address rule unless the test passes the player's own address.
TourSeat Taken(const std::string& nick, const std::string& ip = "10.0.0.9") { return {nick, 5, ip}; }

// Table t is played at port 7000 + t of `ip`.
std::vector<TourTable> EmptyTables(const std::string& ip = "192.0.2.1") {
    // Tables are indexed from 0 but numbered from 1, so index t gets port 7001 + t. Table 1 is at
    // 7001 and table 10 at 7010, matching 7000 + table number.
    std::vector<TourTable> tables(kTourTables);
    for (std::size_t t = 0; t < tables.size(); ++t) {
        tables[t].ip = ip;
        tables[t].port = 7001 + static_cast<int>(t);
    }
    return tables;
}

using Label = SeatButtonState::Label;

// A tournament service held in memory: seat writes change the tables the lobby reads back. Its
// jobs run on workers while the test waits for their answers.
struct FakeTour : TourLobbyOwner {
    // Seat jobs write into this vector, and the next table read copies it. Changes a test makes
    // here between presses are therefore what the lobby sees next.
    std::vector<TourTable> tables = EmptyTables();
    bool serverOn = true;
    // When false, the table and welcome reads answer nothing. The figures and place reads ignore
    // it.
    bool reachable = true;
    // When true, take and write jobs log their call but leave the tables unchanged and report
    // failure.
    bool writesFail = false;
    std::string welcome = "Welcome_to_the_tournament";
    TourPlayer player{"Me", "Town", "10.0.0.1"};
    // Take, write, connect and leave entries in the order they happened, which lets tests compare
    // whole sequences.
    std::vector<std::string> log;
    // Read once by TakeNoGame, which clears it.
    bool noGame = false;
    std::vector<QString> messages, sounds;

    Job<std::optional<std::vector<TourTable>>> ReadTablesJob() override {
        return Answering([this]() -> std::optional<std::vector<TourTable>> {
            if (!reachable) return std::nullopt;
            return tables;
        });
    }
    Job<std::optional<TourWelcome>> ReadWelcomeJob() override {
        return Answering([this]() -> std::optional<TourWelcome> {
            if (!reachable) return std::nullopt;
            return TourWelcome{serverOn, welcome};
        });
    }
    // t and k are 1-based and only shifted by one, so callers must pass 1..kTourTables and
    // 1..kTourSeats.
    Job<std::optional<TourSeat>> ReadSeatJob(int t, int k) override {
        return Answering([this, t, k]() -> std::optional<TourSeat> {
            return tables[static_cast<std::size_t>(t - 1)].seats[static_cast<std::size_t>(k - 1)];
        });
    }
    // A successful take seats the player with score 0 and answers "secret" plus the two digits.
    // Table 1 seat 2 gives "secret12", which the lobby must pass on in its connect signal.
    Job<std::optional<std::string>> TakeSeatJob(int t, int k) override {
        return Answering([this, t, k]() -> std::optional<std::string> {
            log.push_back("take " + std::to_string(t) + "/" + std::to_string(k));
            if (writesFail) return std::nullopt;
            tables[static_cast<std::size_t>(t - 1)].seats[static_cast<std::size_t>(k - 1)] =
                TourSeat{player.nick, 0, player.ip};
            return "secret" + std::to_string(t) + std::to_string(k);
        });
    }
    // Whatever the SeatWrite kind, a successful write frees the seat. The kind goes into the log
    // as its number, e.g. "write 1/2 2".
    Job<bool> WriteSeatJob(int t, int k, SeatWrite w) override {
        return Answering([this, t, k, w] {
            log.push_back("write " + std::to_string(t) + "/" + std::to_string(k) + " " +
                          std::to_string(static_cast<int>(w)));
            if (writesFail) return false;
            tables[static_cast<std::size_t>(t - 1)].seats[static_cast<std::size_t>(k - 1)] = TourSeat{};
            return true;
        });
    }
    Job<std::optional<TourFigures>> ReadFiguresJob() override {
        // Fixed figures that answer even when reachable is false, which is why panel 1 still shows
        // 120 without a service.
        return Answering([] { return std::optional<TourFigures>(TourFigures{120, 1500, 40}); });
    }
    Job<std::optional<int>> ReadPlaceJob() override {
        return Answering([] { return std::optional<int>(); });
    }
    // Returns the flag and clears it, so one lost game is reported to only the first
    // WatchConnection call after it.
    bool TakeNoGame() override {
        const bool was = noGame;
        noGame = false;
        return was;
    }
    // What the lobby tells, written down.
    void Listen(TourLobbyWindow& lobby) {
        // A TableChosen signal is logged as "connect address:port t/k secret" so tests can check
        // the server, seat and secret in one string.
        QObject::connect(&lobby, &TourLobbyWindow::TableChosen,
                         [this](const std::string& address, int port, int t, int k, const std::string& secret) {
                             log.push_back("connect " + address + ":" + std::to_string(port) + " " +
                                           std::to_string(t) + "/" + std::to_string(k) + " " + secret);
                         });
        QObject::connect(&lobby, &TourLobbyWindow::TableLeft, [this] { log.push_back("leave"); });
        QObject::connect(&lobby, &TourLobbyWindow::MessageWanted, [this](const QString& text) { messages.push_back(text); });
        QObject::connect(&lobby, &TourLobbyWindow::SoundWanted, [this](const QString& name) { sounds.push_back(name); });
    }
};

struct LobbyFixture : ::testing::Test {
    void SetUp() override { EnsureApp(); }
    // The lobby once its first read has been answered.
    std::unique_ptr<TourLobbyWindow> Open() {
        // The fake serves as owner and its player as the player. Listen must be connected before
        // Settle so no signal from the first reads is missed.
        auto lobby = std::make_unique<TourLobbyWindow>(words, tour.player, tour, AuxLook{});
        tour.Listen(*lobby);
        Settle(*lobby);
        return lobby;
    }
    // Presses a seat button and waits for the seat change and the read after it.
    void Press(TourLobbyWindow& lobby, int table, int seat) {
        // The click only starts jobs. Settle waits for them and for the read that follows before
        // the test looks at the lobby.
        lobby.SeatButton(table, seat)->click();
        Settle(lobby);
    }
    static void Settle(TourLobbyWindow& lobby) {
        // Waits up to 5 seconds for Busy to clear. A time-out is recorded as a failure, but the
        // test goes on.
        EXPECT_TRUE(WaitUntil([&] { return !lobby.Busy(); }, 5000));
    }
    // Passed by reference into each lobby, so a test can change the language before calling Open.
    Words words;
    FakeTour tour;
};

}  // namespace

TEST(TourSeats, FillInOrderAndShowTheOwnSeat) {
    // Table 1 holds Ann at seat 1. Table 2 holds Bob and then Me at seat 2. Table 3 is full with
    // Me at seat 4. Table 4 onward is empty.
    std::vector<TourTable> tables = EmptyTables();
    tables[0].seats[0] = Taken("Ann");
    tables[1].seats[0] = Taken("Bob");
    tables[1].seats[1] = Taken("Me");
    tables[2].seats[0] = Taken("Cy");
    tables[2].seats[1] = Taken("Di");
    tables[2].seats[2] = Taken("Ed");
    tables[2].seats[3] = Taken("Me");
    struct Case {
        const char* name;
        int myTable, mySeat, table, seat;
        Label label;
        bool enabled;
    };
    // A myTable of 0 means not seated. Seats fill in order: only the first free seat after the
    // occupied ones is enabled to take, and later free seats show kFree, disabled. Once seated at
    // 2/2, a takeable seat elsewhere stays disabled and only the own seat logs off. The own seat 4
    // shows as occupied and disabled.
    const std::vector<Case> cases{
        {"other's seat", 0, 0, 1, 1, Label::kOccupied, false},
        {"next seat free to take", 0, 0, 1, 2, Label::kTake, true},
        {"later seats only free", 0, 0, 1, 3, Label::kFree, false},
        {"", 0, 0, 1, 4, Label::kFree, false},
        {"empty table seat 1", 0, 0, 4, 1, Label::kTake, true},
        {"seated: seat 1 elsewhere not enabled", 2, 2, 4, 1, Label::kTake, false},
        {"seated: own seat logs off", 2, 2, 2, 2, Label::kLogOff, true},
        {"own seat 4 cannot be left", 3, 4, 3, 4, Label::kOccupied, false},
    };
    for (const Case& c : cases) {
        const SeatLayout layout = LayOutSeats(tables, true, c.myTable, c.mySeat);
        const SeatButtonState& s =
            layout.seats[static_cast<std::size_t>(c.table - 1)][static_cast<std::size_t>(c.seat - 1)];
        EXPECT_EQ(s.label, c.label) << c.name;
        EXPECT_EQ(s.enabled, c.enabled) << c.name;
        EXPECT_FALSE(layout.unseat) << c.name;
    }
    // The occupant caption is the nick, " : ", then the score: Ann with 5 gives "Ann : 5".
    EXPECT_EQ(LayOutSeats(tables, true, 0, 0).seats[0][0].occupant, "Ann : 5");
    // Seat 1 of the own table gone: the player is no longer seated.
    EXPECT_TRUE(LayOutSeats(tables, true, 5, 2).unseat);
    // Server off or no list: every seat "Server Off", a seated player unseated.
    for (const SeatLayout& off : {LayOutSeats(tables, false, 2, 2), LayOutSeats(std::nullopt, true, 2, 2)}) {
        EXPECT_TRUE(off.unseat);
        // Index [9][3] is table 10, seat 4, the last button of the grid.
        EXPECT_EQ(off.seats[9][3].label, Label::kServerOff);
        EXPECT_FALSE(off.seats[0][0].enabled);
    }
}

TEST(TourSeats, WelcomeFontShrinksWithLongText) {
    // 39 characters still get 28. From 40 through 54 the height is 24, and 60 gets 20.
    EXPECT_EQ(WelcomeFontHeight(39), 28);
    EXPECT_EQ(WelcomeFontHeight(40), 24);
    EXPECT_EQ(WelcomeFontHeight(54), 24);
    EXPECT_EQ(WelcomeFontHeight(60), 20);
}

// The service's greetings read in the player's language; a text the words table does not hold is
// shown as it came, its underscores as spaces.
TEST(TourSeats, WelcomeReadsInThePlayersLanguage) {
    // The first two cases show that both underscore and space spellings of a known greeting are
    // translated. The last case is not in the words table and keeps its text, with underscores
    // turned to spaces.
    const struct {
        int language;
        const char* sent;
        const char* shown;
    } cases[] = {
        {kRussian, "Welcome_to_the_Kavra_online_tournament!", "Добро пожаловать на онлайн-турнир Kavra!"},
        {kJapanese, "Welcome to the Kavra online tournament!", "Kavra オンライントーナメントへようこそ！"},
        {kRussian, "The_tournament_tables_are_closed_now.", "Турнирные столы сейчас закрыты."},
        {kEnglish, "The_tournament_tables_are_closed_now.", "The tournament tables are closed now."},
        {kRussian, "Cup_final_at_20:00", "Cup final at 20:00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sent);
        EXPECT_EQ(ShownWelcome(Words(c.language), c.sent), QString::fromUtf8(c.shown));
    }
}

TEST_F(LobbyFixture, TakingASeatConnectsAndLeavingSeatTwoFreesSeatThree) {
    // Ann at 1/1 makes seat 1/2 the one to take.
    tour.tables[0].seats[0] = Taken("Ann");
    auto lobby = Open();
    EXPECT_EQ(lobby->serverAddress(), "192.0.2.1");
    EXPECT_EQ(lobby->basePort(), 7000);
    EXPECT_EQ(lobby->Welcome()->text(), "Welcome to the tournament");
    Press(*lobby, 1, 2);
    EXPECT_EQ(lobby->myTable(), 1);
    EXPECT_EQ(lobby->mySeat(), 2);
    EXPECT_EQ(tour.log.back(), "connect 192.0.2.1:7001 1/2 secret12") << "with the secret the take gave";
    // While seated, the close button and every other seat are disabled. Only the own seat stays
    // enabled, to leave.
    EXPECT_FALSE(lobby->CloseButton()->isEnabled());
    EXPECT_TRUE(lobby->SeatButton(1, 2)->isEnabled());
    EXPECT_FALSE(lobby->SeatButton(2, 1)->isEnabled());
    // Closing while seated is refused.
    lobby->show();
    lobby->close();
    EXPECT_TRUE(lobby->isVisible());

    // Cy sits behind the player before the player leaves. Leaving seat 2 writes the own seat with
    // kind 2, then clears seat 3 with kind 0, then emits TableLeft. All three show in the log, in
    // that order.
    tour.tables[0].seats[2] = Taken("Cy");
    tour.log.clear();
    Press(*lobby, 1, 2);
    EXPECT_EQ(tour.log, (std::vector<std::string>{"write 1/2 2", "write 1/3 0", "leave"}));
    EXPECT_EQ(lobby->myTable(), 0);
    EXPECT_TRUE(tour.tables[0].seats[2].IsFree());
    // Unseated now, the close is accepted and the window hides.
    lobby->close();
    EXPECT_FALSE(lobby->isVisible());
}

// Every seat caption fits its button in every language ("Take the place of" was cut off), and so
// does a long nick with its score: the caption is drawn smaller instead.
TEST_F(LobbyFixture, SeatCaptionsFitTheirButtonsInEveryLanguage) {
    // A twelve-letter nick with a five-digit negative score makes the longest occupant caption.
    tour.tables[0].seats[0] = Taken("Maximilian12");
    tour.tables[0].seats[0].score = -12345;
    for (int language = 0; language < kLanguageCount; ++language) {
        SCOPED_TRACE(language);
        words.SetLanguage(language);
        auto lobby = Open();
        // Stops this language early if the chosen language did not reach the caption.
        ASSERT_EQ(lobby->SeatButton(1, 2)->text(), WordText(words, "Take the place of"));
        for (int t = 1; t <= kTourTables; ++t) {
            for (int k = 1; k <= kTourSeats; ++k) {
                const CardsButton* seat = lobby->SeatButton(t, k);
                const int ends = 2 * 8;  // the rounded ends of a 22-pixel button, and a pixel of air each
                EXPECT_LE(QFontMetrics(seat->font()).horizontalAdvance(seat->text()), seat->width() - ends)
                    << seat->text().toStdString();
                // A caption may be drawn smaller to fit, but never below kSmallestFittedText.
                EXPECT_GE(seat->font().pixelSize(), kSmallestFittedText);
            }
        }
    }
}

// Tables may be played by several servers: each table names its own, and the seat's connection
// goes there.
TEST_F(LobbyFixture, ASeatConnectsToTheServerItsTableNames) {
    // Table 5 gets its own server and port. The connect must use these and not the lobby's base
    // port, so the log shows 9105 and secret51.
    tour.tables[4].ip = "198.51.100.9";
    tour.tables[4].port = 9105;
    auto lobby = Open();
    Press(*lobby, 5, 1);
    ASSERT_EQ(lobby->myTable(), 5);
    EXPECT_EQ(tour.log.back(), "connect 198.51.100.9:9105 5/1 secret51");
}

TEST_F(LobbyFixture, SameAddressIsRefusedExceptOnALocalServer) {
    // Twin sits at 1/1 with the player's own address. On the remote server, the take of 1/2 is
    // refused with one message. On the loopback server, it goes through with no message.
    for (const std::string& server : {std::string("192.0.2.1"), std::string("127.0.0.1")}) {
        tour.tables = EmptyTables(server);
        tour.tables[0].seats[0] = Taken("Twin", tour.player.ip);
        tour.messages.clear();
        auto lobby = Open();
        Press(*lobby, 1, 2);
        const bool local = server == "127.0.0.1";
        EXPECT_EQ(lobby->myTable(), local ? 1 : 0) << server;
        EXPECT_EQ(tour.messages.size(), local ? 0u : 1u) << server;
        if (local) Press(*lobby, 1, 2);  // leave again
    }
}

TEST_F(LobbyFixture, FailedWritePlaysWrongsAndLostConnectionUnseats) {
    auto lobby = Open();
    // Set after Open so the first reads answer normally and only the take fails.
    tour.writesFail = true;
    Press(*lobby, 3, 1);
    EXPECT_EQ(lobby->myTable(), 0);
    ASSERT_FALSE(tour.sounds.empty());
    EXPECT_EQ(tour.sounds.back(), "WWrongs");

    tour.writesFail = false;
    Press(*lobby, 3, 1);
    ASSERT_EQ(lobby->myTable(), 3);
    // With noGame set, WatchConnection unseats at once, which is checked before Settle. The seat
    // write and the error message come from the job that Settle waits for.
    tour.noGame = true;
    lobby->WatchConnection();
    EXPECT_EQ(lobby->myTable(), 0);
    Settle(*lobby);
    ASSERT_FALSE(tour.messages.empty());
    EXPECT_EQ(tour.messages.back(), "Server connection error!");
    EXPECT_TRUE(tour.tables[2].seats[0].IsFree());
}

// A server that plays tables 1 to 8: the two it does not play offer no seat, and are not free; a
// table that deals the classic way says so in its caption.
TEST_F(LobbyFixture, TablesNoServerPlaysOfferNoSeatAndClassicTablesAreMarked) {
    // An address of "X" with port 0 marks tables 9 and 10 as played by no server. Their seats read
    // "Server Off" and are disabled, while table 8 still offers a seat.
    for (const int t : {9, 10}) {
        tour.tables[static_cast<std::size_t>(t - 1)].ip = "X";
        tour.tables[static_cast<std::size_t>(t - 1)].port = 0;
    }
    // A classic table gets a suffix in its caption and a tooltip. Table 4 keeps the plain caption.
    tour.tables[2].classic = true;
    auto lobby = Open();
    for (const int t : {9, 10}) {
        for (int k = 1; k <= kTourSeats; ++k) {
            EXPECT_EQ(lobby->SeatButton(t, k)->text(), "Server Off") << t << "/" << k;
            EXPECT_FALSE(lobby->SeatButton(t, k)->isEnabled()) << t << "/" << k;
        }
    }
    EXPECT_EQ(lobby->SeatButton(8, 1)->text(), "Take a seat");
    EXPECT_TRUE(lobby->SeatButton(8, 1)->isEnabled());
    EXPECT_EQ(lobby->TableCaption(3)->text(), QString::fromUtf8("Table № 3 · classic deal"));
    EXPECT_FALSE(lobby->TableCaption(3)->toolTip().isEmpty());
    EXPECT_EQ(lobby->TableCaption(4)->text(), QString::fromUtf8("Table № 4"));
    // In Russian too.
    EXPECT_EQ(TableCaptionText(Words(kRussian), 3, true), QString::fromUtf8("Стол № 3 · классика"));
}

TEST_F(LobbyFixture, NoServiceShowsNoConnectAndServerOff) {
    // The table and welcome reads fail, so the welcome, the seats and the server picture show the
    // no-service state. The figures read still answers and fills panel 1.
    tour.reachable = false;
    auto lobby = Open();
    EXPECT_EQ(lobby->Welcome()->text(), "No Connect");
    EXPECT_EQ(lobby->SeatButton(1, 1)->text(), "Server Off");
    EXPECT_FALSE(lobby->SeatButton(1, 1)->isEnabled());
    EXPECT_EQ(lobby->ServerPicture()->objectName(), "GTourOff");
    EXPECT_EQ(lobby->PanelValue(2)->text(), "No Connect");
    EXPECT_EQ(lobby->PanelValue(1)->text(), "120");
}

TEST(TourTopTen, ShowsTheListTheOwnPlaceAndKeepsTheCriterion) {
    EnsureApp();
    Words words;
    std::vector<char> asked;
    std::vector<int> ownValues;
    TourTopTenService service;
    // The own values sent with each place read, by criterion: 0 sends 120, 1 sends 1500 and 2
    // sends 40, asked with the letters 's', 'r' and 'k'.
    service.own = {120, 1500, 40};
    // Every list has ten rows with only the first seven filled, so the window must count 7 shown
    // rows.
    service.readTop = [&](char letter) {
        asked.push_back(letter);
        return Answering([] {
            std::vector<TourTopRow> rows(10);
            const std::array<const char*, 7> nicks{"Ann", "Bob", "Cy", "Di", "Ed", "Flo", "Gus"};
            for (int i = 0; i < 7; ++i)
                rows[static_cast<std::size_t>(i)] = {i + 1,  nicks[static_cast<std::size_t>(i)], "UA", "City", "F1",
                                                     100 - i};
            return std::optional<std::vector<TourTopRow>>(rows);
        });
    };
    service.readPlace = [&](char letter, int value) {
        ownValues.push_back(value);
        // Place 4 for 's' and 17 for any other letter. The medal shows at 4 but not at 17.
        return Answering([letter] { return std::optional<int>(letter == 's' ? 4 : 17); });
    };
    const auto settle = [](TourTopTenWindow& top) { EXPECT_TRUE(WaitUntil([&] { return !top.Reading(); }, 5000)); };
    // Held by reference: the window writes the chosen criterion back here, and a later window
    // opens with it.
    int criterion = 0;
    {
        TourTopTenWindow top(words, criterion, service, AuxLook{});
        settle(top);
        int shown = 0;
        for (const TourTopRow& row : top.Rows()) shown += row.IsEmpty() ? 0 : 1;
        EXPECT_EQ(shown, 7);
        EXPECT_EQ(top.OwnPlace(), 4);
        EXPECT_TRUE(top.ShowsMedal());
        top.CriterionButton(1)->click();
        settle(top);
        EXPECT_EQ(criterion, 1);
        EXPECT_EQ(top.OwnPlace(), 17);
        EXPECT_FALSE(top.ShowsMedal());
    }
    EXPECT_EQ(asked, (std::vector<char>{'s', 'r'}));
    EXPECT_EQ(ownValues, (std::vector<int>{120, 1500}));
    // Built after the first window is gone, with criterion 1, so its second button is checked
    // before any read settles.
    TourTopTenWindow again(words, criterion, service, AuxLook{});
    EXPECT_TRUE(again.CriterionButton(1)->isChecked());
    // Choosing criterion 2 asks with 'k' and sends the third own value, 40.
    again.ChooseCriterion(2);
    settle(again);
    EXPECT_EQ(asked.back(), 'k');
    EXPECT_EQ(ownValues.back(), 40);

    // A default-constructed service, with which the window ends with no list read and place 0.
    TourTopTenService down;
    TourTopTenWindow none(words, criterion, down, AuxLook{});
    settle(none);
    EXPECT_FALSE(none.ListRead());
    EXPECT_EQ(none.OwnPlace(), 0);
    none.grab();  // paints "No Connect" without a list or a place
}
