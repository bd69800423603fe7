/*
 * Covers the account helpers that need no network: where the user file lives, how it is written,
 * read and deleted, and logging in from it. The file system is an in-memory fake and the account
 * server is a fake transport whose reply can be set for each call. The last test works through the
 * rating arithmetic of booking a session and then settling it, and the points given for each
 * place.
 */
#include <gtest/gtest.h>

#include "fake_transport.h"
#include "net/account/account.h"
#include "records/cipher.h"
#include "records/codec1251.h"
#include "records/user_file.h"
#include "tests/records/records_fakes.h"

namespace kavra {
namespace {

using web::TZuZGame;

// The user file goes in the parent of the game folder, with or without a trailing slash. A game
// folder at the root puts the file at the root, and so does the root itself.
TEST(Account, UserFileSitsInTheParentFolderOrTheRoot) {
    EXPECT_EQ(UserFilePath("/home/ann/Kavra/"), "/home/ann/ZuZUser.zuz");
    EXPECT_EQ(UserFilePath("/home/ann/Kavra"), "/home/ann/ZuZUser.zuz");
    EXPECT_EQ(UserFilePath("/Kavra/"), "/ZuZUser.zuz");
    EXPECT_EQ(UserFilePath("/"), "/ZuZUser.zuz");
}

TEST(Account, UserFileRoundTripAndRefusals) {
    testing::MemoryFileSystem files;
    const std::string path = "/home/ZuZUser.zuz";
    EXPECT_FALSE(ReadUserFile(files, path));
    // The nick is passed as UTF-8 and stored in code page 1251: the three bytes C0 ED FF on the
    // second line. The file starts with the exact header "ZuZ User File", and every line ends in
    // CRLF.
    ASSERT_TRUE(WriteUserFile(files, path, "\xD0\x90\xD0\xBD\xD1\x8F", "abc="));
    EXPECT_EQ(files.files[path], "ZuZ User File\r\n\xC0\xED\xFF\r\nabc=\r\n");
    const auto read = ReadUserFile(files, path);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->nick, "\xD0\x90\xD0\xBD\xD1\x8F");
    EXPECT_EQ(read->PwC, "abc=");

    files.files[path] = "zuz user file\r\nAnn\r\nabc=\r\n";  // the letter case counts
    EXPECT_FALSE(ReadUserFile(files, path));
    files.files[path] = "ZuZ User File\r\nAnn\r\nabc=\r\n";
    // The fake fails this many reads before it succeeds. One failure is retried and the read
    // succeeds; two failures make the read give up.
    files.failingReads = 1;  // one failed read is tried again
    EXPECT_TRUE(ReadUserFile(files, path));
    files.failingReads = 2;
    EXPECT_FALSE(ReadUserFile(files, path));

    EXPECT_TRUE(DeleteUserFile(files, path));
    EXPECT_FALSE(files.files.count(path));
    // Deleting a file that does not exist still counts as success.
    EXPECT_TRUE(DeleteUserFile(files, path)) << "a file that is not there is gone";
}

TEST(Account, LogInFromTheUserFile) {
    testing::MemoryFileSystem files;
    const std::string path = "/ZuZUser.zuz";
    // The password is stored enciphered. The form sent to the server carries it with '#', ' ' and
    // '$' turned into '-', and the record keeps that dashed form both plain and re-enciphered.
    WriteUserFile(files, path, "Ann", EncipherText("a#b c$d"));
    web::testing::FakeTransport net;
    net.reply = "$Oslo 3-066 NO W ann@example.org 01.02.2026 a b c 42 0 0$";
    web::TZuZUser user;
    bool userFile = false;
    EXPECT_EQ(LogInFromUserFile(user, userFile, files, path, net, "http://127.0.0.1:9/account"), kLoggedIn);
    EXPECT_EQ(net.entries, (std::vector<web::FormEntry>{{"nick", "Ann"}, {"pw", "a-b-c-d"}, {"label0", "0"}}));
    EXPECT_EQ(user.City, "Oslo");
    EXPECT_EQ(user.R04, 42);
    EXPECT_EQ(user.Pw, "a-b-c-d");
    EXPECT_EQ(DecipherText(user.PwC), "a-b-c-d");
    EXPECT_TRUE(userFile);

    // A refused or failed log-in keeps the nick and password with the record's defaults.
    net.reply = "no";
    // A refused log-in resets the record to its defaults (City "#") but keeps the nick. userFile
    // stays true because the file was read.
    EXPECT_EQ(LogInFromUserFile(user, userFile, files, path, net, "http://127.0.0.1:9/account"), kNotLoggedIn);
    EXPECT_EQ(user.Nick, "Ann");
    EXPECT_EQ(user.City, "#");
    EXPECT_TRUE(userFile);

    files.files.clear();
    // With no file there is nothing to log in with, and userFile turns false.
    EXPECT_EQ(LogInFromUserFile(user, userFile, files, path, net, "http://127.0.0.1:9/account"), kNotLoggedIn);
    EXPECT_FALSE(userFile);
}

TEST(Account, BookingAndSettlingSessions) {
    // The first session: booked at -19.8, settled with 300 chips at 30.2.
    TZuZGame start;
    const TZuZGame booked = BookedSession(start);
    EXPECT_EQ(booked.Kon, 10);
    EXPECT_NEAR(booked.Rating, -19.8, 1e-9);
    EXPECT_EQ(booked.KonL, 0);
    EXPECT_EQ(booked.Score, 0);
    // Settling adds (chips + 200) / Kon to the booked rating: -19.8 + (300 + 200) / 10 = 30.2. The
    // session's 10 moves into KonL and the chips into Score.
    SettledSession settled = SettleSession(start, booked, 300, 300);
    EXPECT_NEAR(settled.record.Rating, 30.2, 1e-9);
    EXPECT_EQ(settled.record.KonL, 10);
    EXPECT_EQ(settled.record.Score, 300);
    EXPECT_FALSE(settled.cycleCompleted);

    // The fifth session of a cycle completes it; Best keeps the higher value.
    TZuZGame fifth;
    fifth.Kon = 40, fifth.Rating = 12.5, fifth.KonL = 40, fifth.Score = 150, fifth.Best = 500, fifth.Sessions = 2;
    const TZuZGame rebooked = BookedSession(fifth);
    EXPECT_EQ(rebooked.Kon, 50);
    EXPECT_NEAR(rebooked.Rating, (40 * (12.5 - 0.8) - 200) / 50.0 + 1.0, 1e-9);
    // KonL 40 means four sessions of this cycle are done, so this one completes it. The cycle
    // score is the last argument, 150 - 20 = 130. Sessions goes from 2 to 3, and KonL and Score
    // start again at 0.
    settled = SettleSession(fifth, rebooked, -20, 130);
    EXPECT_TRUE(settled.cycleCompleted);
    EXPECT_EQ(settled.cycleScore, 130);
    EXPECT_EQ(settled.record.Sessions, 3);
    EXPECT_EQ(settled.record.KonL, 0);
    EXPECT_EQ(settled.record.Score, 0);
    EXPECT_EQ(settled.record.Best, 500);
    EXPECT_NEAR(settled.record.Rating, (40 * (12.5 - 0.8) - 20) / 50.0 + 1.0, 1e-9);
    // Best is the higher of the old Best and the cycle score: 750 beats 500 here, while 130 above
    // left 500 in place.
    EXPECT_EQ(SettleSession(fifth, rebooked, 600, 750).record.Best, 750);

    // First place gives 25 points and places 2 to 10 give 10. Place 0 and anything past 10 give
    // none.
    EXPECT_EQ(PlacePoints(1), 25);
    EXPECT_EQ(PlacePoints(2), 10);
    EXPECT_EQ(PlacePoints(10), 10);
    EXPECT_EQ(PlacePoints(11), 0);
    EXPECT_EQ(PlacePoints(0), 0);
}

}  // namespace
}  // namespace kavra
