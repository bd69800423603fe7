// The notices on their own: the state files, the chat filter, and which calendar ticks ask the
// services (the services here are counters that answer at once).
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "ui/extras/news_chat.h"

namespace kavra {
namespace {

// Creates one QApplication for the whole test process, and only when none exists yet; argc and
// argv are static because QApplication keeps references to them while it lives.
void EnsureApplication() {
    static int argc = 1;
    static char name[] = "kavra_news_chat_tests";
    static char* argv[] = {name, nullptr};
    if (!QApplication::instance()) new QApplication(argc, argv);
}

// A file that cannot be opened reads as an empty array, so a missing file compares equal to empty
// content.
QByteArray FileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(NewsChatFiles, MissingOrDamagedFilesReadAsTheDefaultsAndAreWrittenWhole) {
    EnsureApplication();
    QTemporaryDir dir;
    const QString chatFile = QDir(dir.path()).filePath(kChatFileName);
    const QString newsFile = QDir(dir.path()).filePath(kNewsFileName);
    // Reading a missing chat file gives the defaults and also writes them out, which the next
    // check sees on disk.
    EXPECT_EQ(ReadLastNewsRead(dir.path()), 0);
    EXPECT_EQ(LoadChatOptions(dir.path()), ChatOptions{});
    EXPECT_EQ(FileBytes(chatFile), "1\r\n0\r\n0\r\n") << "a fresh installation starts at message 1";

    // Each line is read on its own, with LF endings accepted too; for "x\r\n1\r\n" the unreadable
    // first line gives 1, the second gives true, and the missing third gives false.
    const struct {
        QByteArray bytes;
        ChatOptions read;
    } cases[] = {
        {"7\r\n1\r\n1\r\n", {7, true, true}},
        {"12\n0\n1\n", {12, false, true}},
        {"x\r\n1\r\n", {1, true, false}},
        {"", {1, false, false}},
    };
    for (const auto& c : cases) {
        QFile file(chatFile);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(c.bytes);
        file.close();
        EXPECT_EQ(LoadChatOptions(dir.path()), c.read) << c.bytes.toStdString();
    }
    // Saving writes CRLF lines with the flags as 1 or 0, whatever line endings the file had
    // before.
    ASSERT_TRUE(SaveChatOptions(dir.path(), {42, true, false}));
    EXPECT_EQ(FileBytes(chatFile), "42\r\n1\r\n0\r\n");

    // A word, an empty file and bytes that are not UTF-8 all read as mark 0.
    for (const QByteArray& bad : {QByteArray("news"), QByteArray(""), QByteArray("\xFF\xFE")}) {
        QFile file(newsFile);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bad);
        file.close();
        EXPECT_EQ(ReadLastNewsRead(dir.path()), 0);
    }
    ASSERT_TRUE(SaveLastNewsRead(dir.path(), 17));
    EXPECT_EQ(ReadLastNewsRead(dir.path()), 17);
    // No temporary file is left beside them.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 2);
}

TEST(NewsChatFiles, ChatLinesKeepOnlyTheAllowedCharacters) {
    const struct {
        QString typed;
        QString sent;
    } cases[] = {
        {QStringLiteral("Hello, World!"), QStringLiteral("Hello,_World!")},
        {QStringLiteral("Who plays tonight?"), QStringLiteral("Who_plays_tonight?")},
        {QStringLiteral("$*#~&=%"), QStringLiteral("_______")},
        {QStringLiteral("Ёлка ёж"), QStringLiteral("Ёлка_ёж")},
        {QStringLiteral("日本 😀"), QStringLiteral("____")},
        {QString(100, QLatin1Char('a')), QString(kChatLineLength, QLatin1Char('a'))},
    };
    // Spaces and disallowed signs become underscores, and Cyrillic letters stay; "日本 😀" gives four
    // underscores, so the emoji counts as one character even though it takes two UTF-16 units.
    // Lines longer than kChatLineLength are cut to that length.
    for (const auto& c : cases) EXPECT_EQ(ChatLineToSend(c.typed), c.sent) << c.typed.toStdString();
    // The time comes first as hh.mm, then the date as dd.MM.yyyy, then the name, with every space
    // turned into an underscore.
    EXPECT_EQ(ChatDateText(QDateTime(QDate(2026, 12, 13), QTime(9, 5)), QStringLiteral("Kavra Poker")),
              QStringLiteral("09.05_13.12.2026_Kavra_Poker"));
}

TEST(NewsChatPolling, NewsEveryThirdTickUntilFoundChatEveryNinetieth) {
    EnsureApplication();
    QTemporaryDir dir;
    QWidget menu;
    // Counts the checks; the server has no chat lines and the news number it is given.
    struct CountingOwner : NewsChatOwner {
        Job<int> NewsJob() override {
            ++newsAsked;
            // newsOnServer is captured when the job is made, so setting it later changes only the
            // checks asked after that.
            return [number = newsOnServer](std::stop_token) { return number; };
        }
        Job<std::optional<ChatLines>> ChatJob() override {
            ++chatAsked;
            return [](std::stop_token) { return std::optional<ChatLines>(ChatLines{}); };
        }
        bool ChatOpen() const override { return true; }
        QString NewsUrl() const override { return {}; }
        ChatWindow* MakeChatWindow(const ChatOptions&) override { return nullptr; }
        int newsAsked = 0, chatAsked = 0;
        int newsOnServer = 0;
    } owner;
    int& newsAsked = owner.newsAsked;
    int& chatAsked = owner.chatAsked;
    int& newsOnServer = owner.newsOnServer;
    Words words;
    NewsChat notices(&menu, dir.path(), words, owner);
    // Waits up to 5 s for the running check to finish, so every job ends before the next tick and
    // the counts stay exact.
    const auto settle = [&] { EXPECT_TRUE(QTest::qWaitFor([&] { return !notices.Checking(); }, 5000)); };
    // Building the menu asks both services once, before any tick.
    notices.MenuBuilt(LayoutForWindowSize(1, 0, 0), ComputeMenuGeometry(LayoutForWindowSize(1, 0, 0), false));
    settle();
    EXPECT_EQ(newsAsked, 1);
    EXPECT_EQ(chatAsked, 1);

    for (int tick = 1; tick <= 6; ++tick) {
        notices.Tick();
        settle();
    }
    // One ask from building the menu, plus the asks at ticks 3 and 6.
    EXPECT_EQ(newsAsked, 3) << "ticks 3 and 6";
    newsOnServer = 1;
    for (int tick = 7; tick <= 12; ++tick) {
        notices.Tick();
        settle();
    }
    EXPECT_TRUE(notices.News());
    EXPECT_EQ(newsAsked, 4) << "found at tick 9, then no more asking";
    for (int tick = 13; tick <= 90; ++tick) {
        notices.Tick();
        settle();
    }
    // Over ticks 1 to 90 the chat is asked once more, at tick 90.
    EXPECT_EQ(chatAsked, 2) << "the chat at tick 90 only";

    // During a game the news waits for the menu; the chat goes on.
    notices.GameStarted();
    // Opening the news during a game asks nothing. Over ticks 91 to 180 only the chat is asked, at
    // tick 180.
    notices.OpenNews();
    for (int tick = 91; tick <= 180; ++tick) {
        notices.Tick();
        settle();
    }
    EXPECT_EQ(newsAsked, 4);
    EXPECT_EQ(chatAsked, 3);
}

}  // namespace
}  // namespace kavra
