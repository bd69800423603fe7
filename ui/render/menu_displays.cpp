/*
 * Turns clock times, board values and flame phases into picture placements and paints them on a
 * display image. ClockDigits and BoardDigits only decide which named picture goes where, and
 * DrawDigits fetches each one through Picture, so the clock and the board share one drawing path.
 * DrawClockOn and DrawBoardOn lay the GClockBG face over the target first, then the digits; the
 * board also adds its page icon and letters.
 */
#include "ui/render/menu_displays.h"

#include <QPainter>

#include "ui/render/pictures.h"

namespace kavra {

namespace {

// Indexed [phase][candle][flame]; each entry is a frame of the six-frame flame strip.
constexpr int kFrames[kFlamePhases][2][3] = {
    {{0, 1, 2}, {2, 0, 3}}, {{1, 2, 3}, {1, 5, 0}}, {{2, 3, 4}, {0, 1, 4}},
    {{3, 4, 5}, {5, 4, 1}}, {{4, 5, 0}, {4, 2, 5}}, {{5, 0, 1}, {3, 3, 2}},
};

constexpr int kDigitTop = 15;

// A placement whose picture is missing is skipped. A positive width stretches the picture into
// width x height; otherwise it keeps its own size.
void DrawDigits(QPainter& painter, const std::vector<DigitPlacement>& digits) {
    for (const auto& d : digits) {
        const QImage picture = Picture(d.picture);
        if (picture.isNull()) continue;
        if (d.width > 0) {
            painter.drawImage(QRect(d.x, d.y, d.width, d.height), picture);
        } else {
            painter.drawImage(d.x, d.y, picture);
        }
    }
}

}  // namespace

int FlameFrame(int candle, int flame, int phase) {
    // A negative phase is folded into 0..5 first. Phase -1 gives (-1 % 6 + 6) % 6 = 5, so
    // FlameFrame(1, 1, -1) reads kFrames[5][1][1], which is frame 3. Any nonzero candle counts as
    // the right one.
    return kFrames[((phase % kFlamePhases) + kFlamePhases) % kFlamePhases][candle ? 1 : 0][flame];
}

std::array<QPoint, 3> FlameOffsets() { return {QPoint(16, 15), QPoint(41, 1), QPoint(66, 15)}; }

bool ClockSeparatorShown(int millisecond) { return millisecond > 500; }

std::vector<DigitPlacement> ClockDigits(int hour, int minute, int millisecond) {
    std::vector<DigitPlacement> digits;
    const auto digit = [](int d, int x) {
        return DigitPlacement{QStringLiteral("GBClock%1").arg(d), x, kDigitTop, 0, 0};
    };
    // The hour's tens digit is left out below 10. At 9:05 and millisecond 700 this gives GBClock9
    // at x 34, GBClock0 at 61, GBClock5 at 81 and the separator at (55, 24). At millisecond 500
    // the separator stays hidden.
    if (hour / 10 != 0) digits.push_back(digit(hour / 10, 14));
    digits.push_back(digit(hour % 10, 34));
    digits.push_back(digit(minute / 10, 61));
    digits.push_back(digit(minute % 10, 81));
    if (ClockSeparatorShown(millisecond)) digits.push_back({QStringLiteral("GBClockP"), 55, 24, 0, 0});
    return digits;
}

std::vector<DigitPlacement> BoardDigits(const QString& digitSet, const QString& value) {
    struct Row {
        std::vector<int> xs;
        int width;
        int height;
    };
    static const Row rows[] = {
        {{50}, 0, 0},
        {{38, 58}, 0, 0},
        {{29, 49, 69}, 0, 0},
        {{27, 42, 57, 72}, 15, 40},
        {{28, 40, 52, 64, 76}, 12, 40},
        {{15, 24, 33, 42, 51, 60}, 9, 40},
    };
    std::vector<DigitPlacement> digits;
    const int count = static_cast<int>(value.size());
    // An empty value, or one of more than six characters, draws nothing. Up to three digits keep
    // the pictures' size; four to six are squeezed, so "1234" gets 15 x 40 pictures at x 27, 42,
    // 57 and 72.
    if (count < 1 || count > 6) return digits;
    const Row& row = rows[count - 1];
    for (int i = 0; i < count; ++i) {
        const QChar c = value[i];
        const QString picture = c == '-' ? digitSet + "M" : digitSet + c;
        digits.push_back({picture, row.xs[i], kDigitTop, row.width, row.height});
    }
    return digits;
}

std::pair<QString, QString> ShortenedCount(long long count) {
    // Integer division truncates: 1500 gives ("1", "K"), 2500000 gives ("2", "M"), and 999 stays
    // ("999", ""). Negative counts come back unchanged.
    if (count > 999999999LL) return {QString::number(count / 1000000000LL), "G"};
    if (count > 999999LL) return {QString::number(count / 1000000LL), "M"};
    if (count > 999LL) return {QString::number(count / 1000LL), "K"};
    return {QString::number(count), QString()};
}

BoardPage BoardPageFor(int page) {
    switch (page) {
        case 1:
            return {1, "GRClock", "Windows", "Dynamic IQ for Windows (percent)"};
        case 2:
            return {2, "GAClock", "Windows", "Games played with PC"};
        case 3:
            return {3, "GGClock", "Windows", "Best Windows Player: "};
        case 4:
            return {4, "GYClock", "Android", "Best Android Player: "};
        case 5:
            return {5, "GVClock", "Account48", "The best player of games from under the account: "};
        case 6:
            return {6, "GLClock", "GZuZs128", "ZuZs"};
        // Any page outside 1..6, including 0, gets the club page 7.
        default:
            return {7, "GNClock", "Account48", "Club members: "};
    }
}

void DrawClockOn(QImage& target, int hour, int minute, int millisecond) {
    QPainter painter(&target);
    const QImage face = Picture("GClockBG");
    if (!face.isNull()) painter.drawImage(0, 0, face);
    DrawDigits(painter, ClockDigits(hour, minute, millisecond));
}

void DrawBoardOn(QImage& target, const BoardPage& page, const QString& value, const QString& letters,
                 const QString& unitLetter) {
    QPainter painter(&target);
    const QImage face = Picture("GClockBG");
    if (!face.isNull()) painter.drawImage(0, 0, face);
    const QImage icon = Picture(page.icon);
    if (!icon.isNull()) painter.drawImage(QRect(10, 10, 16, 16), icon);
    DrawDigits(painter, BoardDigits(page.digitSet, value));
    const auto letter = [&](const QString& text, int top, int size) {
        if (text.isEmpty()) return;
        QFont font(QStringLiteral("MS Sans Serif"));
        font.setBold(true);
        font.setPointSize(size);
        painter.setFont(font);
        // The top is turned into a baseline by adding the font's ascent. Page 1's letters are red
        // and all others are cyan.
        painter.setPen(page.page == 1 ? QColor(Qt::red) : QColor(Qt::cyan));
        painter.drawText(QPoint(90, top + painter.fontMetrics().ascent()), text);
    };
    letter(letters, 10, 8);
    letter(unitLetter, 25, 12);
}

}  // namespace kavra
