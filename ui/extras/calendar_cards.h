// The pictures of the calendar cards that flank the main menu, drawn from the calendar library.
#pragma once

#include <QDate>
#include <QImage>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "ui/layout/menu_layout.h"

namespace kavra {

inline constexpr char kCalendarLibrary[] = "ZuZCalendar01.dll";
inline constexpr int kCalendarDaySize = 12;   // points
inline constexpr int kCalendarMonthSize = 8;  // points
inline constexpr char kCalendarFont[] = "Comic Sans MS";

struct CalendarCardImages {
    std::vector<QImage> cards;  // card 1 the date, card 2 the year, then the holidays
    QStringList hints;          // one per card
};

// BuildCalendar: the cards of `today` in a language, `scale` times their own size. Nothing when the
// calendar library is in neither `appFolder` nor its parent; the library is open only while the
// cards are drawn.
std::optional<CalendarCardImages> BuildCalendar(const QString& appFolder, const QDate& today, int language,
                                                const QString& fontName = QString::fromLatin1(kCalendarFont),
                                                int daySize = kCalendarDaySize, int monthSize = kCalendarMonthSize,
                                                double scale = 1.0);

}  // namespace kavra
