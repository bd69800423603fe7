// ShowCalendar: the two calendar cards beside the main menu and their ten-second rotation.
#pragma once

#include <QDateTime>
#include <QObject>
#include <QTimer>
#include <QWidget>
#include <functional>

#include "ui/extras/calendar_cards.h"
#include "ui/layout/menu_layout.h"

namespace kavra {

// One card element: a 60 x 100 picture with its hint, as large as the menu's pictures.
class CalendarCardElement : public QWidget {
    Q_OBJECT

public:
    explicit CalendarCardElement(QWidget* parent);
    void SetCard(const QImage& picture, const QString& hint);
    const QImage& Card() const { return card_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage card_;
};

class CalendarPanel : public QObject {
    Q_OBJECT

public:
    static constexpr int kTickMilliseconds = 10000;

    // The cards are children of `menu`; `now` is the clock, so tests can fix the date and time.
    CalendarPanel(QWidget* menu, QString appFolder, std::function<QDateTime()> now);

    // ShowCalendar: places both cards, builds them and starts the timer; without the calendar
    // library both cards stay hidden and the timer stops. Returns whether the cards are shown.
    bool Show(const LayoutValues& layout, int language);
    // A language change rebuilds shown cards in the new language.
    void SetLanguage(int language);
    // During a game both cards are hidden and the timer stops.
    void Hide();
    // One timer tick: the right card moves on; in the first half minute after midnight the cards
    // are rebuilt for the new day.
    void Tick();

    bool Shown() const { return shown_; }
    int RightCard() const { return rightCard_; }
    int CardCount() const { return static_cast<int>(images_.cards.size()); }
    const CalendarCardImages& Images() const { return images_; }
    CalendarCardElement* LeftElement() const { return left_; }
    CalendarCardElement* RightElement() const { return right_; }
    QTimer& Timer() { return timer_; }

signals:
    // Each calendar tick; the news and chat polling follow it.
    void Ticked();

private:
    bool Rebuild();
    void ShowRightCard();

    QString appFolder_;
    std::function<QDateTime()> now_;
    CalendarCardElement* left_;
    CalendarCardElement* right_;
    QTimer timer_;
    CalendarCardImages images_;
    int language_ = 0;
    double scale_ = 1.0;  // of the cards on the menu
    int rightCard_ = 2;
    bool shown_ = false;
};

}  // namespace kavra
