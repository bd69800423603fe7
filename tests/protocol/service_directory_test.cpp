/*
 * Tests the service directory from both sides: single entries looked up by name, the whole
 * directory written and read back, and a server answer merged into Settings. The fixture starts
 * every merge from DefaultSettings, so each test sees only the answer it passes. An answer may be
 * missing (std::nullopt, a failed request) or empty; both leave the default addresses and open
 * services. Addresses come enciphered in the answer: the Settings field keeps the enciphered text
 * and the matching Url field holds the deciphered one. Pause entries close a service instead of
 * moving it.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "protocol/service_directory.h"
#include "records/cipher.h"
#include "records/settings.h"

namespace kavra {
namespace {

class ServiceDirectoryTest : public ::testing::Test {
protected:
    // Starts from the defaults each time and merges the answer into them; a std::nullopt answer
    // stands for a failed request.
    Settings Merged(const std::optional<std::string>& answer) {
        Settings s = DefaultSettings(words);
        MergeServiceDirectory(s, answer);
        return s;
    }
    Words words;
};

TEST(ServiceDirectoryEntry, ValueRunsFromAfterTheSeparatorToTheNextHash) {
    EXPECT_EQ(DirectoryEntry("a#WTGamesPatt=abc#StatPath:xyz", "WTGamesPatt"), "abc");
    EXPECT_EQ(DirectoryEntry("a#StatPath:xyz", "StatPath"), "xyz");
    EXPECT_EQ(DirectoryEntry("StatPath", "StatPath"), "");
    EXPECT_EQ(DirectoryEntry("StatPath=#", "StatPath"), "");
    EXPECT_EQ(DirectoryEntry("nothing here", "AccPath"), std::nullopt);
}

// What kavra-server has always answered, byte for byte: the flag first, the entries in their order.
TEST(ServiceDirectoryText, WrittenAsTheServerAlwaysWroteItAndReadBack) {
    ServiceDirectory directory;
    directory.worldTopTenPaused = true;
    directory.worldTopTen = "w";
    directory.statistics = "s";
    directory.account = "";
    directory.tournament = "t";
    directory.pointsPage = "p";
    const std::string text = WriteServiceDirectory(directory);
    // The pause flag comes first with no value, then each entry as name=value# on its own line,
    // with an empty account still written as "AccPath=#".
    EXPECT_EQ(text, "WTGamesPause#\nWTGamesPatt=w#\nStatPath=s#\nAccPath=#\nTourPath=t#\nPointsPath=p#\n");
    EXPECT_EQ(ReadServiceDirectory(text), directory);
    // An empty text reads as a default directory.
    EXPECT_EQ(ReadServiceDirectory(""), ServiceDirectory{});
}

TEST_F(ServiceDirectoryTest, AFailedRequestKeepsAddressesAndOpensBoth) {
    Settings s = Merged(std::nullopt);
    EXPECT_TRUE(s.WorldTopTenOpen);
    EXPECT_TRUE(s.OnlineTournamentOpen);
    EXPECT_EQ(s.WorldTopTenAddress, DefaultWorldTopTenAddress());
    EXPECT_EQ(s.StatisticsAddress, DefaultStatisticsAddress());
    EXPECT_EQ(s.AccountAddress, DefaultAccountAddress());
    EXPECT_EQ(s.PictureStoreUrl, "http://127.0.0.1:8095/pic/");
    EXPECT_EQ(s.OnlineTournamentUrl, "http://127.0.0.1:8095/tour");
    EXPECT_EQ(s.AddressEchoUrl, "http://127.0.0.1:8095/get_ip.php");
    // Loading the settings gives the same values before any answer has come.
    EXPECT_EQ(s, DefaultSettings(words));
}

TEST_F(ServiceDirectoryTest, OwnEntriesMoveTheOtherServices) {
    // Each address is enciphered; the tournament address needs its own key, kTournamentKey.
    const Settings s =
        Merged("PicPath=" + EncipherText("http://p.test/pic/") + "#\nEchoPath=" + EncipherText("http://p.test/ip") +
               "#\nTourPath=" + EncipherText("http://p.test/tour", kTournamentKey) +
               "#\nFtpPath=" + EncipherText("ftp://u:p@p.test/pic/") +
               "#\nPointsPath=" + EncipherText("http://p.test/points/") + "#\n");
    EXPECT_EQ(s.PictureStoreUrl, "http://p.test/pic/");
    EXPECT_EQ(s.AddressEchoUrl, "http://p.test/ip");
    EXPECT_EQ(s.OnlineTournamentUrl, "http://p.test/tour");
    EXPECT_EQ(s.PictureUploadUrl, "ftp://u:p@p.test/pic/");
    EXPECT_EQ(s.PointsPageUrl, "http://p.test/points/");
    // A later answer (a failed one, or another community's) offers nothing an earlier one named.
    for (const std::optional<std::string>& later : {std::optional<std::string>(), std::optional<std::string>("")}) {
        Settings again = s;
        MergeServiceDirectory(again, later);
        // The points page and the upload address fall back to empty, and the tournament goes back
        // to its default.
        EXPECT_TRUE(again.PointsPageUrl.empty());
        EXPECT_TRUE(again.PictureUploadUrl.empty());
        EXPECT_EQ(again.OnlineTournamentUrl, "http://127.0.0.1:8095/tour");
    }
}

TEST_F(ServiceDirectoryTest, EntriesReplaceAddressesAndCloseServices) {
    const std::string top = EncipherText("http://top.test/");
    const std::string stat = EncipherText("http://stat.test/");
    const std::string account = EncipherText("http://acc.test/");
    struct Case {
        std::string text;
        bool topTenOpen;
        bool tournamentOpen;
        bool topTenReplaced;
    };
    const Case cases[] = {
        {"WTGamesPatt=" + top + "#", true, true, true}, {"WTGamesPause#WTGamesPatt=" + top + "#", false, true, false},
        {"CTGamesPause#", true, false, false},          {"WTGamesPatt=old#", true, true, false},
        {"WTGamesPatt=#", true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Each case gets the same statistics and account entries after it, with a stray "x#"
        // between them, which must not stop later entries from being read.
        const Settings s = Merged(c.text + "StatPath=" + stat + "#x#AccPath=" + account + "#");
        EXPECT_EQ(s.WorldTopTenOpen, c.topTenOpen);
        EXPECT_EQ(s.OnlineTournamentOpen, c.tournamentOpen);
        // The address field keeps the enciphered text, while the Url field on the next line holds
        // the deciphered address.
        EXPECT_EQ(s.WorldTopTenAddress, c.topTenReplaced ? top : DefaultWorldTopTenAddress());
        EXPECT_EQ(s.WorldTopTenUrl, c.topTenReplaced ? "http://top.test/" : "http://127.0.0.1:8095/world");
        EXPECT_EQ(s.StatisticsUrl, "http://stat.test/");
        EXPECT_EQ(s.AccountAddress, account);
    }
}

}  // namespace
}  // namespace kavra
