// What the hand flow asks of the table besides drawing (speech, sounds, pauses, the buttons and the
// driver timer), and what the player does on it (buttons, right clicks, the pointer over his cards).
#include <QApplication>
#include <QContextMenuEvent>
#include <QHelpEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QToolTip>
#include <algorithm>
#include <cmath>

#include "records/settings.h"
#include "ui/graphics/cards_button.h"
#include "ui/media/sound_effects.h"
#include "ui/table/qt_text.h"
#include "ui/table/speed_window.h"
#include "ui/table/table_view.h"
#include "words/words.h"

namespace kavra {
namespace {

// Turns a speech colour into the letter SaySeat takes. Yellow, and any value the switch does not
// list, gives 'y'.
char LetterOf(SpeechColour colour) {
    switch (colour) {
        case SpeechColour::kBlue:
            return 'b';
        case SpeechColour::kRed:
            return 'r';
        case SpeechColour::kYellow:
            break;
    }
    return 'y';
}

// Sets only kind, seat and amount. The other fields keep their defaults, and Report adds the table
// snapshot.
TableFrame Frame(TableFrame::Kind kind, int seat = 0, std::int32_t amount = 0) {
    TableFrame frame;
    frame.kind = kind;
    frame.seat = seat;
    frame.amount = amount;
    return frame;
}

}  // namespace

// Observer: every call becomes a frame that carries the table as it stands now.

void TableView::ShowSpeech(int seat, const std::string& text, SpeechColour colour) {
    // Like every observer call below, this only queues a frame; the drawing happens when
    // PlayFrames reaches it.
    TableFrame frame = Frame(TableFrame::Kind::kSpeech, seat);
    frame.text = text;
    frame.colour = colour;
    Report(std::move(frame));
}

void TableView::RedrawSeat(int seat) { Report(Frame(TableFrame::Kind::kRedrawSeat, seat)); }

void TableView::DrawBets() { Report(Frame(TableFrame::Kind::kBets)); }

void TableView::FlyChipsToPot(int seat, std::int32_t amount) {
    Report(Frame(TableFrame::Kind::kFlyToPot, seat, amount));
}

void TableView::FlyChipsToSeat(int seat, std::int32_t amount) {
    Report(Frame(TableFrame::Kind::kFlyToSeat, seat, amount));
}

void TableView::ShowChipStack(int seat, std::int32_t amount) {
    Report(Frame(TableFrame::Kind::kChipStack, seat, amount));
}

void TableView::ShowSeatCards(int seat, bool faceUp) {
    TableFrame frame = Frame(TableFrame::Kind::kSeatCards, seat);
    frame.faceUp = faceUp;
    Report(std::move(frame));
}

void TableView::DrawBoardCard(int place) { Report(Frame(TableFrame::Kind::kBoardCard, place)); }

void TableView::DrawBoard() { Report(Frame(TableFrame::Kind::kBoard)); }

void TableView::RedrawTable() { Report(Frame(TableFrame::Kind::kRedrawTable)); }

void TableView::HandSetUp() { Report(Frame(TableFrame::Kind::kHandSetUp)); }

void TableView::PlaySound(std::string_view resource, SoundMode mode) {
    // The frame's text field carries the sound resource name.
    TableFrame frame = Frame(TableFrame::Kind::kSound);
    frame.text = std::string(resource);
    frame.mode = mode;
    Report(std::move(frame));
}

void TableView::Pause(int milliseconds) {
    TableFrame frame = Frame(TableFrame::Kind::kPause);
    frame.milliseconds = milliseconds;
    Report(std::move(frame));
}

void TableView::Beep() { Report(Frame(TableFrame::Kind::kBeep)); }

void TableView::ShowButtons(const DriverButtons& buttons) {
    TableFrame frame = Frame(TableFrame::Kind::kButtons);
    frame.buttons = buttons;
    Report(std::move(frame));
}

void TableView::ShowLiveTable() {
    // While frames are queued, shown_ stays at the snapshot of the frame last played. Only with
    // none pending does it jump to the live game table.
    if (FramesPending()) return;  // the frames still due bring the table up to date
    shown_ = std::make_shared<const ShownTable>(ShownTable{game_.table, game_.revealOpponents});
}

// Frames.

void TableView::Report(TableFrame frame) {
    // Each frame carries the table as it stood when the engine reported. A frame played later,
    // after animations, therefore draws that moment and not the current state.
    frame.state = std::make_shared<const ShownTable>(ShownTable{game_.table, game_.revealOpponents});
    frames_.push_back(std::move(frame));
    PlayFrames();
}

void TableView::PlayFrames() {
    // inPlay_ stops reentry. A Report made while a frame is playing only queues its frame, and the
    // running loop picks it up.
    if (inPlay_) return;
    inPlay_ = true;
    // The loop stops as soon as a frame starts a wait (WaitThenContinue, FlySprite or GrowCard).
    // The rest stay queued until Continue.
    while (!waiting_ && !frames_.empty()) {
        // The frame is moved out and popped before it plays, so PlayFrame may push a new frame to
        // the front without touching this one.
        const TableFrame frame = std::move(frames_.front());
        frames_.pop_front();
        // shown_ is set first, so everything the frame draws reads the frame's own snapshot.
        shown_ = frame.state;
        PlayFrame(frame);
    }
    inPlay_ = false;
}

void TableView::WaitThenContinue(int milliseconds) {
    // Continue becomes the frame timer's handler for this wait.
    onTimer_ = &TableView::Continue;
    waiting_ = true;
    frameTimer_.start(milliseconds);
}

void TableView::Continue() {
    onTimer_ = nullptr;
    waiting_ = false;
    PlayFrames();
    // FramesDone is emitted only when, after playing on, nothing is left playing; a frame that
    // started another wait postpones it.
    if (!Playing()) emit FramesDone();
}

void TableView::PlayFrame(const TableFrame& frame) {
    using Kind = TableFrame::Kind;
    const int seat = frame.seat;
    const TableState& t = shown_->table;
    switch (frame.kind) {
        case Kind::kSpeech:
            SaySeat(seat, Utf8(frame.text), LetterOf(frame.colour));
            break;
        case Kind::kRedrawSeat:
            if (seat >= 1 && seat <= kSeats) {
                // The dealer's seat passes 1 and the others pass 2; a seat still in the hand
                // passes 0, otherwise 2.
                DrawSeatPanel(seat, seat == t.Dealer ? 1 : 2, true, true, t.Chips[seat], t.InHand[seat] ? 0 : 2);
            }
            break;
        case Kind::kBets:
            // n runs from 0 (the pot) to every seat.
            for (int n = 0; n <= kSeats; ++n) DrawChips(n);
            break;
        case Kind::kFlyToPot: {
            if (seat < 1 || seat > kSeats) break;
            const QRect centre = Rect(geometry_.centre);
            const QPoint spot = BetSpot(seat);
            // Seats 1 and 3 start 20 scaled pixels higher, as their stacks are lifted by the label
            // height in DrawChips.
            const int lift = seat == 1 || seat == 3 ? 20 : 0;
            flightPicture_[static_cast<std::size_t>(seat)] = BuildFlightPicture(frame.amount);
            // The bet is cleared before FlySprite copies the canvas, so the copy no longer holds
            // the chips and they vanish from the bet spot as the sprite leaves.
            ClearChipArea(seat);
            FlySprite(centre.left() + spot.x(), centre.top() + spot.y() - Sc(lift) - Sc(kFlightPictureHeight),
                      centre.left() + Sc(0), centre.top() + Sc(220) - Sc(110),
                      flightPicture_[static_cast<std::size_t>(seat)]);
            break;
        }
        case Kind::kFlyToSeat: {
            if (seat < 1 || seat > kSeats) break;
            const QRect centre = Rect(geometry_.centre);
            const QRect panel = Rect(geometry_.seatPanel[static_cast<std::size_t>(seat)]);
            // From the pot's box to a point 70 pixels right of and 45 pixels above the seat's
            // panel, scaled.
            FlySprite(centre.left() + Sc(0), centre.top() + Sc(220) - Sc(kFlightPictureHeight), panel.left() + Sc(70),
                      panel.top() - Sc(45), BuildFlightPicture(frame.amount));
            break;
        }
        case Kind::kChipStack:
            // Only the flight picture is rebuilt; nothing is drawn.
            if (seat >= 1 && seat <= kSeats)
                flightPicture_[static_cast<std::size_t>(seat)] = BuildFlightPicture(frame.amount);
            break;
        case Kind::kSeatCards:
            DrawHand(seat, frame.faceUp);
            break;
        case Kind::kBoardCard: {
            if (seat < 1 || seat > kBoardCards) break;
            const QRect centre = Rect(geometry_.centre);
            GrowCard(centre.left() + Sc(kBoardCardX[static_cast<std::size_t>(seat)]), centre.top() + Sc(kBoardCardY),
                     t.BoardText[seat]);
            // The whole board is drawn once the card has grown.
            TableFrame board = Frame(Kind::kBoard);
            board.state = frame.state;
            // Pushed to the front, the board frame plays right after the growth, before any frame
            // reported in the meantime, and with the same snapshot.
            frames_.push_front(std::move(board));
            break;
        }
        case Kind::kBoard:
            DrawBoardCards();
            break;
        case Kind::kRedrawTable:
            for (int s = 1; s <= kSeats; ++s) {
                DrawHand(s, false);
                DrawSeatPanel(s, s == t.Dealer ? 1 : 2, true, true, t.Chips[s], t.InHand[s] ? 0 : 2);
            }
            DrawBoardCards();
            for (int n = 0; n <= kSeats; ++n) DrawChips(n);
            break;
        case Kind::kHandSetUp:
            // Both flags start afresh with each hand, so HandEndShown can fire once for the new
            // hand.
            peekOwnCards_ = false;
            handEndShown_ = false;
            emit HandSetUpShown();
            infoHint_ = Utf8(HandCounterHint(t, game_.role(), game_.word));
            if (const std::string progress = HandProgressHint(t, game_.role(), game_.word); !progress.empty()) {
                infoHint_ += QLatin1Char('\n') + Utf8(progress);
            }
            // A hand is set up: the centre is cleared and the frames drawn afresh.
            ClearChipArea(0);
            DrawBoardCards();
            DrawMemoFrame();
            DrawDeck();
            DrawInfoPanel();
            break;
        case Kind::kSound: {
            if (!effects_) break;
            const int length = effects_->PlayEffect(QString::fromStdString(frame.text));
            // A sound holds the frames only in wait mode, with pauses on and a positive length
            // from PlayEffect; otherwise the flow goes on at once.
            if (frame.mode == SoundMode::kWait && pauses_ && length > 0) WaitThenContinue(length);
            break;
        }
        case Kind::kPause:
            // With pauses off, a pause frame costs no time.
            if (pauses_ && frame.milliseconds > 0) WaitThenContinue(frame.milliseconds);
            break;
        case Kind::kBeep:
            QApplication::beep();
            break;
        case Kind::kButtons:
            // The buttons are kept so ApplyButtons can apply them again later.
            shownButtons_ = frame.buttons;
            ApplyButtons();
            // The end-of-hand buttons come after the showdown or the last seat's win has been shown.
            if (t.Turn == kTurnHandOver && !handEndShown_) {
                handEndShown_ = true;
                emit HandEndShown();
            }
            break;
    }
}

void TableView::ApplyButtons() {
    const DriverButtons& model = shownButtons_;
    const std::array<std::pair<CardsButton*, const ButtonState*>, 3> pairs{
        {{startFoldButton_, &model.startFold}, {callButton_, &model.call}, {raiseButton_, &model.raise}}};
    for (const auto& [button, state] : pairs) {
        // Releasing the button undoes the pressed look that HoldButtonsForStep gave it.
        button->setDown(false);
        button->setText(Utf8(state->caption));
        button->setEnabled(state->enabled);
        // A button shows only when the controls are shown and its state is visible.
        button->setVisible(controlsShown_ && state->visible);
    }
    // Chat appears only with controls shown and a role that shares steps.
    const bool chat = controlsShown_ && game_.role().sharesSteps;
    chatEdit_->setVisible(chat);
    chatSend_->setVisible(chat);
}

void TableView::HoldButtonsForStep(ActionButton pressed) {
    // All three are disabled and the pressed one is held down until the next ApplyButtons releases
    // it.
    for (CardsButton* button : {startFoldButton_, callButton_, raiseButton_}) button->setEnabled(false);
    switch (pressed) {
        case ActionButton::kStartFold:
            return startFoldButton_->setDown(true);
        case ActionButton::kCall:
            return callButton_->setDown(true);
        case ActionButton::kRaise:
            return raiseButton_->setDown(true);
    }
}

void TableView::MSpeedClick() {
    // The speed window is a child of the table, deletes itself when closed, and open() shows it
    // window-modal without blocking.
    auto* speed = new SpeedWindow(settings_, pictures_, game_.word, this);
    speed->setAttribute(Qt::WA_DeleteOnClose);
    speed->open();
}

void TableView::SpeakCard(CardText card) {
    const QString name = QString::fromStdString(NameStem(card));
    // A card without a name stem is neither announced nor spoken.
    if (name.isEmpty()) return;
    emit CardSpoken(name);
    // The language as it is now, so a change in the options is heard at the next click.
    const std::string_view voice = VoiceLanguageCode(InterfaceLanguage(settings_));
    if (effects_) {
        effects_->SpeakCard(name, QString::fromLatin1(voice.data(), static_cast<qsizetype>(voice.size())),
                            pictures_.appFolder);
    }
}

// Looks at the own hand first, then seats 1 to 3, then the board. A card under the point that may
// not be spoken gives nullopt, the same as no card, so contextMenuEvent opens the menu there.
std::optional<CardText> TableView::SpokenCardAt(QPoint point) const {
    const TableState& t = shown_->table;
    if (const int place = HoleCardAt(kOwnSeat, point); place != 0) {
        if (!MaySpeakOwnCard(t)) return std::nullopt;
        const bool peek = peekOwnCards_ && t.HoleText[kOwnSeat][1] == kNoCard;
        // The same peek test as DrawHand, so the card spoken is the one on screen.
        return peek ? t.OwnCardsCopy[place] : t.HoleText[kOwnSeat][place];
    }
    for (int seat = 1; seat <= 3; ++seat) {
        if (const int place = HoleCardAt(seat, point); place != 0) {
            if (!MaySpeakOpponentCard(t, game_.settings.openCardsAtEnd)) return std::nullopt;
            return t.HoleText[seat][place];
        }
    }
    // A board card is spoken only if MaySpeakBoardCard allows that place.
    if (const int place = BoardCardAt(point); place != 0 && MaySpeakBoardCard(t, place)) return t.BoardText[place];
    return std::nullopt;
}

void TableView::mouseReleaseEvent(QMouseEvent* event) {
    // Only right-button releases with controls shown are handled here; every other release goes to
    // QWidget.
    if (event->button() != Qt::RightButton || !controlsShown_) return QWidget::mouseReleaseEvent(event);
    if (const auto card = SpokenCardAt(event->position().toPoint())) SpeakCard(*card);
}

void TableView::mouseMoveEvent(QMouseEvent* event) {
    QWidget::mouseMoveEvent(event);
    const TableState& t = shown_->table;
    // Folded means the table is active, the own seat is not in the hand (InHand not 1), and the
    // copy still holds cards.
    const bool folded = controlsShown_ && t.TableActive && t.InHand[kOwnSeat] != 1 && t.OwnCardsCopy[1] != kNoCard;
    const bool peek = folded && Rect(geometry_.hand[kOwnSeat]).contains(event->position().toPoint());
    // The hand is redrawn only when the peek state changes, not on every move.
    if (peek == peekOwnCards_) return;
    peekOwnCards_ = peek;
    DrawHand(kOwnSeat, peek);
}

void TableView::contextMenuEvent(QContextMenuEvent* event) {
    // A right click on a card that it speaks is that card's; everywhere else on the table (the
    // oval, the seat panels, a hand's free room, a card that must stay silent now) it opens the
    // menu, the only way to Speed, Radio, Chat and leaving during a hand.
    if (controlsShown_ && SpokenCardAt(event->pos())) return;
    // Elsewhere the main window's pop-up menu opens; a table on its own offers the speed window.
    if (parentWidget() && parentWidget()->window() != this) {
        // Ignoring the event passes it on to the parent widget's menu.
        event->ignore();
        return;
    }
    // The menu deletes itself once closed, and popup() returns without waiting for a choice.
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const QString speed = Utf8(game_.word ? game_.word("Speed") : std::string("Speed"));
    menu->addAction(speed, this, &TableView::MSpeedClick);
    menu->popup(event->globalPos());
}

void TableView::SetSeatPicture(int seat, const QString& nick, const QString& file) {
    // Seats outside 1..kSeats are ignored.
    if (seat < 1 || seat > kSeats) return;
    seatPictures_[static_cast<std::size_t>(seat)] = {nick, file};
}

// Returns the hint of the first seat that has a picture and whose panel or hand contains the
// point, or an empty string.
QString TableView::SeatPictureHintAt(QPoint point) const {
    for (int seat = 1; seat <= kSeats; ++seat) {
        const SeatPicture& picture = seatPictures_[static_cast<std::size_t>(seat)];
        if (picture.file.isEmpty()) continue;
        const auto s = static_cast<std::size_t>(seat);
        if (!Rect(geometry_.seatPanel[s]).contains(point) && !Rect(geometry_.hand[s]).contains(point)) continue;
        // Rich text, so the nick is escaped and the picture named by its file address. The nick is
        // the balloon's red title in the large font; the photo (200 x 250) is shown at half its size
        // in the small window and grows with the table, so it never hides most of it.
        const double scale = std::clamp(height() / static_cast<double>(kDesignHeight), 1.0, 2.0);
        const int photoWidth = static_cast<int>(std::lround(kSeatPhotoWidth / 2.0 * scale));
        const int photoHeight = static_cast<int>(std::lround(kSeatPhotoHeight / 2.0 * scale));
        const QFont title = LargeFont(static_cast<int>(std::lround(16 * scale)), true);
        // The two-string arg fills %3 with the nick and %4 with the file URL in one pass; the
        // later args fill %5 and %6.
        return QStringLiteral("<span style=\"color:#b00000; font-family:'%1'; font-size:%2px; font-weight:bold\">%3</span>"
                              "<br><img src=\"%4\" width=\"%5\" height=\"%6\">")
            .arg(title.family().toHtmlEscaped())
            .arg(title.pixelSize())
            .arg(picture.nick.toHtmlEscaped(), QUrl::fromLocalFile(picture.file).toString().toHtmlEscaped())
            .arg(photoWidth)
            .arg(photoHeight);
    }
    return {};
}

bool TableView::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        // Seat photos are offered only while the controls are shown.
        const QString seatHint = controlsShown_ ? SeatPictureHintAt(help->pos()) : QString();
        const QString memoHint = MemoHint();
        // The order decides which hint wins: first the info panel, then the memo, then a seat
        // photo.
        if (controlsShown_ && Rect(geometry_.infoPanel).contains(help->pos()) && !infoHint_.isEmpty()) {
            QToolTip::showText(help->globalPos(), infoHint_, this);
        } else if (controlsShown_ && Rect(geometry_.memo).contains(help->pos()) && !memoHint.isEmpty()) {
            // A small board shortens long lines: the pointer over it reads them whole.
            QToolTip::showText(help->globalPos(), memoHint, this);
        } else if (!seatHint.isEmpty()) {
            QToolTip::showText(help->globalPos(), seatHint, this);
        } else {
            // With no hint, any tooltip still showing is hidden.
            QToolTip::hideText();
            event->ignore();
        }
        // A tooltip event is always reported as handled, so QWidget shows no tooltip of its own.
        return true;
    }
    return QWidget::event(event);
}

}  // namespace kavra
