// The compiled-in country tables and the flag and face pictures drawn from codes.
#include <gtest/gtest.h>

#include <QPainter>

#include "records/countries.h"
#include "ui/render/flags_faces.h"
#include "ui/render/pictures.h"
#include "windows_fixture.h"

namespace kavra {
namespace {

using account::CountryName;
using account::CountryOfCode;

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

class Pictures : public ::testing::Test {
protected:
    static void SetUpTestSuite() { testing::StartApplication(); }
};

TEST_F(Pictures, FlagsAreCutFromTheirContinentsList) {
    const QImage uk = FlagPicture("1-048");
    ASSERT_FALSE(uk.isNull()) << "the European flag list is missing";
    EXPECT_EQ(uk.size(), QSize(kFlagWidth, kFlagHeight));
    EXPECT_NE(uk, FlagPicture("1-001"));
    EXPECT_FALSE(FlagPicture("6-054").isNull()) << "the last African flag";
    // Codes that name no picture draw nothing.
    for (const char* code : {"7-001", "0-001", "1-049", "6-055", "1-", "#", "1-0a1", "11-001"})
        EXPECT_TRUE(FlagPicture(code).isNull()) << code;
}

TEST_F(Pictures, DrawFlagDrawsNothingForAContinentSeven) {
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

TEST_F(Pictures, FacesByTheSexLetter) {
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

}  // namespace
}  // namespace kavra
