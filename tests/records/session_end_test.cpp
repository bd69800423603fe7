/*
 * Plays whole club sessions through StartClubSession and then RecordSessionEnd over the in-memory
 * fixture. Each test checks the returned outcome, the rewritten club file and the history rows
 * from ReadHistoryRecords together. SetUp stores a sealed club file with one member, "Boss", on
 * the first member line, all other member lines empty, and a top-ten table of falling points. The
 * cases cover a newcomer joining, a member finishing a game, non-ASCII names, a name the file
 * cannot hold, account and online games that leave the club alone, and network games that use a
 * separate club file.
 */
#include <gtest/gtest.h>

#include "records/club.h"
#include "records/history.h"
#include "records/session_end.h"
#include "records/text_lines.h"
#include "records_fakes.h"

namespace kavra {
namespace {

using testing::RecordsFixture;

class SessionEndTest : public ::testing::Test, protected RecordsFixture {
protected:
    void SetUp() override {
        std::vector<std::string> lines(kClubMembers, kEmptyMemberLine);
        // value() throws if the line cannot be built, which fails SetUp instead of storing a
        // broken file.
        lines[0] = BuildMemberLine("Boss", 5.0, 200, 12, EncodePassword("b")).value();
        for (int place = 1; place <= kTopTenPlaces; ++place)
            lines.push_back(PadRight("Top", 20) + PadLeft(std::to_string(110 - 10 * place), 6));
        lines.push_back(PadRight(std::string{kClubMarkerByte, kClubMarkerSecond}, 28, '#'));
        lines.push_back("0#####abc#");
        // Sealed only after every line is in place; the tests later expect ClubFileFaults to find
        // nothing in the file as rewritten.
        SealClubLines(lines);
        files.files[context.ClubPath()] = JoinLines(lines);
    }
    // Splits the stored bytes as they are now, after RecordSessionEnd has rewritten them.
    std::vector<std::string> ClubLines() { return SplitLines(files.files[context.ClubPath()]); }
};

TEST_F(SessionEndTest, NewPlayerAfterSevenDealsJoinsTheClubAndTheHistory) {
    // The newcomer is expected on lines[1], the first empty member line, while Boss keeps
    // lines[0].
    StartClubSession(context, kNewPlayerSlot, "Ann", "pw");
    SessionEndInput input;
    input.Chips = 30;
    input.HandsInSession = 7;
    input.HandNo = 7;
    input.ScoreAtHandEnd = 30;
    input.PlayerName = "Ann";
    input.PlayerSlot = kNewPlayerSlot;
    const SessionEndOutcome outcome = RecordSessionEnd(context, input);
    EXPECT_DOUBLE_EQ(outcome.newRating, 2.142857);
    EXPECT_TRUE(outcome.historySaved);
    EXPECT_TRUE(outcome.clubUpdated);
    EXPECT_FALSE(outcome.gameCompleted);
    EXPECT_EQ(outcome.sound, SessionSound::Good);
    const auto lines = ClubLines();
    EXPECT_EQ(lines[0].substr(0, 4), "Boss");
    // After the 20-column name come the rating in 10 columns with six decimals and a comma, the
    // hands in 7 and the points in 7, which makes 24 characters, and then the encoded password.
    EXPECT_EQ(lines[1], PadRight("Ann", 20) + "  2,142857      7     30" + EncodePassword("pw"));
    EXPECT_TRUE(ClubFileFaults(lines).empty());
    const auto rows = ReadHistoryRecords(context, 1);
    ASSERT_EQ(rows.size(), 1u);
    // History keeps the rating with two decimals, right-aligned in 10 columns, and the result
    // right-aligned the same way.
    EXPECT_EQ(rows[0].rating, "      2,14");
    EXPECT_EQ(rows[0].result, "        30");
}

TEST_F(SessionEndTest, MemberCompletingAGameOffersHisPointsToTheTopTen) {
    // Slot 1 is Boss's line; an empty name with his password picks him.
    StartClubSession(context, 1, "", "b");
    SessionEndInput input;
    input.Chips = 0;
    input.HandsInSession = 50;
    input.HandNo = 250;
    input.Score = 12;
    input.ScoreAtHandEnd = 75;
    input.PlayerName = "Boss";
    input.PlayerSlot = 1;
    const SessionEndOutcome outcome = RecordSessionEnd(context, input);
    // Finishing the game gives no sound, while the other tests get Good for a gain and Bad for a
    // loss.
    EXPECT_TRUE(outcome.gameCompleted);
    EXPECT_EQ(outcome.sound, SessionSound::None);
    EXPECT_EQ(outcome.TopTenPlace, 4);  // 100, 90, 80, then 75 before 70
    EXPECT_EQ(outcome.TopTenPoints, 75);
    const auto lines = ClubLines();
    // Boss's points land on the line the top-ten block gives to place 4.
    EXPECT_EQ(lines[8], PadRight("Boss", 20) + "    75");
    // (200 x 5 + 0) / 250 = 4; a new game starts from zero points.
    EXPECT_EQ(lines[0].substr(20, 24), "  4,000000    250      0");
    // The second member line, empty before, is still empty.
    EXPECT_EQ(lines[1], kEmptyMemberLine);
}

TEST_F(SessionEndTest, ACyrillicNameRoundTripsThroughTheClubFile) {
    const std::string name = "Иван Петров";
    ASSERT_TRUE(StartClubSession(context, kNewPlayerSlot, name, "пароль"));
    SessionEndInput input;
    input.Chips = 150;
    input.HandsInSession = 50;
    input.HandNo = 50;
    input.ScoreAtHandEnd = 150;
    // The name is taken back from the session, as StartClubSession stored it.
    input.PlayerName = context.club.player.Name;
    input.PlayerSlot = kNewPlayerSlot;
    const SessionEndOutcome outcome = RecordSessionEnd(context, input);
    ASSERT_TRUE(outcome.clubUpdated);
    // 150 points beat the 100 held at place 1.
    EXPECT_EQ(outcome.TopTenPlace, 1);
    // In the file the name is 8-bit, padded to its columns; every read gives it back as it was typed.
    const auto lines = ClubLines();
    EXPECT_EQ(lines[1].substr(0, 20), PadRight("\xC8\xE2\xE0\xED \xCF\xE5\xF2\xF0\xEE\xE2", 20));
    EXPECT_TRUE(ClubFileFaults(lines).empty());
    const ClubListing listing = ReadClubListing(context);
    EXPECT_EQ(listing.members[1].name, name);  // below "Boss" by rating
    EXPECT_EQ(listing.topTen[0].name, name);
    // Slot 2 is the newcomer's line; the same non-ASCII password finds it and gives the name back
    // unchanged.
    ASSERT_TRUE(StartClubSession(context, 2, "", "пароль"));
    EXPECT_EQ(context.club.player.Name, name);
    // PasswordMatches works on the raw stored line.
    EXPECT_TRUE(PasswordMatches(lines[1], "пароль"));
    EXPECT_EQ(ReadHistoryRecords(context, 1).at(0).player, name);
}

TEST_F(SessionEndTest, ANameTheClubCannotKeepLeavesTheClubFileAsItWas) {
    ASSERT_TRUE(StartClubSession(context, 1, "", "b"));
    context.club.player.Name = "王小明";  // a name that slipped past the name window
    const std::string before = files.files[context.ClubPath()];
    SessionEndInput input;
    input.Chips = 5;
    input.HandNo = 201;
    input.PlayerName = "王小明";
    input.PlayerSlot = 1;
    const SessionEndOutcome outcome = RecordSessionEnd(context, input);
    // The club write is refused as a whole, while the history row below is still added.
    EXPECT_FALSE(outcome.clubUpdated);
    EXPECT_EQ(files.files[context.ClubPath()], before) << "the member keeps his old line";
    EXPECT_TRUE(outcome.historySaved);
}

TEST_F(SessionEndTest, OnlineGamesWriteHistoryButLeaveTheClub) {
    const std::string before = files.files[context.ClubPath()];
    SessionEndInput account;
    account.Chips = -8;
    account.HandNo = 33;
    account.HandsInSession = 10;
    account.PlayerSlot = kAccountGameSlot;
    account.Ac = GameKind::RatedAccount;
    account.AccountRating = 12.5;
    account.PlayerName = "acc";
    SessionEndOutcome outcome = RecordSessionEnd(context, account);
    // An account game reports the rating it was given, not one computed from chips and hands.
    EXPECT_DOUBLE_EQ(outcome.newRating, 12.5);
    EXPECT_FALSE(outcome.clubUpdated);
    // Negative chips give the Bad sound.
    EXPECT_EQ(outcome.sound, SessionSound::Bad);

    SessionEndInput online;
    online.PlayerSlot = kOnlineServerSlot;
    online.Ac = GameKind::OnlineServer;
    online.HandsInSession = 40;
    online.OnlineRating = 1234.5;
    online.OnlineScoreChange = -17;
    // 61 characters; history keeps only the first 51 of them.
    online.PlayerName = std::string(30, 'a') + "/" + std::string(30, 'b');
    outcome = RecordSessionEnd(context, online);
    EXPECT_FALSE(outcome.clubUpdated);
    // Neither game kind touched the local club file.
    EXPECT_EQ(files.files[context.ClubPath()], before);

    const auto rows = ReadHistoryRecords(context, 1);
    // Rows come back in the order they were written: the account game first, the online game
    // second.
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].rating, "     12,50");
    EXPECT_EQ(rows[0].typeWord, "Account");
    EXPECT_EQ(rows[1].games, " 10");
    EXPECT_EQ(rows[1].result, "       -17");
    // The online rating given in the input, shown with two decimals and a comma.
    EXPECT_EQ(rows[1].rating, "   1234,50");
    EXPECT_EQ(rows[1].player, std::string(30, 'a') + "/" + std::string(20, 'b'));
}

TEST_F(SessionEndTest, NetworkGameUsesTheNetworkClubFileAndSeatNames) {
    const std::string seats[] = {"Ann ", "Bob", "Cy  ", "Dee"};
    // Seats are joined from last to first, with trailing spaces trimmed.
    EXPECT_EQ(JoinSeatNames(seats, 4), "Dee/Cy/Bob/Ann");
    // The network club starts as a copy of the local one, so it holds a valid sealed file.
    files.files[context.NetClubPath()] = files.files[context.ClubPath()];
    const std::string localBefore = files.files[context.ClubPath()];
    // With NetworkGame set, the club write goes to NetClubPath and the local file stays byte for
    // byte the same.
    context.settings.NetworkGame = true;
    StartClubSession(context, kNewPlayerSlot, "Dee", "");
    SessionEndInput input;
    input.Chips = 4;
    input.HandsInSession = 10;
    input.HandNo = 10;
    input.ScoreAtHandEnd = 4;
    input.PlayerName = JoinSeatNames(seats, 4);
    input.PlayerSlot = kNewPlayerSlot;
    input.Ac = GameKind::Network;
    RecordSessionEnd(context, input);
    EXPECT_EQ(files.files[context.ClubPath()], localBefore);
    EXPECT_EQ(SplitLines(files.files[context.NetClubPath()])[1].substr(0, 3), "Dee");
    // History stores the joined seat names, so its player field starts with all four.
    EXPECT_EQ(ReadHistoryRecords(context, 1).at(0).player.substr(0, 14), "Dee/Cy/Bob/Ann");
}

}  // namespace
}  // namespace kavra
