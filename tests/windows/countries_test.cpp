// The compiled-in country tables and the flag and face pictures drawn from codes.
#include <gtest/gtest.h>

#include <QPainter>
#include <algorithm>
#include <vector>

#include "records/countries.h"
#include "tests/ui/job_testing.h"
#include "tests/windows/recorded_account_owner.h"
#include "ui/render/flags_faces.h"
#include "ui/render/pictures.h"
#include "ui/windows/account_window.h"
#include "ui/windows/tour_top_ten_window.h"
#include "windows_fixture.h"

namespace kavra {
namespace {

using account::CountryName;
using account::CountryNameIn;
using account::CountryOfCode;
using testing::Answering;
using testing::WaitUntil;

TEST(CountryTables, ContinentsHoldTheirCountriesWithUnknownFirst) {
    const int counts[] = {49, 52, 36, 15, 24, 55};
    for (int continent = 1; continent <= account::kContinentCount; ++continent) {
        EXPECT_EQ(account::CountryCount(continent), counts[continent - 1]) << continent;
        const auto names = account::CountryNames(continent);
        ASSERT_EQ(static_cast<int>(names.size()), counts[continent - 1]);
        EXPECT_EQ(names.front(), "Unknown");
    }
    EXPECT_EQ(account::CountryCount(0), 0);
    EXPECT_EQ(account::CountryCount(7), 0);
    EXPECT_TRUE(account::CountryNames(7).empty());
}

TEST(CountryTables, NamesShortNamesAndCodes) {
    const struct {
        int continent, number;
        const char *name, *shortName, *code;
    } cases[] = {
        {1, 48, "United Kingdom", "United_Kingdom", "1-048"},
        {1, 7, "Bosnia & Herzegovina", "Bosnia_Herz.", "1-007"},
        {2, 48, "United Arab Emirates", "UAE", "2-048"},
        {3, 31, "Saint Vincent and the Grenadines", "S.V._Grenadines", "3-031"},
        {4, 14, "Venezuela", "Venezuela", "4-014"},
        {5, 23, "Wallis and Futuna", "Wallis-Futuna", "5-023"},
        {6, 12, "Congo Republic", "", "6-012"},  // an account from here sends no country
        {6, 0, "Unknown", "Unknown", "6-000"},
        {6, 55, "Unknown", "Unknown", "6-000"},  // past the table: entry 0
        {4, -1, "Unknown", "Unknown", "4-000"},
        {7, 1, "Russia", "Russia", "1-001"},  // no such continent: the default country
    };
    for (const auto& c : cases) {
        const auto texts = CountryName(c.continent, c.number);
        EXPECT_EQ(texts.name, c.name) << c.continent << "-" << c.number;
        EXPECT_EQ(texts.shortName, c.shortName) << c.continent << "-" << c.number;
        EXPECT_EQ(texts.code, c.code) << c.continent << "-" << c.number;
    }
}

TEST(CountryTables, StoredCodesThatDoNotReadGiveTheDefaultCountry) {
    for (const char* code : {"", "1-01", "1_001", "A-001", "0-001", "7-001", "1-0010", "1-00x"})
        EXPECT_EQ(CountryOfCode(code).code, "1-001") << code;
    EXPECT_EQ(CountryOfCode("2-020").name, "Japan");
    EXPECT_EQ(CountryOfCode("3-999").code, "3-000");
}

// The services name an account's country by its short name; the flag is found through the tables.
// Names follow the interface language where the tables have one (Japanese showed English), and
// fall back to the English name where they have none; no language ever gets an empty name.
TEST(CountryTables, NamesInTheInterfaceLanguage) {
    const struct {
        int continent, number, language;
        const char* shown;
    } cases[] = {
        {2, 20, kJapanese, "日本"},      {1, 16, kGerman, "Deutschland"}, {2, 40, kKorean, "대한민국"},
        {1, 15, kRussian, "Франция"},    {2, 20, kEnglish, "Japan"},      {1, 0, kJapanese, "Unknown"},
        {1, 3, kGerman, "Andorra"},      {1, 16, 10, "Germany"},          {1, 999, kGerman, "Unknown"},
    };
    for (const auto& c : cases) EXPECT_EQ(CountryNameIn(c.continent, c.number, c.language), c.shown) << c.shown;
    for (int language = 0; language < kLanguageCount; ++language) {
        for (int continent = 1; continent <= account::kContinentCount; ++continent) {
            const std::vector<std::string> names = account::CountryNamesIn(continent, language);
            ASSERT_EQ(static_cast<int>(names.size()), account::CountryCount(continent));
            for (const std::string& name : names) EXPECT_FALSE(name.empty()) << language << " " << continent;
        }
    }
}

// A new account's country is the country of the interface language's flag, not Russia for
// everybody; the list and the field show it in that language, and what is sent keeps the wire's
// forms: the code "D-NNN" and the short English name.
TEST(CountryTables, ANewAccountStartsInTheCountryOfTheInterfaceLanguage) {
    testing::StartApplication();
    const struct {
        int language;
        const char* code;
        const char* shortName;
        const char* shown;
    } cases[] = {
        {kEnglish, "1-048", "United_Kingdom", "United Kingdom"}, {kRussian, "1-001", "Russia", "Российская Федерация"},
        {kGerman, "1-016", "Germany", "Deutschland"},            {kJapanese, "2-020", "Japan", "日本"},
        {kKorean, "2-040", "South_Korea", "대한민국"},
    };
    testing::RecordedAccountOwner owner;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        Words words(c.language);
        AccountData account;
        account.user.Country1 = "Russia";
        account.user.Country2 = "1-001";
        AccountWindow window(words, account, owner, false, AuxLook{});
        EXPECT_EQ(account.user.Country2, c.code);
        EXPECT_EQ(account.user.Country1, c.shortName);
        EXPECT_EQ(window.CountryField()->text(), QString::fromUtf8(c.shown));
        EXPECT_EQ(window.CountryList()->currentText(), QString::fromUtf8(c.shown));
    }
    // Logged in, the account's own country stays, shown in the interface language.
    Words japanese(kJapanese);
    AccountData member;
    member.AccountState = kLoggedIn;
    member.user.Country1 = "Germany";
    member.user.Country2 = "1-016";
    AccountWindow window(japanese, member, owner, false, AuxLook{});
    EXPECT_EQ(member.user.Country2, "1-016");
    EXPECT_EQ(window.CountryField()->text(), QStringLiteral("ドイツ"));
}

TEST(CountryTables, CountriesAreFoundByTheirShortOrEnglishName) {
    const struct {
        const char* name;
        const char* code;  // empty: no country
    } cases[] = {
        {"Czech_Republic", "1-010"},
        {"Czech Republic", "1-010"},
        {"UAE", "2-048"},
        {"Japan", "2-020"},
        {"Bosnia_Herz.", "1-007"},
        {"Unknown", ""},
        {"", ""},
        {"Atlantis", ""},
        {"czech_republic", ""},  // the services keep the tables' spelling
    };
    for (const auto& c : cases) {
        const auto found = account::CountryOfName(c.name);
        EXPECT_EQ(found ? found->code : std::string(), c.code) << c.name;
    }
}

class CountryPictures : public ::testing::Test {
protected:
    static void SetUpTestSuite() { testing::StartApplication(); }
};

TEST_F(CountryPictures, FlagsAreCutFromTheirContinentsList) {
    const QImage uk = FlagPicture("1-048");
    ASSERT_FALSE(uk.isNull()) << "the European flag list is missing";
    EXPECT_EQ(uk.size(), QSize(kFlagWidth, kFlagHeight));
    EXPECT_NE(uk, FlagPicture("1-001"));
    EXPECT_FALSE(FlagPicture("6-054").isNull()) << "the last African flag";
    // Codes that name no picture draw nothing.
    for (const char* code : {"7-001", "0-001", "1-049", "6-055", "1-", "#", "1-0a1", "11-001"})
        EXPECT_TRUE(FlagPicture(code).isNull()) << code;
}

TEST_F(CountryPictures, DrawFlagDrawsNothingForAContinentSeven) {
    QImage canvas(40, 20, QImage::Format_ARGB32);
    canvas.fill(Qt::white);
    const QImage blank = canvas;
    {
        QPainter painter(&canvas);
        DrawFlag("7-001", painter, QPoint(2, 2));
    }
    EXPECT_EQ(canvas, blank);
    {
        QPainter painter(&canvas);
        DrawFlag("1-015", painter, QPoint(2, 2));
    }
    EXPECT_NE(canvas, blank);
}

TEST_F(CountryPictures, FacesByTheSexLetter) {
    const auto drawn = [](char sex) {
        QImage canvas(kFaceSize, kFaceSize, QImage::Format_ARGB32);
        canvas.fill(Qt::white);
        QPainter painter(&canvas);
        DrawFace(sex, painter, QPoint(0, 0));
        return canvas;
    };
    const QImage man = drawn('M');
    const QImage woman = drawn('W');
    ASSERT_FALSE(Picture("FaceMan16").isNull());
    EXPECT_NE(man, woman);
    EXPECT_EQ(drawn('#'), woman) << "every letter but M is a woman's face";
    EXPECT_EQ(drawn('m'), woman);
}

// Every country of the lists has a flag of its own: no empty cell, and no two countries of a
// continent with the same picture.
TEST_F(CountryPictures, EveryCountryOfTheListsHasAFlag) {
    for (int continent = 1; continent <= account::kContinentCount; ++continent) {
        std::vector<QImage> seen;
        for (int number = 1; number < account::CountryCount(continent); ++number) {
            const auto country = CountryName(continent, number);
            SCOPED_TRACE(country.name);
            const QImage flag = FlagPicture(country.code);
            ASSERT_FALSE(flag.isNull());
            int opaque = 0;
            for (int y = 0; y < flag.height(); ++y)
                for (int x = 0; x < flag.width(); ++x) opaque += qAlpha(flag.pixel(x, y)) > 128 ? 1 : 0;
            EXPECT_GT(opaque, flag.width() * flag.height() / 2);
            EXPECT_EQ(std::count(seen.begin(), seen.end(), flag), 0);
            seen.push_back(flag);
        }
    }
}

// The tournament top ten draws each row's flag (found by the country's name) and face on the
// scroll, under the sub-title.
TEST_F(CountryPictures, TournamentTopTenRowsShowFlagAndFace) {
    Words words;
    TourTopTenService service;
    service.readTop = [](char) {
        return Answering([] {
            std::vector<TourTopRow> rows(10);
            rows[0] = {1, "Olga", "Czech_Republic", "Praha", "W", 940};
            rows[1] = {2, "Kenji", "Japan", "Sapporo", "M", 300};
            return std::optional<std::vector<TourTopRow>>(rows);
        });
    };
    int criterion = 0;
    TourTopTenWindow top(words, criterion, service, AuxLook{});
    ASSERT_TRUE(WaitUntil([&] { return !top.Reading(); }, 5000));
    const QImage list = top.ListArea()->grab().toImage();
    ASSERT_EQ(list.size(), QSize(632, 502));
    // The scroll picture lies under the rows.
    EXPECT_EQ(Picture(QStringLiteral("GSvitok")).size(), QSize(632, 502));
    // Every opaque pixel of the picture is on the list where the row puts it.
    const auto drawnAt = [&list](const QImage& picture, QPoint at) {
        int opaque = 0, matching = 0;
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < picture.width(); ++x) {
                const QRgb pixel = picture.pixel(x, y);
                if (qAlpha(pixel) < 255) continue;
                ++opaque;
                matching += (list.pixel(at.x() + x, at.y() + y) & 0xFFFFFF) == (pixel & 0xFFFFFF) ? 1 : 0;
            }
        }
        return opaque > 0 && matching == opaque;
    };
    const struct {
        int row;
        const char* code;
        const char* face;
    } rows[] = {{1, "1-010", "FaceWoman16"}, {2, "2-020", "FaceMan16"}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.row);
        const int base = 50 + 20 * r.row;
        EXPECT_TRUE(drawnAt(FlagPicture(r.code), QPoint(100, base - kFlagHeight)));
        EXPECT_TRUE(drawnAt(Picture(QString::fromLatin1(r.face)), QPoint(130, base - kFaceSize + 2)));
    }
}

}  // namespace
}  // namespace kavra
