// Chip stacks on the table centre, their flights to the pot and to the winners, and the board
// cards growing into place.
#include <QPainter>

#include "records/settings.h"
#include "ui/render/pictures.h"
#include "ui/table/table_view.h"

namespace kavra {
namespace {

// The chip labels' 11 points at the smallest window; stacks and labels grow with the window.
constexpr int kChipPixelSize = 15;
// The size of one chip picture at the smallest window, before Sc scaling. The drawn fallback
// ellipse fits this size.
constexpr int kChipWidth = 42;
constexpr int kChipHeight = 19;
constexpr int kChipLabelHeight = 20;

}  // namespace

// A seat's bet spot, relative to the top left of the table centre and scaled to the window. The
// seat is not range checked here; callers check it.
QPoint TableView::BetSpot(int seat) const {
    return {Sc(kBetSpotX[static_cast<std::size_t>(seat)]), Sc(kBetSpotY[static_cast<std::size_t>(seat)])};
}

void TableView::DrawStack(QPainter& painter, int x, int base, std::int32_t amount) const {
    // Chip value to resource name. A value missing from this table leaves the name empty, which
    // leads to the drawn fallback chip.
    static const std::pair<int, const char*> kChipNames[] = {{100, "Chip100"}, {50, "Chip050"}, {25, "Chip025"},
                                                             {10, "Chip010"},  {5, "Chip005"},  {1, "Chip001"}};
    // k counts the chips from 1 and gives each its own offset ChipTop(0, k) from the base.
    int k = 0;
    for (int chip : SplitChips(amount)) {
        ++k;
        QString name;
        for (const auto& [value, resource] : kChipNames) {
            if (value == chip) name = QString::fromLatin1(resource);
        }
        QImage picture = Picture(name);
        // With no resource picture the chip is drawn as an ellipse coloured by value: 100 and up
        // black, 25 to 99 green, 5 to 24 red, below 5 light grey. A 50 chip is therefore green.
        if (picture.isNull()) {
            picture = QImage(kChipWidth, kChipHeight, QImage::Format_ARGB32_Premultiplied);
            picture.fill(Qt::transparent);
            QPainter p(&picture);
            p.setRenderHint(QPainter::Antialiasing);
            p.setBrush(chip >= 100  ? QColor(20, 20, 20)
                       : chip >= 25 ? QColor(20, 120, 40)
                       : chip >= 5  ? QColor(200, 30, 30)
                                    : QColor(235, 235, 235));
            p.setPen(QPen(QColor(60, 60, 60), 1));
            p.drawEllipse(QRectF(1, 1, 40, 17));
        }
        const QSize size(Sc(kChipWidth), Sc(kChipHeight));
        // Each chip picture is scaled on every call. A picture that already has the scaled size is
        // used as it is.
        if (picture.size() != size) picture = picture.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        painter.drawImage(x, base + Sc(ChipTop(0, k)), picture);
    }
}

// Draws the stack into a transparent picture of the flight box's size, with its base at the
// picture's full height, so a flying stack looks the way it lies on the table.
QImage TableView::BuildFlightPicture(std::int32_t amount) const {
    QImage picture(Sc(kFlightPictureWidth), Sc(kFlightPictureHeight), QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);  // the white of the transparent colour
    QPainter painter(&picture);
    DrawStack(painter, 0, Sc(kFlightPictureHeight), amount);
    return picture;
}

// n selects the area to clear: 0 is the whole centre, 100 is the pot's box, and 1..kSeats is that
// seat's bet box. Any other n does nothing.
void TableView::ClearChipArea(int n) {
    if (canvas_.isNull()) return;
    const QRect centre = Rect(geometry_.centre);
    QRect area;
    if (n == 0) {
        area = centre;
        // With the whole centre cleared, the remembered top of the pot stack no longer exists on
        // the canvas.
        potStackTop_.reset();
    } else if (n == 100) {
        area = QRect(centre.left() + Sc(0), centre.top() + Sc(220) - Sc(kFlightPictureHeight), Sc(kFlightPictureWidth),
                     Sc(kFlightPictureHeight));
        // A pot stack taller than the flight box reaches above it. The remembered top raises the
        // cleared area, so no chips are left behind.
        if (potStackTop_ && *potStackTop_ < area.top()) area.setTop(*potStackTop_);
        potStackTop_.reset();
    } else if (n >= 1 && n <= kSeats) {
        const QPoint spot = centre.topLeft() + BetSpot(n);
        // Seats 1 and 3 get a tall narrow box (42 x 70 before scaling), the others a wide low one
        // (84 x 50). This matches DrawChips, where seats 1 and 3 lift the stack by the label
        // height and the other seats put the label beside it.
        const QSize size = n == 1 || n == 3 ? QSize(Sc(42), Sc(70)) : QSize(Sc(84), Sc(50));
        area = QRect(spot.x(), spot.y() - size.height(), size.width(), size.height());
    } else {
        return;
    }
    QPainter painter(&canvas_);
    FillBackground(painter, area);
    RefreshArea(area);
}

void TableView::DrawChips(int n) {
    // n is 0 for the pot, 1..kSeats for a seat's bet. Any other value draws nothing.
    if (canvas_.isNull() || n < 0 || n > kSeats) return;
    const TableState& t = shown_->table;
    const QRect centre = Rect(geometry_.centre);
    if (n == 0) {
        // Clearing with 100 rather than 0 removes only the pot's box, so the seats' bets in the
        // centre stay.
        ClearChipArea(100);
        if (t.Pot != 0) {
            QPainter painter(&canvas_);
            const int base = centre.top() + Sc(220) - Sc(kChipLabelHeight);
            DrawStack(painter, centre.left() + Sc(0), base, t.Pot);
            // The stack's top is remembered so the next ClearChipArea(100) reaches it, however
            // many chips this pot was split into.
            potStackTop_ = base + Sc(ChipTop(0, static_cast<int>(SplitChips(t.Pot).size())));
            painter.setFont(SmallFont(Sc(kChipPixelSize), true));
            painter.setPen(Qt::white);
            // The label sits at the base, one chip wide, centred: a pot of 175 reads "175 $".
            painter.drawText(QRect(centre.left() + Sc(0), base, Sc(kChipWidth), Sc(kChipLabelHeight)),
                             Qt::AlignHCenter | Qt::AlignTop, QString::number(t.Pot) + QStringLiteral(" $"));
        }
    } else {
        ClearChipArea(n);
        const std::int32_t bet = t.RoundBet[n];
        if (bet != 0) {
            const QPoint spot = centre.topLeft() + BetSpot(n);
            const bool side = n == 1 || n == 3;
            QPainter painter(&canvas_);
            const int label = Sc(kChipLabelHeight);
            DrawStack(painter, spot.x(), side ? spot.y() - label : spot.y(), bet);
            painter.setFont(SmallFont(Sc(kChipPixelSize), true));
            painter.setPen(Qt::yellow);
            painter.drawText(QRect(spot.x() + (side ? 0 : Sc(kChipWidth)), spot.y() - label, Sc(kChipWidth), label),
                             Qt::AlignHCenter | Qt::AlignTop, QString::number(bet) + QStringLiteral(" $"));
            // The flight picture is kept per seat. A kFlyToPot frame rebuilds it from its own
            // amount before flying.
            flightPicture_[static_cast<std::size_t>(n)] = BuildFlightPicture(bet);
        }
    }
    // The whole centre is refreshed and the info panel redrawn after every chip change.
    RefreshArea(centre);
    DrawInfoPanel();
}

void TableView::FlySprite(int x0, int y0, int x1, int y1, const QImage& picture) {
    // With animations off, an empty picture or no canvas, this returns without setting waiting_.
    // PlayFrames then goes straight on to the next frame.
    if (!animations_ || picture.isNull() || canvas_.isNull()) return;
    // Resetting motion_ clears the step index and any grow frames left from an earlier motion.
    motion_ = {};
    // The whole canvas is copied before the sprite is drawn. FlightStep restores each old position
    // from this copy, so the sprite leaves no trail.
    motion_.under = canvas_.copy();
    motion_.picture = picture;
    motion_.path = FlightSteps(x0, y0, x1, y1);
    motion_.position = QPoint(x0, y0);
    {
        QPainter scene(&canvas_);
        scene.drawImage(motion_.position, picture);
    }
    update(QRect(motion_.position - QPoint(2, 2), picture.size() + QSize(6, 6)));
    onTimer_ = &TableView::FlightStep;
    // waiting_ stops PlayFrames until Continue clears it.
    waiting_ = true;
    // With an interval of 0, the first step runs as soon as the event loop is free.
    frameTimer_.start(0);
}

// One pixel step of the sprite, then the speed's wait; the last step takes the sprite off again.
void TableView::FlightStep() {
    const QSize size = motion_.picture.size();
    const QPoint old = motion_.position;
    QPainter scene(&canvas_);
    scene.drawImage(QRect(old, size), motion_.under, QRect(old, size));
    // After the last point the sprite is only erased. The motion is then cleared and Continue
    // resumes the frames.
    if (motion_.next >= motion_.path.size()) {
        scene.end();
        update(QRect(old - QPoint(2, 2), size + QSize(4, 4)));
        motion_ = {};
        Continue();
        return;
    }
    const PixelPoint& step = motion_.path[motion_.next++];
    motion_.position = QPoint(step.x, step.y);
    scene.drawImage(motion_.position, motion_.picture);
    scene.end();
    // The rectangle starts 2 pixels above and left of the old spot and reaches 4 pixels past its
    // right and bottom edges, so it also covers the new spot one pixel step away.
    update(QRect(old - QPoint(2, 2), size + QSize(6, 6)));
    // The wait after each step depends on GameSpeed, read again at every step, so a speed change
    // in the speed window applies in mid-flight.
    frameTimer_.start(pacer_.WaitAfterStepMs(settings_.GameSpeed));
}

// Renders the card once at full size and keeps a copy of the canvas under its final place.
// GrowStep then draws GrowCardFrames' rectangles one after another.
void TableView::GrowCard(int x, int y, CardText card) {
    // Like FlySprite, this returns without waiting when it cannot animate, so the queued board
    // frame draws the card at once.
    if (!animations_ || canvas_.isNull() || card == kNoCard) return;
    const CardSize& size = geometry_.card;
    motion_ = {};
    motion_.picture = QImage(size.CardW, size.CardH, QImage::Format_ARGB32_Premultiplied);
    motion_.picture.fill(Qt::transparent);
    {
        QPainter p(&motion_.picture);
        DrawCard(p, 0, 0, card);
    }
    motion_.place = QRect(x, y, size.CardW, size.CardH);
    motion_.under = canvas_.copy(motion_.place);
    motion_.grow = GrowCardFrames(x, y, size.CardW, size.CardH);
    onTimer_ = &TableView::GrowStep;
    waiting_ = true;
    frameTimer_.start(0);
}

// One size of the growing card a millisecond.
void TableView::GrowStep() {
    if (motion_.next >= motion_.grow.size()) {
        motion_ = {};
        Continue();
        return;
    }
    const GrowFrame& frame = motion_.grow[motion_.next++];
    {
        QPainter painter(&canvas_);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        // Each frame first restores the background of the final place, then draws the card
        // stretched into this frame's rectangle.
        painter.drawImage(motion_.place.topLeft(), motion_.under);
        painter.drawImage(QRect(frame.left, frame.top, frame.width, frame.height), motion_.picture);
    }
    // The repaint reaches 3 pixels above and below the card's place.
    update(motion_.place.adjusted(0, -3, 0, 3));
    frameTimer_.start(1);
}

}  // namespace kavra
