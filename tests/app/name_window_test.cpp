#include <gtest/gtest.h>

#include <QHeaderView>

#include "app/lan_entry.h"
#include "app_fixture.h"
#include "net/lan/host_addresses.h"
#include "records/clock.h"
#include "records/history.h"
#include "records/records_context.h"
#include "records/records_ui.h"
#include "ui/windows/club_windows.h"
#include "ui/windows/history_window.h"
#include "ui/windows/player_name_window.h"

#include <QTest>
#include <algorithm>

namespace kavra {
namespace {

// Drops every error and warning the records code reports, so nothing pops up during a test; the
// tests read the outcome from records and widgets instead.
class SilentUi : public RecordsUi {
public:
    void ShowError(const std::string&) override {}
    void ShowWarning(const std::string&) override {}
};

class NameWindow : public ::testing::Test {
protected:
    void SetUp() override {
        // Anna's password is stored padded to five characters ("abc  "), yet typing "abc" is
        // accepted below, so the check compares against the padded form.
        member = BuildMemberLine("Anna", 1.5, 10, 20, EncodePassword("abc  ")).value();
        folder.WriteGoodInstallation({member});
        records = std::make_unique<RecordsContext>(folder.Path().toStdString(), files, ui, words, clock);
    }
    testing::AppFolder folder;
    LocalFileSystem files;
    SilentUi ui;
    Words words;
    SystemClock clock;
    std::string member;
    // Declared last so it is destroyed first, before the files, ui, words and clock it was built
    // over.
    std::unique_ptr<RecordsContext> records;
};

TEST_F(NameWindow, MemberPasswordIsChecked) {
    // Slot 1 is the member written in SetUp, so her name comes filled in and read-only, and the
    // repeat field is off because an existing member only types the password.
    PlayerNameWindow window(*records, 1, AuxLook{});
    EXPECT_EQ(window.NameEdit()->text(), QStringLiteral("Anna"));
    EXPECT_TRUE(window.NameEdit()->isReadOnly());
    EXPECT_FALSE(window.PasswordAgainEdit()->isEnabled());
    window.show();
    window.PasswordEdit()->setText(QStringLiteral("xyz"));
    // A wrong password leaves the dialog open with its default Rejected result and puts focus back
    // on the password for another try.
    window.OkClicked();
    EXPECT_EQ(window.ErrorLabel()->text(), QStringLiteral("Wrong password!"));
    EXPECT_EQ(window.result(), QDialog::Rejected);
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.focusWidget(), window.PasswordEdit());

    window.PasswordEdit()->setText(QStringLiteral("abc"));
    window.OkClicked();
    EXPECT_EQ(window.result(), QDialog::Accepted);
    const CurrentPlayer& player = records->club.player;
    EXPECT_EQ(player.Slot, 1);
    EXPECT_EQ(player.Name, "Anna");
    // The deal count is kept as text right-justified to seven characters: 10 becomes "     10".
    EXPECT_EQ(player.DealsAtStart, "     10");
    EXPECT_DOUBLE_EQ(player.RatingAtStart, 1.5);
}

TEST_F(NameWindow, NewPlayerErrorsStayInTheWindow) {
    // The stored name is trimmed before it fills the field: "  Bob  " shows as "Bob".
    records->settings.PlayerName = "  Bob  ";
    PlayerNameWindow window(*records, kNewPlayerSlot, AuxLook{});
    EXPECT_EQ(window.NameEdit()->text(), QStringLiteral("Bob"));
    window.show();
    struct Case {
        QString name, password, again;
        QString error;
    };
    // The cases run in order on one window, so after the second only the repeat field needs fixing
    // to make the entries valid.
    const Case cases[] = {
        {QString(), "12", "12", "Incorrect name!"},
        {"Bob", "12", "13", "The passwords do not match!"},
    };
    for (const Case& c : cases) {
        window.NameEdit()->setText(c.name);
        window.PasswordEdit()->setText(c.password);
        window.PasswordAgainEdit()->setText(c.again);
        window.OkClicked();
        EXPECT_EQ(window.ErrorLabel()->text(), c.error);
        EXPECT_NE(window.result(), QDialog::Accepted);
    }
    window.PasswordAgainEdit()->setText(QStringLiteral("12"));
    window.OkClicked();
    EXPECT_EQ(window.result(), QDialog::Accepted);
    EXPECT_EQ(records->club.player.Slot, kNewPlayerSlot);
    // Like the member's, a new password is padded to five characters, "12" to "12   "; the
    // settings receive the trimmed name only once the dialog is accepted.
    EXPECT_EQ(records->club.player.Password, "12   ");
    EXPECT_EQ(records->settings.PlayerName, "Bob");
}

TEST_F(NameWindow, ANameTheClubCannotKeepIsRefusedWithAMessage) {
    records->settings.PlayerName = "Bob";
    const auto clubBefore = folder.ReadLines(kClubFileName);
    const std::string key = "The name may contain only Latin letters without accents and Cyrillic letters!";
    // The flag passed to the window alternates with the language, so both the new-player mode and
    // the other mode are tried across the languages.
    for (int language = 0; language < kLanguageCount; ++language) {
        SCOPED_TRACE(language);
        words.SetLanguage(language);
        // Makes Anna the current player first, so the test can show that a refused name leaves her
        // unchanged.
        StartClubSession(*records, 1, "", "abc");
        // A new player and "To change a name" share the window and its check.
        PlayerNameWindow window(*records, kNewPlayerSlot, AuxLook{}, nullptr, language % 2 == 1);
        window.show();
        // Han characters are neither Latin nor Cyrillic, so the name check must refuse them.
        window.NameEdit()->setText(QStringLiteral("王小明"));
        window.PasswordEdit()->setText(QStringLiteral("1"));
        window.PasswordAgainEdit()->setText(QStringLiteral("1"));
        window.OkClicked();
        const QLabel* error = window.ErrorLabel();
        EXPECT_EQ(error->text(), QString::fromStdString(words.Word(key)));
        EXPECT_NE(window.result(), QDialog::Accepted);
        EXPECT_EQ(window.focusWidget(), window.NameEdit());
        // The whole message is inside its label, however long it is in the language.
        const QRect needed =
            error->fontMetrics().boundingRect(error->contentsRect(), Qt::AlignCenter | Qt::TextWordWrap, error->text());
        // The label must be tall enough for the word-wrapped text, which is longest in some
        // languages.
        EXPECT_LE(needed.height(), error->height());
        EXPECT_EQ(records->club.player.Name, "Anna") << "the player is unchanged";
        EXPECT_EQ(records->settings.PlayerName, "Bob") << "the settings never get the name either";
    }
    words.SetLanguage(kEnglish);
    EXPECT_EQ(words.Word(key), key);
    words.SetLanguage(kRussian);
    EXPECT_EQ(words.Word(key), "Имя может содержать только латинские буквы без диакритических знаков и кириллицу!");
    // After refusals in every language the club file is still identical line for line.
    EXPECT_EQ(folder.ReadLines(kClubFileName), clubBefore);
}

TEST_F(NameWindow, LongStoredNameFallsBackToMrX) {
    // A stored name over twenty characters is not offered; the window falls back to "Mr.X".
    records->settings.PlayerName = "A name far longer than twenty";
    PlayerNameWindow window(*records, kNewPlayerSlot, AuxLook{});
    EXPECT_EQ(window.NameEdit()->text(), QStringLiteral("Mr.X"));
    records->settings.NetworkGame = true;
    records->settings.PlayerName = "Bobby";
    // In a network game names are capped at four characters, so the five-letter "Bobby" falls back
    // to "Mr.X" too.
    PlayerNameWindow network(*records, kNewPlayerSlot, AuxLook{});
    EXPECT_EQ(network.NameEdit()->text(), QStringLiteral("Mr.X"));
    EXPECT_EQ(network.NameEdit()->maxLength(), 4);
}

TEST(ClubWindows, EndOfGameLinesByPlace) {
    testing::EnsureApplication();
    Words words;
    struct Case {
        int place;
        GameKind kind;
        bool account;
        const char* sound;
        const char* fourth;
    };
    const Case cases[] = {
        {1, GameKind::Computer, false, "WFiBest", "You have become a Master of the Order!"},
        {1, GameKind::Computer, true, "WFiBest", ""},
        {1, GameKind::Network, false, "WFiBest", "You have become a Bachelor of the Order!"},
        {1, GameKind::RatedAccount, true, "WFiBest", "You have become the Vice-President of the Order!"},
        {4, GameKind::Computer, false, "WFiGood", "You made it into the top ten players!"},
        {0, GameKind::Computer, false, "WFiBads", "You did not make it into the top ten players..."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.place);
        // Place 0 means outside the top ten; the medal flag is set only for places 1 to 10, and a
        // first place in a computer game with an account has an empty fourth line.
        const EndGameLines lines = EndGameContent(words, c.place, 120, c.kind, c.account);
        EXPECT_EQ(lines.sound, QString::fromLatin1(c.sound));
        EXPECT_EQ(lines.lines[2], QStringLiteral("Result: 120"));
        EXPECT_EQ(lines.lines[3], QString::fromLatin1(c.fourth));
        EXPECT_EQ(lines.medal, c.place >= 1 && c.place <= 10);
    }
    // Past the top ten in a rated account game, the result line also names the place: 14 gives
    // "Result: 7 ; Place: 14".
    EXPECT_EQ(EndGameContent(words, 14, 7, GameKind::RatedAccount, true).lines[2],
              QStringLiteral("Result: 7 ; Place: 14"));
}

TEST(ClubWindows, DealInCycleShowsFiftyNotZero) {
    // Deals count 1 to 50 within a cycle: every multiple of 50, 0 included, shows as 50, and 51
    // starts again at 1.
    EXPECT_EQ(DealInCycle(50), 50);
    EXPECT_EQ(DealInCycle(100), 50);
    EXPECT_EQ(DealInCycle(51), 1);
    EXPECT_EQ(DealInCycle(0), 50);
}

// The rows come from the club file written in SetUp; the third row is red and the fourth navy, so
// colours change by place.
TEST_F(NameWindow, TopTenRowsFromTheClubFile) {
    ClubTopTenWindow window(*records, AuxLook{});
    EXPECT_EQ(window.Rows()[0].name, QStringLiteral("Vera"));
    EXPECT_EQ(window.Rows()[0].points, QStringLiteral("400"));
    EXPECT_EQ(window.Rows()[9].number, QStringLiteral("10."));
    EXPECT_EQ(window.Rows()[2].colour, QColor(Qt::red));
    EXPECT_EQ(window.Rows()[3].colour, QColor(0, 0, 128));
}

TEST_F(NameWindow, HistoryViewerListsFilesAndKeepsTheChoice) {
    // The window both reads and writes the selected file index through this reference.
    int selected = 0;
    {
        HistoryWindow empty(*records, selected, AuxLook{});
        // With no history files the list holds one placeholder line with no item flags, so it
        // cannot be selected, and the grid stays empty.
        ASSERT_EQ(empty.FileList()->count(), 1);
        EXPECT_EQ(empty.FileList()->item(0)->text(), QStringLiteral("No History Files"));
        EXPECT_EQ(empty.FileList()->item(0)->flags(), Qt::NoItemFlags);
        EXPECT_EQ(empty.Grid()->rowCount(), 0);
    }
    HisStr win{"Anna", 12, 35, 1.25, GameKind::Computer};
    HisStr loss{"Bob", 7, -35, -2.5, GameKind::Network};
    ASSERT_TRUE(AppendHistory(*records, {win, loss}));
    HistoryWindow window(*records, selected, AuxLook{});
    ASSERT_EQ(window.FileList()->count(), 1);
    EXPECT_TRUE(window.FileList()->item(0)->text().startsWith(QStringLiteral("File I0001 ")));
    // Once a file exists, the window sets the choice to it: index 1, file I0001.
    EXPECT_EQ(selected, 1);
    ASSERT_EQ(window.Grid()->rowCount(), 2);
    EXPECT_EQ(window.Grid()->item(0, 2)->text(), QStringLiteral("Anna"));
    EXPECT_EQ(window.Grid()->item(1, 4)->text(), QStringLiteral("-35"));
    // Column 4 holds the points, so the loss shows -35, and column 6 shows the game kind, with
    // "Net" for a network game.
    EXPECT_EQ(window.Grid()->item(1, 6)->text(), QStringLiteral("Net"));
    EXPECT_EQ(window.Grid()->horizontalHeaderItem(0)->text(), QStringLiteral("Time"));
    // The player's column takes the room the others leave.
    EXPECT_GE(window.Grid()->columnWidth(2), 150);
}

// Every column heading fits its column in all ten languages ("Games" was cut off in English).
TEST_F(NameWindow, HistoryHeadingsFitTheirColumnsInEveryLanguage) {
    int selected = 0;
    for (int language = 0; language < kLanguageCount; ++language) {
        SCOPED_TRACE(language);
        words.SetLanguage(language);
        HistoryWindow window(*records, selected, AuxLook{});
        window.show();
        const QTableWidget& grid = *window.Grid();
        const QFontMetrics metrics(grid.horizontalHeader()->font());
        for (int column = 0; column < grid.columnCount(); ++column) {
            const QString heading = grid.horizontalHeaderItem(column)->text();
            // Each column must be wider than its heading plus eight pixels, measured with the
            // header's own font in that language.
            EXPECT_GT(grid.columnWidth(column), metrics.horizontalAdvance(heading) + 8) << heading.toStdString();
        }
    }
    words.SetLanguage(0);
}

}  // namespace
}  // namespace kavra

namespace kavra {
namespace {

class NetworkNameWindow : public NameWindow {
protected:
    void SetUp() override {
        // The base SetUp must run first, since records does not exist until it has.
        NameWindow::SetUp();
        records->settings.NetworkGame = true;
    }
    // The game's checks of the entries; the start only records what reached it, and the public
    // address is answered at once.
    class RecordingEntry : public LanEntry {
    public:
        struct Started {
            bool server;
            QString address, port;
        };
        // Returns whatever publicAddress holds at call time; std::nullopt plays the failed lookup.
        Job<std::optional<std::string>> PublicAddressJob() override {
            return testing::Answering([answer = publicAddress] { return answer; });
        }
        // Records each call and returns an empty string instead of connecting.
        QString Start(QDialog*, bool server, const QString& address, const QString& port) override {
            started.push_back({server, address, port});
            return QString();
        }
        std::optional<std::string> publicAddress;
        std::vector<Started> started;
    };

    // A window whose start records what reached it.
    std::unique_ptr<PlayerNameWindow> Open() {
        // Passing the recording entry routes the start and the address lookup to it.
        auto window = std::make_unique<PlayerNameWindow>(*records, kNewPlayerSlot, AuxLook{}, nullptr, false, &network);
        window->show();
        window->NameEdit()->setText(QStringLiteral("Ola"));
        return window;
    }
    RecordingEntry network;
    // Bound to network.started, which is constructed first because network is declared before this
    // reference.
    std::vector<RecordingEntry::Started>& started = network.started;
};

TEST_F(NetworkNameWindow, AddressAndPortChecksStopBeforeAnySocket) {
    struct Case {
        bool server;
        const char* address;
        const char* port;
        const char* status;  // empty: the game starts
        const char* focus;   // "address" or "port" when refused
    };
    // A server leaves the address empty because that field is disabled for it; ports 1 to 65535
    // pass, while empty, 0, 65536 and 70000 are refused. A client address needs four dot-separated
    // parts of at most three digits each.
    const Case cases[] = {
        {true, "", "", "Incorrect Port!", "port"},
        {true, "", "25666", "", ""},
        {true, "", "70000", "Incorrect Port!", "port"},
        {false, "192.168.1.20", "25666", "", ""},
        {false, "1.2.3", "25666", "Incorrect IP-address!", "address"},
        {false, "1..3.4", "25666", "Incorrect IP-address!", "address"},
        {false, "1.2.3.4.", "25666", "Incorrect IP-address!", "address"},
        {false, "1.2.3.4444", "25666", "Incorrect IP-address!", "address"},
        {false, "10.0.0.1", "", "Incorrect Port!", "port"},
        {false, "10.0.0.1", "0", "Incorrect Port!", "port"},
        {false, "10.0.0.1", "65536", "Incorrect Port!", "port"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.address) + " : " + c.port);
        started.clear();
        auto window = Open();
        (c.server ? window->ServerChoice() : window->ClientChoice())->setChecked(true);
        EXPECT_EQ(window->AddressEdit()->isEnabled(), !c.server);
        window->AddressEdit()->setText(QString::fromLatin1(c.address));
        window->PortEdit()->setText(QString::fromLatin1(c.port));
        window->OkClicked();
        EXPECT_EQ(window->ErrorLabel()->text(), QString::fromLatin1(c.status));
        // The table opens only when the connection says so, never from the name window itself.
        EXPECT_EQ(window->result(), QDialog::Rejected);
        // An accepted entry reaches the start exactly once; a refused one never reaches it.
        ASSERT_EQ(started.size(), c.status[0] ? 0u : 1u);
        if (!c.status[0]) {
            EXPECT_EQ(started[0].server, c.server);
            EXPECT_EQ(started[0].port, QString::fromLatin1(c.port));
            // The accepted port is also saved into the settings.
            EXPECT_EQ(records->settings.NetPort, c.port);
        } else {
            QLineEdit* focus = std::string(c.focus) == "address" ? window->AddressEdit() : window->PortEdit();
            EXPECT_EQ(window->focusWidget(), focus);
        }
    }
}

TEST_F(NetworkNameWindow, FieldsTakeOnlyTheirCharactersAndNamesAreFourLong) {
    records->settings.NetAddress = "10.1.1.1";
    auto window = Open();
    EXPECT_EQ(window->NameEdit()->maxLength(), 4);
    window->ClientChoice()->setChecked(true);
    EXPECT_EQ(window->AddressEdit()->text(), QStringLiteral("10.1.1.1"));
    window->AddressEdit()->clear();
    QTest::keyClicks(window->AddressEdit(), QStringLiteral("10.2"));
    // The settings follow the field keystroke by keystroke, not only when OK is pressed.
    EXPECT_EQ(records->settings.NetAddress, "10.2");
    // A letter puts back the last address that was accepted.
    QTest::keyClicks(window->AddressEdit(), QStringLiteral("x"));
    EXPECT_EQ(window->AddressEdit()->text(), QStringLiteral("10.2"));
    window->PortEdit()->clear();
    QTest::keyClicks(window->PortEdit(), QStringLiteral("25a"));
    // A letter typed into the port field is dropped, leaving the digits typed before it.
    EXPECT_EQ(window->PortEdit()->text(), QStringLiteral("25"));
    EXPECT_EQ(records->settings.NetPort, "25");
}

TEST_F(NetworkNameWindow, OwnAddressesEndWithTheLoopAndLeaveTheFailedPublicOneEmpty) {
    // The public address is read off the UI thread; the fields fill when it is in.
    const auto showAddresses = [](PlayerNameWindow& window) {
        bool shown = false;
        QObject::connect(&window, &PlayerNameWindow::AddressesShown, [&shown] { shown = true; });
        window.ShowOwnAddresses();
        // Allows up to five seconds for the address lookup to finish and the window to signal it.
        EXPECT_TRUE(testing::WaitUntil([&] { return shown; }, 5000));
    };
    // With no public address, the lookup fails and that field is left empty.
    network.publicAddress = std::nullopt;
    PlayerNameWindow window(*records, kNewPlayerSlot, AuxLook{}, nullptr, false, &network);
    showAddresses(window);
    int loops = 0;
    for (QLineEdit* field : window.AddressFields()) {
        if (field->text() != QStringLiteral("127.0.0.1")) continue;
        ++loops;
        EXPECT_EQ(field->toolTip(), QStringLiteral("Loop"));
    }
    // The loop address has a field unless six interface addresses took them all.
    EXPECT_LE(loops, 1);
    if (lan::InterfaceIPv4Addresses().size() < 5) {
        EXPECT_EQ(loops, 1);
    }

    network.publicAddress = "203.0.113.7";
    PlayerNameWindow withPublic(*records, kNewPlayerSlot, AuxLook{}, nullptr, false, &network);
    showAddresses(withPublic);
    const auto& fields = withPublic.AddressFields();
    // The public address must appear in a field unless six interface addresses have taken them
    // all.
    EXPECT_TRUE(std::any_of(fields.begin(), fields.end(),
                            [](QLineEdit* f) { return f->text() == QStringLiteral("203.0.113.7"); }) ||
                lan::InterfaceIPv4Addresses().size() >= 6);
}

TEST_F(NetworkNameWindow, ALocalGameShowsNoNetworkControls) {
    records->settings.NetworkGame = false;
    PlayerNameWindow window(*records, kNewPlayerSlot, AuxLook{});
    // A local game builds no network controls at all, and the name takes the full kNameMaxLength.
    EXPECT_EQ(window.ServerChoice(), nullptr);
    EXPECT_EQ(window.NameEdit()->maxLength(), kNameMaxLength);
}

}  // namespace
}  // namespace kavra
