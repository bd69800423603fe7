#include <gtest/gtest.h>

#include "records/club.h"
#include "records/text_lines.h"
#include "records_fakes.h"

namespace kavra {
namespace {

using testing::RecordsFixture;

std::string Member(const std::string& name, double rating, int deals = 10, int points = 0,
                   const std::string& password = "pw") {
    // value() throws for a name the club cannot store, so this helper suits storable names only.
    return BuildMemberLine(name, rating, deals, points, EncodePassword(password)).value();
}

std::vector<std::string> ClubLines(std::vector<std::string> members, std::vector<int> topTenPoints = {}) {
    // Missing member places are filled with the empty member line.
    members.resize(kClubMembers, kEmptyMemberLine);
    std::vector<std::string> lines = members;
    for (int place = 1; place <= kTopTenPlaces; ++place) {
        const int points = place <= static_cast<int>(topTenPoints.size()) ? topTenPoints[place - 1] : 0;
        lines.push_back(PadRight("Top " + std::to_string(place), 20) + PadLeft(std::to_string(points), 6));
    }
    // The marker line is the two marker bytes padded with '#' to 28 columns; changing either byte
    // is refused.
    lines.push_back(PadRight(std::string{kClubMarkerByte, kClubMarkerSecond}, 28, '#'));
    // Last line: its first character, the installation identifier in columns 6 to 8, and the two
    // sums SealClubLines writes, which the damage cases place in columns 10 to 15 and 16 to 21.
    lines.push_back("0#####abc#");
    // Sealing must follow every edit; a change left unsealed makes the sums disagree and the file
    // is refused.
    SealClubLines(lines);
    return lines;
}

class ClubTest : public ::testing::Test, protected RecordsFixture {
protected:
    void Put(const std::string& path, const std::vector<std::string>& lines) { files.files[path] = JoinLines(lines); }
    std::vector<std::string> Lines(const std::string& path) { return SplitLines(files.files[path]); }
    std::string Name(const std::string& line) {
        // A member's name is its first 20 columns, right-padded with spaces.
        std::string name = line.substr(0, 20);
        while (!name.empty() && name.back() == ' ') name.pop_back();
        return name;
    }
    const std::string clb = "/app/Kavra.clb";
    const std::string net = "/app/Kavra.net";
};

TEST_F(ClubTest, MemberLineFormats) {
    EXPECT_EQ(kEmptyMemberLine.size(), 59u);
    EXPECT_EQ(kEmptyMemberLine[36], '#');
    EXPECT_EQ(kEmptyMemberLine[37], ' ');
    const std::string line = BuildMemberLine("Ann", 2.142857, 7, 30, EncodePassword("")).value();
    // Layout: name in 20 columns, rating in 10 with a decimal comma, deals in 7, one space, points
    // in 6, then the 15-character password code: 20 + 10 + 7 + 1 + 6 + 15 = 59.
    EXPECT_EQ(line, "Ann                   2,142857      7     30349349349349349");
    EXPECT_EQ(line.size(), 59u);
    // Numbers too wide for their columns are clamped rather than shifting the columns.
    const std::string wide = BuildMemberLine("Twenty letters name.", -150, 123456789, -1234567, "1").value();
    EXPECT_EQ(wide.size(), 59u);
    EXPECT_EQ(wide.substr(20, 10), "-99,990000");
    EXPECT_EQ(wide.substr(30, 7), "9999999");
    EXPECT_EQ(wide.substr(38, 6), "-99999");
}

TEST_F(ClubTest, RatingFormatsAndParsing) {
    const std::pair<double, const char*> sixDecimals[] = {{0.0, "  0,000000"},
                                                          {1.5, "  1,500000"},
                                                          {-12.25, "-12,250000"},
                                                          {2.142857, "  2,142857"},
                                                          {150.0, " 99,990000"}};
    for (const auto& [value, text] : sixDecimals) {
        EXPECT_EQ(FormatRating(value), text);
        // Reading back gives the value, except for 150, whose text was already clamped to 99,99.
        EXPECT_DOUBLE_EQ(ParseRating(text), std::min(value, 99.99));
    }
    // A decimal point reads as well as a comma, and an unreadable field reads as zero.
    EXPECT_DOUBLE_EQ(ParseRating("  1.500000"), 1.5);
    EXPECT_DOUBLE_EQ(ParseRating("##########"), 0.0);
    const std::tuple<double, std::size_t, const char*> twoDecimals[] = {
        {0.0, 0, "0,00"},           {0.05, 0, "0,05"},  {-0.05, 0, "-0,05"}, {2.142857, 10, "      2,14"},
        {-99.99, 10, "    -99,99"}, {-0.001, 0, "0,00"}};
    // Width 0 means no padding; -0.001 rounds to 0,00 and loses its minus sign, while -0.05 keeps
    // it.
    for (const auto& [value, width, text] : twoDecimals) EXPECT_EQ(FormatTwoDecimals(value, width), text);
}

TEST_F(ClubTest, UpdateRating) {
    struct Case {
        long long careerDeals;
        long long chips;
        double ratingAtStart;
        long long dealsAtStart;
        double expected;
    };
    const Case cases[] = {
        {7, 30, 0.0, 0, 2.142857},  // new player, first session
        {1, 300, 0.0, 0, 99.99},    // 150 is clamped
        {1, -300, 0.0, 0, -99.99},
        {20, -10, 1.0, 10, 0.25},          // (10 + -5) / 20
        {1'000'000, 1, 0.0, 0, 0.0},       // 0.5 millionths: ties to even gives 0
        {1'000'000, 3, 0.0, 0, 0.000002},  // 1.5 millionths: ties to even gives 2
        {0, 10, 3.5, 0, 3.5},              // no deal: unchanged, no division by zero
    };
    // The cases fit the new rating being (ratingAtStart × dealsAtStart + chips / 2) / careerDeals,
    // clamped to ±99.99 and rounded to six decimals: 30 chips over 7 deals give 15 / 7 = 2.142857.
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(UpdateRating(c.careerDeals, c.chips, c.ratingAtStart, c.dealsAtStart), c.expected)
            << c.careerDeals << " " << c.chips;
}

TEST_F(ClubTest, PasswordCoding) {
    // The code is 15 digits long whatever the password's length.
    EXPECT_EQ(EncodePassword(""), "349349349349349");
    EXPECT_EQ(EncodePassword("ab"), "414415349349349");
    // A password shorter than five characters decodes with a trailing space, and groups that
    // cannot be read come back as '?'.
    EXPECT_EQ(DecodePassword(EncodePassword("\xFF\xE0z1")), "\xFF\xE0z1 ");
    EXPECT_EQ(DecodePassword("999abc"), "??");
    const std::string line = Member("Ann", 1.0, 10, 0, "");
    EXPECT_TRUE(PasswordMatches(line, ""));
    // Spaces alone match the empty password.
    EXPECT_TRUE(PasswordMatches(line, "     "));
    EXPECT_FALSE(PasswordMatches(line, "x"));
    // Typed UTF-8 text matches the code-page bytes kept in the line.
    EXPECT_TRUE(PasswordMatches(Member("Ivan", 1.0, 1, 0, "\xEF\xE0\xF0"), "пар"));
}

TEST_F(ClubTest, GoodFilesVerifyAndGiveTheInstallationIdentifier) {
    Put(clb, ClubLines({}));
    auto netLines = ClubLines({});
    // Columns 6 to 8 of the network file's last line hold the installation identifier, which
    // VerifyClubFile stores in the context.
    netLines[16].replace(6, 3, "xyz");
    SealClubLines(netLines);
    Put(net, netLines);
    EXPECT_TRUE(CheckClubLayout(context));
    EXPECT_TRUE(VerifyClubFile(context, clb, true));
    EXPECT_TRUE(VerifyClubFile(context, net, true));
    EXPECT_EQ(context.club.installationId, "xyz");
    EXPECT_FALSE(context.club.clubFileMissingOrDamaged);
    EXPECT_TRUE(ui.errors.empty());
    EXPECT_TRUE(ui.warnings.empty());
}

TEST_F(ClubTest, DamagedFilesAreRefusedWithTheirMessage) {
    struct Case {
        const char* what;
        void (*damage)(std::vector<std::string>&);
    };
    // The resealed cases show that the layout, the line lengths and the markers are checked apart
    // from the sums.
    const Case cases[] = {
        {"one character of line 3", [](std::vector<std::string>& l) { l[2][5] = 'x'; }},
        {"18 lines", [](std::vector<std::string>& l) { l.push_back("extra"); }},
        {"16 lines", [](std::vector<std::string>& l) { l.pop_back(); }},
        {"short top ten line",
         [](std::vector<std::string>& l) {
             l[7].pop_back();
             SealClubLines(l);
         }},
        {"other game marker",
         [](std::vector<std::string>& l) {
             l[15][0] = 'A';
             SealClubLines(l);
         }},
        {"second marker",
         [](std::vector<std::string>& l) {
             l[15][1] = '{';
             SealClubLines(l);
         }},
        {"unreadable sum", [](std::vector<std::string>& l) { l[16][12] = ' '; }},
        {"S1 stored as S2", [](std::vector<std::string>& l) { l[16].replace(16, 6, l[16].substr(10, 6)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh fixture for each case, so one case's error and flag cannot satisfy the next.
        RecordsFixture fixture;
        auto lines = ClubLines({Member("Ann", 3.0)});
        c.damage(lines);
        fixture.files.files[clb] = JoinLines(lines);
        CheckClubLayout(fixture.context);
        EXPECT_FALSE(VerifyClubFile(fixture.context, clb, true));
        ASSERT_EQ(fixture.ui.errors.size(), 1u);
        EXPECT_EQ(fixture.ui.errors[0], "The incorrect file \"/app/Kavra.clb\"!");
        EXPECT_TRUE(fixture.context.club.clubFileMissingOrDamaged);
        // ClubFileFaults finds the same damage from the lines alone.
        EXPECT_FALSE(ClubFileFaults(lines).empty());
    }
}

TEST_F(ClubTest, DamagedNetworkClubFileIsCaughtEvenWithoutTheLayoutCheck) {
    auto lines = ClubLines({});
    lines[0] += "#";
    lines[1].pop_back();  // the sums stay equal, the layout does not
    Put(net, lines);
    // CheckClubLayout is not called here, so VerifyClubFile itself must check the network file's
    // layout.
    EXPECT_FALSE(VerifyClubFile(context, net, true));
    EXPECT_EQ(ui.errors.at(0), "The incorrect file \"/app/Kavra.net\"!");
}

TEST_F(ClubTest, MissingFileEndsStartUpAndBlocksTheSettings) {
    Put(clb, ClubLines({}));
    EXPECT_FALSE(VerifyClubFile(context, net, true));
    ASSERT_EQ(ui.errors.size(), 1u);
    EXPECT_EQ(ui.errors[0], "Can't find the file \"/app/Kavra.net\"!");
    EXPECT_TRUE(context.club.clubFileMissingOrDamaged);
    files.files.erase(context.SettingsPath());
    // Once the club file is marked missing, Save refuses and no settings file is made.
    EXPECT_FALSE(context.Save());
    EXPECT_FALSE(files.Exists(context.SettingsPath()));
}

TEST_F(ClubTest, NonFatalCheckOnlyAnswers) {
    // With the fatal flag off, a missing file only yields false: no message, and the damage flag
    // stays clear.
    EXPECT_FALSE(VerifyClubFile(context, net, false));
    EXPECT_TRUE(ui.errors.empty());
    EXPECT_FALSE(context.club.clubFileMissingOrDamaged);
}

TEST_F(ClubTest, LastLineStartingWithOneForcesRussian) {
    auto lines = ClubLines({});
    lines[16][0] = '1';
    SealClubLines(lines);
    Put(clb, lines);
    context.settings.Language = 3;
    EXPECT_TRUE(CheckClubLayout(context));
    // A last line starting with '1' sets Language to 1 whatever it was before.
    EXPECT_EQ(context.settings.Language, 1);
}

TEST_F(ClubTest, ReadOnlyFileWarnsAndIsNeverRewritten) {
    const auto lines = ClubLines({Member("Ann", 3.0), Member("Bob", 2.0)});
    Put(clb, lines);
    files.readOnly.insert(clb);
    // A read-only file still verifies, with one warning.
    EXPECT_TRUE(VerifyClubFile(context, clb, true));
    ASSERT_EQ(ui.warnings.size(), 1u);
    EXPECT_EQ(ui.warnings[0],
              "The file \"/app/Kavra.clb\" has wrong attributes!\n\rThe game will not work properly!");
    files.readOnly.clear();  // even if it became writable later in the run
    // RemoveMember reports success but writes nothing, even once the file is writable again: the
    // earlier read-only finding still holds.
    EXPECT_TRUE(RemoveMember(context, clb, 1));
    EXPECT_EQ(Lines(clb), lines);
    EXPECT_EQ(files.writeAttempts, 0);
}

TEST_F(ClubTest, RemoveMemberMovesLaterMembersUp) {
    Put(clb, ClubLines({Member("A", 5), Member("B", 4), Member("C", 3), Member("D", 2), Member("E", 1)}));
    // Slots count from 1: slot 3 removes C, D and E move up, and the freed fifth line becomes
    // empty.
    EXPECT_TRUE(RemoveMember(context, clb, 3));
    const auto lines = Lines(clb);
    EXPECT_EQ(Name(lines[0]), "A");
    EXPECT_EQ(Name(lines[1]), "B");
    EXPECT_EQ(Name(lines[2]), "D");
    EXPECT_EQ(Name(lines[3]), "E");
    EXPECT_EQ(lines[4], kEmptyMemberLine);
    EXPECT_TRUE(ClubFileFaults(lines).empty());
}

TEST_F(ClubTest, RemoveMemberOutsideTheClubTouchesNothing) {
    Put(clb, ClubLines({Member("A", 5)}));
    // Slot 0 and slots past the five members are accepted as no-ops, without any write.
    for (int slot : {0, 6, 7, 8}) EXPECT_TRUE(RemoveMember(context, clb, slot));
    EXPECT_EQ(files.writeAttempts, 0);
}

TEST_F(ClubTest, FailedRewriteSaysSoAndKeepsTheFile) {
    const auto lines = ClubLines({Member("A", 5)});
    Put(clb, lines);
    files.failWrites = true;
    // A failed write gives false and one disk error, and the stored file stays as it was.
    EXPECT_FALSE(RemoveMember(context, clb, 1));
    EXPECT_EQ(ui.errors, std::vector<std::string>{"Error writing to the disk!"});
    EXPECT_EQ(Lines(clb), lines);
}

TEST_F(ClubTest, InsertMemberByRating) {
    struct Case {
        double rating;
        std::vector<std::string> expectedNames;
    };
    // Members stay sorted by falling rating; a new member equal to an existing one goes above him,
    // and a full club drops its last member or refuses one rated below all five.
    const Case cases[] = {
        {3.0, {"A", "B", "New", "C", "D"}},  // ties go above
        {9.0, {"New", "A", "B", "C", "D"}},
        {1.0, {"A", "B", "C", "D", "New"}},
        {0.5, {"A", "B", "C", "D", "E"}},  // not in the club
    };
    for (const Case& c : cases) {
        Put(clb, ClubLines({Member("A", 5), Member("B", 4), Member("C", 3), Member("D", 2), Member("E", 1)}));
        EXPECT_TRUE(InsertMember(context, Member("New", c.rating), clb));
        const auto lines = Lines(clb);
        std::vector<std::string> names;
        for (int k = 0; k < kClubMembers; ++k) names.push_back(Name(lines[k]));
        EXPECT_EQ(names, c.expectedNames) << c.rating;
        EXPECT_TRUE(ClubFileFaults(lines).empty());
    }
}

TEST_F(ClubTest, InsertMemberTakesTheFirstEmptyPlaceBelowBetterRatings) {
    // -5 is below -1, so B goes second and the remaining places stay empty.
    Put(clb, ClubLines({Member("A", -1.0)}));
    EXPECT_TRUE(InsertMember(context, Member("B", -5.0), clb));
    const auto lines = Lines(clb);
    EXPECT_EQ(Name(lines[0]), "A");
    EXPECT_EQ(Name(lines[1]), "B");
    EXPECT_EQ(lines[2], kEmptyMemberLine);
}

TEST_F(ClubTest, TopTenPlacesAndTies) {
    struct Case {
        int points;
        int place;
    };
    // Points that beat or tie an entry take its place: 90 ties the second and takes place 2, 10
    // ties the tenth, 9 misses; place 0 means no entry.
    const Case cases[] = {{500, 1}, {90, 2}, {10, 10}, {9, 0}, {-3, 0}};
    for (const Case& c : cases) {
        const std::vector<int> topTen = {100, 90, 80, 70, 60, 50, 40, 30, 20, 10};
        Put(clb, ClubLines({}, topTen));
        // Only with a finished game pending is the top ten updated and the member's points reset.
        context.club.TopTenPending = true;
        EXPECT_TRUE(InsertMember(context, Member("Gamer", 1.0, 50, c.points), clb));
        EXPECT_EQ(context.club.TopTenPlace, c.place) << c.points;
        EXPECT_EQ(context.club.TopTenPoints, c.points);
        const auto lines = Lines(clb);
        EXPECT_TRUE(ClubFileFaults(lines).empty());
        // The finished game's points are reset in the member line.
        EXPECT_EQ(lines[0].substr(38, 6), "     0");
        if (c.place > 0) {
            EXPECT_EQ(lines[kFirstTopTenLine - 1 + c.place - 1],
                      PadRight("Gamer", 20) + PadLeft(std::to_string(c.points), 6));
            // The entry it displaced moved down; the old tenth dropped out.
            if (c.place < 10) {
                EXPECT_EQ(std::stoi(lines[kFirstTopTenLine - 1 + c.place].substr(20)), topTen[c.place - 1]);
            }
        }
        // An entry in places 1 to 9 pushes the old ninth (20) into tenth; place 10 or no place
        // leaves 10 there.
        EXPECT_EQ(std::stoi(lines[14].substr(20)), c.place > 0 && c.place < 10 ? 20 : 10);
    }
}

TEST_F(ClubTest, WithoutAPendingGameTheTopTenIsUntouched) {
    const auto lines = ClubLines({}, {5, 4, 3, 2, 1});
    Put(clb, lines);
    // Without a pending game the 400 points stay in the member line.
    EXPECT_TRUE(InsertMember(context, Member("Gamer", 1.0, 20, 400), clb));
    const auto after = Lines(clb);
    for (int k = kFirstTopTenLine - 1; k < 15; ++k) EXPECT_EQ(after[k], lines[k]);
    EXPECT_EQ(after[0].substr(38, 6), "   400");
    EXPECT_EQ(context.club.TopTenPlace, 0);
}

TEST_F(ClubTest, StartingAMemberSessionReadsHisLine) {
    Put(clb, ClubLines({Member("A", 5), Member("Bob", -1.25, 120, 37, "q")}));
    // An existing slot takes its name from the line, not the one given; deals and points stay as
    // their raw 7- and 6-column texts.
    StartClubSession(context, 2, "ignored", "q");
    const CurrentPlayer& p = context.club.player;
    EXPECT_EQ(p.Name, "Bob");
    EXPECT_EQ(p.DealsAtStart, "    120");
    EXPECT_EQ(p.PointsAtStart, "    37");
    EXPECT_DOUBLE_EQ(p.RatingAtStart, -1.25);
    EXPECT_EQ(p.PasswordCode, EncodePassword("q"));
    EXPECT_EQ(p.Slot, 2);

    context.settings.NetworkGame = true;  // the network club file is missing: an empty place
    StartClubSession(context, 1, "", "");
    EXPECT_EQ(context.club.player.Name, kEmptyMemberLine.substr(0, 20));

    // A new player's name is trimmed, and he starts with rating 0 and the empty password's code.
    EXPECT_TRUE(StartClubSession(context, kNewPlayerSlot, " Новичок ", ""));
    EXPECT_EQ(context.club.player.Name, "Новичок");
    EXPECT_EQ(context.club.player.PasswordCode, "349349349349349");
    EXPECT_DOUBLE_EQ(context.club.player.RatingAtStart, 0.0);
}

TEST(ClubNames, OnlyNamesTheClubKeepsUnchangedCanBeStored) {
    struct Case {
        const char* name;
        bool storable;
    };
    const Case cases[] = {
        {"Ann", true},
        {"Иван Петров", true},
        {"ЁЖИКИ-ЁЖИКИ-ЁЖИКИ-ЁЖ", true},  // 20 letters of two UTF-8 bytes each
        {"Twenty letters name.", true},
        {"  Ann is padded  ", true},   // the spaces around do not count
        {"What? €5 «deal» №1", true},  // a real "?" and signs of the code page
        {"Twenty-one letters n.", false},
        {"王小明", false},
        {"Müller", false},  // no accented Latin letters in the code page
        {"Ann 😀", false},
        {"Ann\nBob", false},  // would split the file's line
        {"Ann\xC3", false},   // malformed UTF-8
        {"\xC0\xAF", false},  // overlong form
    };
    // Storable means at most 20 characters once trimmed, each in the club's one-byte code page,
    // with no line break and only well-formed UTF-8.
    for (const Case& c : cases) EXPECT_EQ(CanStoreName(c.name), c.storable) << c.name;
    EXPECT_EQ(BuildMemberLine("王小明", 1.0, 1, 1, ""), std::nullopt);
    EXPECT_EQ(BuildTopTenLine("Müller", 10), std::nullopt);
    // Points too wide for six columns clamp to 999999, and the name is stored as code-page bytes
    // padded to 20.
    EXPECT_EQ(BuildTopTenLine("Ёж", 1234567).value(), PadRight("\xA8\xE6", 20) + "999999");
}

TEST_F(ClubTest, ListingDecodesNamesAndReadsDamageAsHashes) {
    auto lines = ClubLines({Member("Пётр", 1.5, 73, -5), Member("Ann", 2)});
    lines[kFirstTopTenLine - 1] = BuildTopTenLine("Вера", 400).value();
    // A member line cut to 25 columns still shows its name, but its later fields read as hashes
    // and its button is off.
    lines[1].resize(25);  // a damaged member line
    SealClubLines(lines);
    Put(clb, lines);
    const ClubListing listing = ReadClubListing(context);
    EXPECT_EQ(listing.members[0].name, "Пётр");
    EXPECT_EQ(listing.members[0].rating, "  1,500000");
    EXPECT_EQ(listing.members[0].deals, "     73");
    EXPECT_EQ(listing.members[0].points, "    -5");
    EXPECT_TRUE(listing.members[0].buttonActive);
    EXPECT_EQ(listing.members[1].name, "Ann");
    EXPECT_EQ(listing.members[1].deals, "#######");
    EXPECT_FALSE(listing.members[1].buttonActive);
    // An empty place lists as hashes with its button off.
    EXPECT_EQ(listing.members[2].name, std::string(20, '#'));
    EXPECT_FALSE(listing.members[2].buttonActive);
    EXPECT_EQ(listing.topTen[0].name, "Вера");
    EXPECT_EQ(listing.topTen[0].points, "   400");
    // A top-ten line never taken shows its Top n label.
    EXPECT_EQ(listing.topTen[1].name, "Top 2");

    files.files.erase(clb);
    // Without the file every field reads as hashes.
    const ClubListing missing = ReadClubListing(context);
    EXPECT_EQ(missing.members[4].name, std::string(20, '#'));
    EXPECT_EQ(missing.topTen[9].points, "######");
}

TEST_F(ClubTest, ANameTheClubCannotKeepIsNeverTakenNorWritten) {
    Put(clb, ClubLines({Member("Anna", 1.5)}));
    const std::string before = files.files[clb];
    ASSERT_TRUE(StartClubSession(context, kNewPlayerSlot, "Guest", ""));
    EXPECT_FALSE(StartClubSession(context, kNewPlayerSlot, "王小明", ""));
    EXPECT_EQ(context.club.player.Name, "Guest") << "the player stays as he was";

    ASSERT_TRUE(StartClubSession(context, 1, "", ""));
    EXPECT_FALSE(RenameCurrentPlayer(context, "王小明", "x"));
    EXPECT_EQ(context.club.player.Name, "Anna");
    context.club.player.Name = "王小明";  // even if one slipped past the checks
    // RenameMember checks the name itself and writes nothing.
    EXPECT_FALSE(RenameMember(context, clb, 1));
    EXPECT_EQ(files.files[clb], before);

    // The name is trimmed and the new password taken; RenameMember then rewrites the line, keeping
    // rating, deals and points.
    ASSERT_TRUE(RenameCurrentPlayer(context, " Анна ", "new"));
    ASSERT_TRUE(RenameMember(context, clb, 1));
    const auto lines = Lines(clb);
    EXPECT_EQ(lines[0], BuildMemberLine("Анна", 1.5, 10, 0, EncodePassword("new")).value());
    EXPECT_TRUE(ClubFileFaults(lines).empty());
}

TEST_F(ClubTest, AbandonedSessionTakesAMemberOutOfTheClubInUse) {
    Put(clb, ClubLines({Member("A", 5), Member("B", 4)}));
    Put(net, ClubLines({Member("N1", 5), Member("N2", 4)}));
    context.settings.NetworkGame = true;
    StartClubSession(context, 1, "", "");
    // In a network game the abandoned member leaves the network file only; the local club keeps A
    // first.
    AbandonSession(context);
    EXPECT_EQ(Name(Lines(net)[0]), "N2");
    EXPECT_EQ(Name(Lines(clb)[0]), "A");

    StartClubSession(context, kNewPlayerSlot, "Guest", "");
    const int writes = files.writeAttempts;
    AbandonSession(context);
    // Abandoning a new player's session writes nothing.
    EXPECT_EQ(files.writeAttempts, writes);
}

}  // namespace
}  // namespace kavra
