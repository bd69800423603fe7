// News, chat and the guest book between two copies of the game and our services server on
// loopback: lines go from one copy to the other, the sirens light for what is new, news is shown once, and a paused
// or unreachable service gives its notice.
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>
#include <cstdlib>
#include <filesystem>

#include "app/guest_book.h"
#include "app/main_window.h"
#include "app/popup_menus.h"
#include "app_fixture.h"
#include "loopback_services.h"
#include "net/web/curl_transport.h"
#include "records/settings.h"
#include "ui/extras/news_chat.h"

namespace kavra {
namespace {

using testing::AppFolder;
using testing::RecordingMessages;
using testing::WaitUntil;

// One running copy of the game. It has its own temporary folder, message recorder and main window,
// and `opened` records every page the window sent to the browser.
struct Copy {
    AppFolder folder;
    RecordingMessages messages;
    std::unique_ptr<MainWindow> window;
    std::vector<QString> opened;  // pages sent to the browser

    // Tests call this after StartServer. It routes browser requests into `opened`, reporting
    // success. It leaves the opening screen and fills in the world nick, city, country and sex
    // that the chat needs for posting.
    void Start(const char* nick, const char* city, const char* country, const char* sex) {
        folder.WriteGoodInstallation();
        window = std::make_unique<MainWindow>(folder.Path(), &messages);
        window->SetBrowser([this](const QUrl& url) {
            opened.push_back(url.toString());
            return true;
        });
        window->show();
        // The first paint gets a longer limit, 20000, than the other waits in these tests.
        ASSERT_TRUE(WaitUntil([&] { return !window->FirstPaintPending(); }, 20000));
        QTest::keyRelease(window.get(), Qt::Key_Space);
        ASSERT_TRUE(window->MenuMode());
        Settings& s = window->Records().settings;
        s.WorldNick = nick, s.WorldCity = city, s.WorldCountry = country, s.WorldSex = sex;
        // The checks of the first menu build run on; the tests start from a quiet state.
        ASSERT_TRUE(WaitUntil([&] { return !Notices().Checking(); }));
    }
    NewsChat& Notices() { return window->Extras().Notices(); }
    // Returns the flag carried by the first ChatChecked signal. If the signal already came during
    // CheckChat, the spy holds it and no wait happens. Otherwise the wait lasts up to 10000, and a
    // timeout yields false.
    bool CheckChat() {
        QSignalSpy checked(&Notices(), &NewsChat::ChatChecked);
        Notices().CheckChat();
        EXPECT_TRUE(checked.count() > 0 || checked.wait(10000));
        return !checked.isEmpty() && checked.front().front().toBool();
    }
    // Unlike CheckChat, this reads whether news is waiting from the notices once the signal has
    // come, not from the signal's arguments.
    bool CheckNews() {
        QSignalSpy checked(&Notices(), &NewsChat::NewsChecked);
        Notices().CheckNews();
        EXPECT_TRUE(checked.count() > 0 || checked.wait(10000));
        return Notices().News();
    }
    // Opens the chat window and waits for its first list.
    ChatWindow* OpenChat() {
        Notices().OpenChat();
        ChatWindow* chat = Notices().Window();
        // No window is made when the service refuses, as with the paused server below. In that
        // case null is returned at once, without waiting.
        if (!chat) return nullptr;
        QSignalSpy shown(chat, &ChatWindow::ListShown);
        EXPECT_TRUE(shown.wait(10000));
        return chat;
    }
    // Types the line and presses Return, then waits for the post result and for a fresh list. Both
    // spies exist before the key press, so signals sent during it are kept. The result is false if
    // Posted never came.
    static bool Say(ChatWindow* chat, const QString& text) {
        QSignalSpy posted(chat, &ChatWindow::Posted);
        QSignalSpy shown(chat, &ChatWindow::ListShown);
        chat->Input()->setText(text);
        QTest::keyClick(chat->Input(), Qt::Key_Return);
        EXPECT_TRUE(posted.wait(10000));
        EXPECT_TRUE(shown.count() > 0 || shown.wait(10000));
        return !posted.isEmpty() && posted.front().front().toBool();
    }
    // Reads the chat record kept in the parent of the application folder as Latin-1 lines split on
    // CRLF. A missing file gives an empty list. In these tests entry 0 is the last message seen,
    // entry 1 the bottom option and entry 2 the open-on-new option.
    QStringList ChatFile() const {
        QFile file(QDir(folder.Parent()).filePath(kChatFileName));
        if (!file.open(QIODevice::ReadOnly)) return {};
        return QString::fromLatin1(file.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    }
};

class ChatNews : public ::testing::Test {
protected:
    // Every web request in these tests uses the curl transport, so the two copies really talk to
    // the in-process server over loopback.
    ChatNews() {
        WebServices::SetTransportFactory(
            [](std::stop_token stop) { return std::make_unique<web::CurlTransport>(stop); });
    }
    // The windows are destroyed before the services they talk to. The directory variable is
    // removed so that a later test cannot find this server.
    ~ChatNews() override {
        vera.window.reset();
        tom.window.reset();
        services.reset();
        ::unsetenv(kDirectoryVariable);
    }
    // The server keeps its data beside vera's application folder. An empty base address means it
    // did not start. Its directory is exported before the copies start, and `paused` starts the
    // chat in its paused state.
    void StartServer(bool paused = false) {
        const auto data = std::filesystem::path(vera.folder.Parent().toStdString()) / "server-data";
        services =
            std::make_unique<testing::InProcessServices>(data, std::string(), false, std::filesystem::path(), paused);
        ASSERT_FALSE(services->Base().empty());
        ::setenv(kDirectoryVariable, services->Directory().c_str(), 1);
    }

    Copy vera, tom;
    std::unique_ptr<testing::InProcessServices> services;
};

TEST_F(ChatNews, TwoCopiesExchangeLinesAndTheSirenLightsOnlyForWhatIsNew) {
    StartServer();
    vera.Start("Vera", "Omsk", "1-001", "W");
    tom.Start("Tom", "Brno", "1-010", "M");
    // A fresh installation starts at message 1, so the very first message is never new.
    EXPECT_EQ(tom.ChatFile(), QStringList({"1", "0", "0"}));

    ChatWindow* veraChat = vera.OpenChat();
    ASSERT_NE(veraChat, nullptr);
    EXPECT_TRUE(veraChat->Connected());
    ASSERT_TRUE(veraChat->Input()->isEnabled());
    ASSERT_TRUE(Copy::Say(veraChat, QStringLiteral("Hello everybody!")));
    EXPECT_TRUE(veraChat->Input()->text().isEmpty());
    EXPECT_FALSE(tom.CheckChat()) << "message 1 is never new";
    EXPECT_FALSE(tom.Notices().Icon().Animating(1));

    // Hostile characters are filtered before they leave, so the list keeps its shape.
    ASSERT_TRUE(Copy::Say(veraChat, QStringLiteral("Prices: $5 * 2 # ~ & \"quoted\"")));
    // Message 2 is newer than the 1 in tom's record, so the check reports it as new. Siren 1, the
    // chat's, lights while siren 0, the news siren, stays dark.
    EXPECT_TRUE(tom.CheckChat());
    EXPECT_EQ(tom.Notices().LatestChat(), 2);
    EXPECT_TRUE(tom.Notices().Icon().Animating(1));
    EXPECT_FALSE(tom.Notices().Icon().Animating(0));

    ChatWindow* tomChat = tom.OpenChat();
    ASSERT_NE(tomChat, nullptr);
    EXPECT_FALSE(tom.Notices().Icon().Animating(1)) << "opening the chat puts the siren out";
    ASSERT_EQ(tomChat->Lines().size(), 2u);
    EXPECT_EQ(tomChat->Lines()[0].text, "Prices___5___2________quoted_");
    EXPECT_EQ(tomChat->Lines()[0].nick, "Vera");
    EXPECT_EQ(tomChat->Lines()[0].country, "1-001");
    EXPECT_EQ(tomChat->Lines()[0].sex, 'W');
    // Only message 2 is marked new, since tom's record said he had seen up to 1.
    EXPECT_EQ(tomChat->MarkedNew(), std::vector<int>({2}));
    EXPECT_EQ(tom.ChatFile().value(0), "2") << "what was shown counts as seen";
    ASSERT_TRUE(Copy::Say(tomChat, QStringLiteral("Привет, Vera! 日本")));

    QSignalSpy shown(veraChat, &ChatWindow::ListShown);
    veraChat->Reload();
    ASSERT_TRUE(shown.wait(10000));
    ASSERT_EQ(veraChat->Lines().size(), 3u);
    // The Cyrillic letters, the comma and the exclamation mark stay. The space and the two CJK
    // characters become three underscores.
    EXPECT_EQ(veraChat->Lines()[0].text, QStringLiteral("Привет,_Vera!___"));
    EXPECT_EQ(veraChat->Lines()[0].nick, "Tom");
    EXPECT_EQ(veraChat->MarkedNew(), std::vector<int>({3}));
    // With the newest at the top, the ten rows hold message numbers 3, 2 and 1, and zero for the
    // seven empty rows.
    EXPECT_EQ(veraChat->RowNumbers(), std::vector<int>({3, 2, 1, 0, 0, 0, 0, 0, 0, 0}));

    // With the last message at the bottom the newest is row 10; the option is saved at once and
    // the box rests until the next refresh tick.
    veraChat->BottomBox()->click();
    EXPECT_EQ(veraChat->RowNumbers(), std::vector<int>({0, 0, 0, 0, 0, 0, 0, 1, 2, 3}));
    // The record now holds 3 as the last seen message and 1 for the bottom option.
    EXPECT_EQ(vera.ChatFile(), QStringList({"3", "1", "0"}));
    EXPECT_FALSE(veraChat->BottomBox()->isEnabled());
    veraChat->RefreshTick();
    EXPECT_TRUE(veraChat->BottomBox()->isEnabled());
    EXPECT_TRUE(veraChat->RefreshButton()->isVisible());

    // Without a valid passport the input line stays closed.
    tom.window->Records().settings.WorldCity = "X";
    tomChat->close();
    ChatWindow* again = tom.OpenChat();
    ASSERT_NE(again, nullptr);
    EXPECT_FALSE(again->Input()->isEnabled());
    EXPECT_FALSE(again->SendButton()->isEnabled());
    again->close();
    veraChat->close();
}

// The guest book: a comment written in one copy is read in the other, filtered as the chat is, and
// kept apart from the chat.
TEST_F(ChatNews, AGuestBookCommentReachesTheOtherCopyAndStaysOutOfTheChat) {
    StartServer();
    vera.Start("Vera", "Omsk", "1-001", "W");
    tom.Start("Tom", "Brno", "1-010", "M");
    vera.window->Popups().Guests().Open();
    ChatWindow* book = vera.window->Popups().Guests().Window();
    ASSERT_NE(book, nullptr);
    {
        QSignalSpy shown(book, &ChatWindow::ListShown);
        // The list may already have been shown while Open ran, so the spy's count is checked
        // before any wait.
        ASSERT_TRUE(shown.count() > 0 || shown.wait(10000));
    }
    EXPECT_TRUE(book->Connected());
    EXPECT_TRUE(book->Lines().empty());
    ASSERT_TRUE(Copy::Say(book, QStringLiteral("A fine game! Will there be a cup?")));

    tom.window->Popups().Guests().Open();
    ChatWindow* read = tom.window->Popups().Guests().Window();
    ASSERT_NE(read, nullptr);
    // Tom's book loads by itself after Open, so the test polls its line count instead of spying on
    // a window that may already have finished.
    ASSERT_TRUE(WaitUntil([&] { return read->Lines().size() == 1; }));
    EXPECT_EQ(read->Lines()[0].text, QStringLiteral("A_fine_game!_Will_there_be_a_cup?"));
    EXPECT_EQ(read->Lines()[0].nick, "Vera");
    // A guest book comment does not count as a chat message, so the check finds nothing new.
    EXPECT_FALSE(tom.CheckChat()) << "the chat has no line";
    ChatWindow* chat = tom.OpenChat();
    ASSERT_NE(chat, nullptr);
    EXPECT_TRUE(chat->Lines().empty());
    chat->close();
    read->close();
    book->close();
}

TEST_F(ChatNews, DuringAGameTheChatOpensByItselfWhenThePlayerAskedForIt) {
    StartServer();
    vera.Start("Vera", "Omsk", "1-001", "W");
    tom.Start("Tom", "Brno", "1-010", "M");
    ChatWindow* tomChat = tom.OpenChat();
    ASSERT_NE(tomChat, nullptr);
    ASSERT_TRUE(Copy::Say(tomChat, QStringLiteral("one")));
    tomChat->close();

    ChatWindow* veraChat = vera.OpenChat();
    ASSERT_NE(veraChat, nullptr);
    // The open-on-new option is saved at once. Entry 2 of the record shows it once the window is
    // gone.
    veraChat->OpenOnNewBox()->click();
    veraChat->close();
    // The notices may still hold the window just after close, so the test waits until Window() is
    // null before reading the record.
    ASSERT_TRUE(WaitUntil([&] { return vera.Notices().Window() == nullptr; }));
    EXPECT_EQ(vera.ChatFile().value(2), "1");

    // Once a game has started, the check that finds tom's "two" opens vera's chat window without
    // any call to OpenChat.
    vera.Notices().GameStarted();
    tomChat = tom.OpenChat();
    ASSERT_TRUE(Copy::Say(tomChat, QStringLiteral("two")));
    EXPECT_TRUE(vera.CheckChat());
    ChatWindow* opened = vera.Notices().Window();
    ASSERT_NE(opened, nullptr) << "the window opened by itself";
    QSignalSpy shown(opened, &ChatWindow::ListShown);
    ASSERT_TRUE(shown.wait(10000));
    EXPECT_EQ(opened->Lines().front().text, "two");
    opened->close();
    tomChat->close();
}

TEST_F(ChatNews, NewsIsShownOnceAndTheNumberReadIsKept) {
    StartServer();
    vera.Start("Vera", "Omsk", "1-001", "W");
    EXPECT_FALSE(vera.CheckNews()) << "no news on the server yet";
    // The news item goes straight into the server's store. The next check finds item 1 and lights
    // siren 0.
    services->Store().AddNews("Kavra tables are open", "2026-12-13");
    EXPECT_TRUE(vera.CheckNews());
    EXPECT_EQ(vera.Notices().LatestNews(), 1);
    EXPECT_TRUE(vera.Notices().Icon().Animating(0));

    // Opening the news sends the browser to the server's news page and writes 1 as the last news
    // read into the parent folder. That puts siren 0 out and stops item 1 from counting as new
    // again.
    vera.Notices().OpenNews();
    ASSERT_EQ(vera.opened.size(), 1u);
    EXPECT_EQ(vera.opened[0].toStdString(), services->Base() + "/news/");
    EXPECT_EQ(ReadLastNewsRead(vera.folder.Parent()), 1);
    EXPECT_FALSE(vera.Notices().Icon().Animating(0));
    EXPECT_FALSE(vera.CheckNews()) << "read news stays read";

    services->Store().AddNews("A second item", "2026-12-14");
    // The second item is newer than the 1 recorded as read, so it counts as news again.
    EXPECT_TRUE(vera.CheckNews());
}

TEST_F(ChatNews, APausedChatGivesItsNoticeAndADeadOneSaysNoConnect) {
    // With the server paused, OpenChat creates no window and only shows the notice.
    StartServer(true);
    vera.Start("Vera", "Omsk", "1-001", "W");
    vera.Notices().OpenChat();
    EXPECT_EQ(vera.Notices().Window(), nullptr);
    ASSERT_FALSE(vera.messages.shown.empty());
    EXPECT_EQ(vera.messages.shown.back().text, "Chat is temporarily unavailable!");

    // The service is open again but cannot be reached: the window says so and posting fails.
    Settings& settings = vera.window->Records().settings;
    // Opening the service in the settings and pointing its address at a loopback address nothing
    // answers makes the window open but not connected.
    settings.WorldTopTenOpen = true;
    settings.WorldTopTenUrl = testing::DeadLoopbackAddress() + "/world";
    ChatWindow* chat = vera.OpenChat();
    ASSERT_NE(chat, nullptr);
    EXPECT_FALSE(chat->Connected());
    EXPECT_FALSE(Copy::Say(chat, QStringLiteral("anyone?")));
    EXPECT_EQ(vera.messages.shown.back().text, "Unable to send a message!");
    EXPECT_EQ(chat->Input()->text(), "anyone?") << "the line is kept to send again";
    // The check gives false here because CheckChat yields false both when the signal carries false
    // and when it never comes.
    EXPECT_FALSE(vera.CheckChat());
    chat->close();
}

}  // namespace
}  // namespace kavra
