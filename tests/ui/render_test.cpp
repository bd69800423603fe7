/*
 * Checks the text and picture helpers behind the club list, the menu clocks and board, the candle
 * flames, the intro screen and the window design. Every test feeds fixed values and compares
 * against literal expected strings, placements, points or colours, without building any widget.
 * Place reproduces the fixed-width, right-aligned fields that the records read from a club file
 * line, so the row formatting is tested on realistic input.
 */
#include <gtest/gtest.h>

#include <QApplication>

#include "ui/render/club_list.h"
#include "ui/render/intro_screen.h"
#include "ui/render/menu_displays.h"
#include "ui/render/window_design.h"

namespace kavra {
namespace {

// A member place as the records read it from a line of the club file.
MemberPlace Place(const std::string& name, const std::string& rating, const std::string& deals,
                  const std::string& points) {
    // Right-aligns by inserting leading blanks up to width; text already as long as width or
    // longer is returned unchanged.
    auto pad = [](std::string text, std::size_t width) {
        if (text.size() < width) text.insert(text.begin(), width - text.size(), ' ');
        return text;
    };
    // Rating, deals and points take widths of 10, 7 and 6 characters, as in a club file line.
    return {name, pad(rating, 10), pad(deals, 7), pad(points, 6), true};
}

// In mode 2 the rating is rounded to two decimals and keeps its comma: 1,500000 gives 1,50,
// 0,049000 gives 0,05 and -12,250000 gives -12,25. The name is padded to 20 characters.
TEST(ClubList, RowTextsInBothModes) {
    const MemberPlace empty = MemberPlaceOfLine(kEmptyMemberLine);
    struct Case {
        MemberPlace place;
        int mode;
        QString expected;
    };
    const Case cases[] = {
        {Place("Anna", "1,500000", "100", "20"), 1, "Anna                      0        20"},
        {Place("Anna", "1,500000", "73", "-5"), 1, "Anna                     23        -5"},
        {Place("Anna", "1,500000", "73", "-5"), 2, "Anna                       73    1,50"},
        {Place("Bo", "-12,250000", "7", "0"), 2, "Bo                          7  -12,25"},
        {Place("Bo", "0,049000", "7", "0"), 2, "Bo                          7    0,05"},
        // The name takes 20 characters on screen, not 20 bytes of UTF-8.
        {Place("Пётр", "1,500000", "73", "-5"), 1, "Пётр                     23        -5"},
        {empty, 1, "####################    ###    ######"},
        {empty, 2, "####################  #######  ######"},
        // A damaged, short line reads as filled up with "#".
        {MemberPlaceOfLine("Short"), 1, "Short###############    ###    ######"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected.toStdString());
        EXPECT_EQ(ClubRowText(c.place, c.mode), c.expected);
    }
    // A top-ten row pads the name to 20 characters and right-aligns the score after it.
    EXPECT_EQ(TopTenRowText({"Вера", "   400"}), QStringLiteral("Вера                     400"));
}

TEST(ClubList, ShorteningCutsTheNameAndMarksIt) {
    // Every character 10 pixels wide: 37 characters are 370 pixels, over the limit of 361.
    const auto width = [](const QString& text) { return static_cast<int>(text.size()) * 10; };
    const QString tail = "    ###    ######";
    // At 370 pixels the row is cut to 36 characters, 360 pixels: the 20-character name becomes 16
    // characters plus "...", and the tail stays untouched.
    EXPECT_EQ(ShortenClubRow("Alexander Maximilian" + tail, width), "Alexander Maximi..." + tail);
    EXPECT_EQ(ShortenClubRow("Александр Максимович" + tail, width), "Александр Максим..." + tail);
    // Only blanks removed: no dots.
    EXPECT_EQ(ShortenClubRow("Anna                " + tail, width), "Anna               " + tail);
    // Narrow enough: unchanged.
    EXPECT_EQ(ShortenClubRow("Anna                " + tail, [](const QString&) { return 100; }),
              "Anna                " + tail);
    // Never below column 5 of the name.
    const QString cut = ShortenClubRow("Alexander Maximilian" + tail, [](const QString&) { return 999; });
    EXPECT_EQ(cut, "A..." + tail);
}

TEST(MenuDisplays, ClockDigitsAndBlinkingSeparator) {
    auto names = [](const std::vector<DigitPlacement>& digits) {
        std::vector<std::pair<std::string, int>> out;
        for (const auto& d : digits) out.emplace_back(d.picture.toStdString(), d.x);
        return out;
    };
    using V = std::vector<std::pair<std::string, int>>;
    // Hour digits sit at x 14 and 34 and minute digits at 61 and 81. At 200 ms no separator is
    // drawn.
    EXPECT_EQ(names(ClockDigits(12, 7, 200)),
              (V{{"GBClock1", 14}, {"GBClock2", 34}, {"GBClock0", 61}, {"GBClock7", 81}}));
    // Hour 9 has no leading zero. At 501 ms the separator GBClockP at x 55 is appended last, but
    // at exactly 500 ms it is not, so only three pictures remain.
    EXPECT_EQ(names(ClockDigits(9, 5, 501)),
              (V{{"GBClock9", 34}, {"GBClock0", 61}, {"GBClock5", 81}, {"GBClockP", 55}}));
    EXPECT_EQ(ClockDigits(9, 5, 500).size(), 3u);
}

TEST(MenuDisplays, BoardDigitPlacesAndShortenedCounts) {
    // Digits are placed 20 pixels apart, from x 38 onward here.
    const auto two = BoardDigits("GRClock", "42");
    ASSERT_EQ(two.size(), 2u);
    EXPECT_EQ(two[0].x, 38);
    EXPECT_EQ(two[1].x, 58);
    EXPECT_EQ(two[0].picture, QStringLiteral("GRClock4"));
    // A minus sign uses the picture suffix "M". The fifth place is at x 76 with a width of 12. A
    // seven-character count yields no digits at all.
    const auto five = BoardDigits("GAClock", "-1234");
    ASSERT_EQ(five.size(), 5u);
    EXPECT_EQ(five[0].picture, QStringLiteral("GAClockM"));
    EXPECT_EQ(five[4].x, 76);
    EXPECT_EQ(five[4].width, 12);
    EXPECT_EQ(BoardDigits("GAClock", "1234567").size(), 0u);
    // Counts are cut, not rounded, to a single leading part with a suffix: 2500000 gives "2" and
    // "M". 999 has no suffix, and 7000000000 needs a 64-bit argument.
    EXPECT_EQ(ShortenedCount(1234), (std::pair<QString, QString>("1", "K")));
    EXPECT_EQ(ShortenedCount(999), (std::pair<QString, QString>("999", "")));
    EXPECT_EQ(ShortenedCount(2500000), (std::pair<QString, QString>("2", "M")));
    EXPECT_EQ(ShortenedCount(7000000000LL), (std::pair<QString, QString>("7", "G")));
}

TEST(MenuDisplays, FlamePhases) {
    // With a first argument of 0 every case gives frame 0; with 1 the frame depends on the other
    // two.
    EXPECT_EQ(FlameFrame(0, 0, 0), 0);
    EXPECT_EQ(FlameFrame(1, 2, 0), 3);
    EXPECT_EQ(FlameFrame(1, 1, 1), 5);
    EXPECT_EQ(FlameFrame(1, 0, 5), 3);
    EXPECT_EQ(FlameFrame(0, 2, 4), 0);
    // Phase wraps after 5.
    EXPECT_EQ(FlameFrame(1, 2, 6), FlameFrame(1, 2, 0));
}

TEST(IntroScreen, TitleColoursAndLights) {
    // Colours move on every ten ticks.
    EXPECT_EQ(IntroTitleColour(0, 0), IntroTitleColour(0, 9));
    EXPECT_NE(IntroTitleColour(0, 9), IntroTitleColour(0, 10));
    EXPECT_EQ(IntroTitleColour(1, 0), IntroTitleColour(0, 10));
    EXPECT_EQ(IntroTitleColour(0, 0), IntroTitleColour(0, 100));
    // The four lights stay on the rectangle (155, 68) - (550, 362), a quarter round apart.
    for (int tick = 0; tick < 400; tick += 7) {
        for (int light = 0; light < 4; ++light) {
            const QPointF p = IntroLightPosition(light, tick);
            const bool onVertical = (std::abs(p.x() - 155) < 1e-6 || std::abs(p.x() - 550) < 1e-6) &&
                                    p.y() >= 68 - 1e-6 && p.y() <= 362 + 1e-6;
            const bool onHorizontal = (std::abs(p.y() - 68) < 1e-6 || std::abs(p.y() - 362) < 1e-6) &&
                                      p.x() >= 155 - 1e-6 && p.x() <= 550 + 1e-6;
            EXPECT_TRUE(onVertical || onHorizontal) << tick << " " << light;
        }
    }
    EXPECT_EQ(IntroLightPosition(0, 0), QPointF(155, 68));
}

TEST(WindowDesign, ShadowColourHalvesToEven) {
    // Each channel is halved with halves rounded to even: 255 gives 128, 3 gives 2, 5 gives 2 and
    // 7 gives 4.
    EXPECT_EQ(ShadowColour(QColor(255, 255, 0)), QColor(128, 128, 0));
    EXPECT_EQ(ShadowColour(QColor(3, 5, 7)), QColor(2, 2, 4));
}

TEST(CaptionRecolour, StylesTable) {
    QImage picture(1, 1, QImage::Format_ARGB32);
    picture.setPixel(0, 0, qRgb(200, 100, 50));
    struct Case {
        int style;
        QRgb expected;
    };
    const Case cases[] = {
        {1, qRgb(200, 100, 50)},  {2, qRgb(200, 101, 35)}, {3, qRgb(200, 200, 50)},
        {4, qRgb(100, 200, 50)},  {5, qRgb(50, 200, 200)}, {6, qRgb(50, 100, 200)},
        {7, qRgb(200, 100, 200)}, {8, qRgb(124, 124, 124)}  // 124.5 rounds to the even 124,
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        // Masking with 0xFFFFFF compares only red, green and blue and ignores the alpha the
        // recolouring leaves.
        EXPECT_EQ(RecolourCaption(picture, c.style).pixel(0, 0) & 0xFFFFFF, c.expected & 0xFFFFFF);
    }
}

}  // namespace
}  // namespace kavra
