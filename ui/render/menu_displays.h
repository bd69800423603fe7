// The two 115 x 64 displays of the main menu (clock and status board) and the candle flames.
#pragma once

#include <QImage>
#include <QString>
#include <array>
#include <vector>

namespace kavra {

inline constexpr int kFlameWidth = 20;
inline constexpr int kFlameHeight = 30;
inline constexpr int kFlamePhases = 6;
inline constexpr int kFlameFrames = 6;  // pictures in the flame strip

// Frame of the six-frame strip for candle (0 left, 1 right), flame 0..2 and phase 0..5.
int FlameFrame(int candle, int flame, int phase);
// Offsets of the three flames from the candlestick's top left corner.
std::array<QPoint, 3> FlameOffsets();

struct DigitPlacement {
    QString picture;
    int x = 0;
    int y = 0;
    int width = 0;  // 0: the picture's own size
    int height = 0;
};

// Digits of the clock at hour:minute; the separator only in the second half of a second.
std::vector<DigitPlacement> ClockDigits(int hour, int minute, int millisecond);
bool ClockSeparatorShown(int millisecond);

// Digits of a board value in a digit set ("GRClock" ...); "-" uses the set's minus picture.
std::vector<DigitPlacement> BoardDigits(const QString& digitSet, const QString& value);

// Page 2: games count shortened with K, M or G; returns the digits and the letter ("" when none).
std::pair<QString, QString> ShortenedCount(long long count);

struct BoardPage {
    int page = 1;
    QString digitSet;
    QString icon;
    QString hintWord;  // English key of the hint word
};
BoardPage BoardPageFor(int page);

// Draws a 115 x 64 display on `target` (already holding the background piece).
void DrawClockOn(QImage& target, int hour, int minute, int millisecond);

// The board with a value from the services; without one it shows "00". `letters` go at (90, 10)
// in size 8, `unitLetter` (K, M, G of page 2) at (90, 25) in size 12.
void DrawBoardOn(QImage& target, const BoardPage& page, const QString& value, const QString& letters,
                 const QString& unitLetter = QString());

}  // namespace kavra
