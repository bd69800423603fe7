/*
 * Shows two calendar cards on the main menu and keeps them current. Show places both widgets from
 * the menu geometry, builds the cards and starts a timer; the left widget always holds the date
 * card, while each tick moves the right one to the next card or, at the midnight rebuild time,
 * rebuilds everything. Any failed build hides both cards and stops the timer.
 */
#include "ui/extras/calendar_panel.h"

#include <QPainter>

#include "calendar/calendar.h"

namespace kavra {

CalendarCardElement::CalendarCardElement(QWidget* parent) : QWidget(parent) {
    resize(kCalendarCardWidth, kCalendarCardHeight);
    setAttribute(Qt::WA_TranslucentBackground);
    // Hidden until Show succeeds.
    hide();
}

void CalendarCardElement::SetCard(const QImage& picture, const QString& hint) {
    card_ = picture;
    setToolTip(hint);
    update();
}

void CalendarCardElement::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Fits the stored image into the widget rectangle, smoothly scaled when their sizes differ.
    painter.drawImage(rect(), card_);
}

CalendarPanel::CalendarPanel(QWidget* menu, QString appFolder, std::function<QDateTime()> now)
    : QObject(menu),
      appFolder_(std::move(appFolder)),
      now_(std::move(now)),
      left_(new CalendarCardElement(menu)),
      right_(new CalendarCardElement(menu)) {
    timer_.setInterval(kTickMilliseconds);
    connect(&timer_, &QTimer::timeout, this, &CalendarPanel::Tick);
}

bool CalendarPanel::Show(const LayoutValues& layout, int language) {
    language_ = language;
    const MenuGeometry menu = ComputeMenuGeometry(layout, true);
    // Stored before Rebuild so the cards are drawn at the menu's picture scale.
    scale_ = menu.PictureScale;
    const auto place = [](QWidget* card, const PixelRect& r) { card->setGeometry(r.left, r.top, r.width, r.height); };
    place(left_, menu.CalendarCards[0]);
    place(right_, menu.CalendarCards[1]);
    if (!Rebuild()) {
        Hide();
        return false;
    }
    left_->show();
    right_->show();
    shown_ = true;
    timer_.start();
    return true;
}

void CalendarPanel::SetLanguage(int language) {
    language_ = language;
    if (shown_ && !Rebuild()) Hide();
}

void CalendarPanel::Hide() {
    shown_ = false;
    timer_.stop();
    left_->hide();
    right_->hide();
}

void CalendarPanel::Tick() {
    if (!shown_) return;
    const QTime time = now_().time();
    if (calendar::IsMidnightRebuildTime(time.hour(), time.minute(), time.second())) {
        if (!Rebuild()) {
            Hide();
            return;
        }
    } else {
        rightCard_ = calendar::NextRotatingCard(rightCard_, CardCount());
        ShowRightCard();
    }
    emit Ticked();
}

bool CalendarPanel::Rebuild() {
    auto images = BuildCalendar(appFolder_, now_().date(), language_, QString::fromLatin1(kCalendarFont),
                                kCalendarDaySize, kCalendarMonthSize, scale_);
    if (!images) return false;
    images_ = std::move(*images);
    left_->SetCard(images_.cards.front(), images_.hints.front());
    // After every rebuild the right widget restarts at card 2.
    rightCard_ = 2;
    ShowRightCard();
    return true;
}

void CalendarPanel::ShowRightCard() {
    // Card numbers start at 1, so card 2 is index 1; an index past the built cards leaves the
    // right widget unchanged.
    const auto index = static_cast<std::size_t>(rightCard_ - 1);
    if (index >= images_.cards.size()) return;
    right_->SetCard(images_.cards[index], images_.hints[static_cast<qsizetype>(index)]);
}

}  // namespace kavra
