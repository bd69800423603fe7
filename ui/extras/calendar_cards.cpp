/*
 * Draws one day's calendar cards into images, reading every picture from the calendar resource
 * library while it is open. BuildCalendar asks the calendar code for the day's cards and paints
 * the date card with day number, month name and zodiac picture; each further card is the shared
 * background with its own picture, all drawn in card coordinates under a scale.
 */
#include "ui/extras/calendar_cards.h"

#include <QFont>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "calendar/calendar.h"
#include "ui/library/library_file.h"
#include "ui/render/placed_text.h"

namespace kavra {
namespace {

constexpr int kDayTop = 22;
constexpr int kMonthTop = 42;
constexpr int kLongMonthName = 8;  // longer names are drawn a point smaller
constexpr QPoint kZodiacAt{17, 65};
constexpr QPoint kPictureAt{3, 27};

// Library pictures are read while the library is registered, and not kept in the shared picture
// cache: the next build opens the library again and may find another file there.
QImage LibraryPicture(const std::string& name) { return QImage(QStringLiteral(":/") + QString::fromStdString(name)); }

// A card is drawn in its own 60 x 100 coordinates on a picture `scale` times as large, so that its
// letters stay sharp on the larger menus.
void ScaleCard(QPainter& painter, double scale) {
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.scale(scale, scale);
}

QImage BlankCard(const QImage& background, double scale) {
    // The image is the card size times scale, rounded to whole pixels; a width of 60 at scale 1.5
    // gives 90.
    QImage card(static_cast<int>(std::lround(kCalendarCardWidth * scale)),
                static_cast<int>(std::lround(kCalendarCardHeight * scale)), QImage::Format_ARGB32_Premultiplied);
    card.fill(Qt::transparent);
    QPainter painter(&card);
    ScaleCard(painter, scale);
    if (!background.isNull()) painter.drawImage(0, 0, background);
    return card;
}

QImage PictureCard(const QImage& background, const std::string& picture, double scale) {
    QImage card = BlankCard(background, scale);
    // A second painter after BlankCard's has ended; each new QPainter starts untransformed, so the
    // scale is set again.
    QPainter painter(&card);
    ScaleCard(painter, scale);
    painter.drawImage(kPictureAt, LibraryPicture(picture));
    return card;
}

void DrawCentred(QPainter& painter, int top, const QString& text) {
    // The text box is one line of the current font tall and spans the full card width for
    // centring.
    const int height = painter.fontMetrics().height();
    DrawPlacedText(painter, QRect(0, top, kCalendarCardWidth, height), Qt::AlignHCenter | Qt::AlignTop, text);
}

}  // namespace

std::optional<CalendarCardImages> BuildCalendar(const QString& appFolder, const QDate& today, int language,
                                                const QString& fontName, int daySize, int monthSize,
                                                double scale) {
    // A zero or negative scale would give an empty image, so it is clamped to at least 0.1.
    scale = std::max(scale, 0.1);
    // The library object lives to the end of the function, so every LibraryPicture call below
    // reads while it is open.
    const ResourceLibraryFile library(LibraryPlaces(appFolder, QString::fromLatin1(kCalendarLibrary)));
    if (!library.open()) return std::nullopt;

    const calendar::CalendarDay day = calendar::BuildCalendarDay({today.year(), today.month(), today.day()}, language);
    const QImage background = LibraryPicture(std::string(calendar::kCardBackgroundPicture));
    CalendarCardImages images;

    QImage dateCard = BlankCard(background, scale);
    {
        QPainter painter(&dateCard);
        ScaleCard(painter, scale);
        painter.setRenderHint(QPainter::TextAntialiasing);
        QFont font(fontName);
        font.setPointSize(daySize);
        painter.setFont(font);
        painter.setPen(day.sunday ? Qt::red : Qt::black);
        DrawCentred(painter, kDayTop, QString::number(today.day()));
        const QString month = QString::fromStdString(day.monthName);
        // Example: a nine-letter month name at monthSize 8 is drawn at 7 points; eight letters
        // stay at 8.
        font.setPointSize(month.size() > kLongMonthName ? monthSize - 1 : monthSize);
        painter.setFont(font);
        // The month is always black, even when the day number is red for a Sunday.
        painter.setPen(Qt::black);
        DrawCentred(painter, kMonthTop, month);
        painter.drawImage(kZodiacAt, LibraryPicture(day.dateCard.picture));
    }
    images.cards.push_back(dateCard);
    images.hints.push_back(QString::fromStdString(day.dateCard.hint));
    // Card 1 is the date card built above, so the loop adds cards 2 through CardCount.
    for (int number = 2; number <= day.CardCount(); ++number) {
        const calendar::CalendarCard& card = day.Card(number);
        images.cards.push_back(PictureCard(background, card.picture, scale));
        images.hints.push_back(QString::fromStdString(card.hint));
    }

    return images;
}

}  // namespace kavra
