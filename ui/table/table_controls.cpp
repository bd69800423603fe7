// What the hand flow asks of the table besides drawing (speech, sounds, pauses, the buttons and the
// driver timer), and what the player does on it (buttons, right clicks, the pointer over his cards).
#include <QApplication>
#include <QContextMenuEvent>
#include <QHelpEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QToolTip>

#include "records/settings.h"
#include "ui/graphics/cards_button.h"
#include "ui/media/sound_effects.h"
#include "ui/table/form_speed.h"
#include "ui/table/qt_text.h"
#include "ui/table/table_view.h"

namespace kavra {
namespace {

char LetterOf(SpeechColour colour) {
  switch (colour) {
    case SpeechColour::kBlue: return 'b';
    case SpeechColour::kRed: return 'r';
    case SpeechColour::kYellow: break;
  }
  return 'y';
}

}  // namespace

// Observer.

void TableView::ShowSpeech(int seat, const std::string& text, SpeechColour colour) {
  SaySeat(seat, Utf8(text), LetterOf(colour));
}

void TableView::RedrawSeat(int seat) {
  if (seat < 1 || seat > kSeats) return;
  const TableState& t = game_.table;
  DrawSeatPanel(seat, seat == t.Dealer ? 1 : 2, true, true, t.Chips[seat], t.InHand[seat] ? 0 : 2);
}

void TableView::DrawBets() {
  for (int n = 0; n <= kSeats; ++n) DrawChips(n);
}

void TableView::ShowSeatCards(int seat, bool faceUp) { DrawHand(seat, faceUp); }

void TableView::DrawBoardCard(int place) {
  if (place < 1 || place > kBoardCards) return;
  const QRect centre = Rect(geometry_.centre);
  GrowCard(centre.left() + Sc(kBoardCardX[static_cast<std::size_t>(place)]), centre.top() + Sc(kBoardCardY),
           game_.table.BoardText[place]);
  DrawBoardCards();
}

void TableView::DrawBoard() { DrawBoardCards(); }

void TableView::RedrawTable() {
  for (int seat = 1; seat <= kSeats; ++seat) {
    DrawHand(seat, false);
    RedrawSeat(seat);
  }
  DrawBoardCards();
  DrawBets();
}

void TableView::PlaySound(std::string_view resource, SoundMode mode) {
  if (!effects_) return;
  effects_->PlayEffect(QString::fromLatin1(resource.data(), static_cast<qsizetype>(resource.size())),
                       mode == SoundMode::kWait && pauses_);
}

void TableView::Pause(int milliseconds) {
  if (!pauses_) return;
  repaint();
  Sleep(milliseconds);
}

void TableView::Beep() { QApplication::beep(); }

void TableView::PrepareStartButtons() {
  driver_.PrepareStartButtons();
  if (onHandSetUp) onHandSetUp();
  infoHint_ = Utf8(driver_.HandCounterHint());
  // A hand is set up: the centre is cleared and the frames drawn afresh.
  ClearChipArea(0);
  DrawBoardCards();
  DrawMemoFrame();
  DrawDeck();
  DrawInfoPanel();
  SyncButtons();
}

void TableView::PreparePlayerTurn() {
  driver_.PreparePlayerTurn();
  SyncButtons();
}

void TableView::DisableActionButtons() {
  driver_.DisableActionButtons();
  SyncButtons();
}

void TableView::ShowEndOfHandButtons(bool nextEnabled, bool exitEnabled) {
  driver_.ShowEndOfHandButtons(nextEnabled, exitEnabled);
  SyncButtons();
}

void TableView::DisableRaiseButton() {
  driver_.DisableRaiseButton();
  SyncButtons();
}

void TableView::SetDriverTimer(int intervalMs, bool running) {
  driver_.SetDriverTimer(intervalMs, running);
  timer1_.setInterval(intervalMs);
  if (running) timer1_.start();
  else timer1_.stop();
}

void TableView::SyncButtons() {
  const DriverButtons& model = driver_.buttons;
  const std::array<std::pair<TZuZCardsButton*, const ButtonState*>, 3> pairs{
      {{button7_, &model.button7}, {button8_, &model.button8}, {button12_, &model.button12}}};
  for (const auto& [button, state] : pairs) {
    button->setText(Utf8(state->caption));
    button->setEnabled(state->enabled);
    button->setVisible(controlsShown_ && state->visible);
  }
}

void TableView::Button7Click() {
  driver_.Button7Click();
  SyncButtons();
}

void TableView::Button8Click() {
  const ClickResult result = driver_.Button8Click();
  SyncButtons();
  if (result == ClickResult::kSessionEnded) emit SessionEnded();
}

void TableView::Button12Click() {
  driver_.Button12Click();
  SyncButtons();
}

void TableView::Timer1Timer() {
  driver_.Timer1Timer();
  SyncButtons();
}

void TableView::MSpeedClick() {
  TFormSpeed speed(settings_, pictures_, game_.word, this);
  speed.exec();
}

void TableView::SpeakCard(CardText card) {
  const QString name = QString::fromStdString(NameStem(card));
  if (name.isEmpty()) return;
  emit CardSpoken(name);
  if (effects_) effects_->SpeakCard(name, voiceLanguage, false, pictures_.appFolder);
}

void TableView::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::RightButton || !controlsShown_) return QWidget::mouseReleaseEvent(event);
  const TableState& t = game_.table;
  const QPoint point = event->position().toPoint();
  if (const int place = HoleCardAt(kOwnSeat, point); place != 0) {
    if (MaySpeakOwnCard(t)) SpeakCard(t.HoleText[kOwnSeat][place]);
    return;
  }
  for (int seat = 1; seat <= 3; ++seat) {
    if (const int place = HoleCardAt(seat, point); place != 0) {
      if (MaySpeakOpponentCard(t, game_.settings.openCardsAtEnd)) SpeakCard(t.HoleText[seat][place]);
      return;
    }
  }
  if (const int place = BoardCardAt(point); place != 0 && MaySpeakBoardCard(t, place)) {
    SpeakCard(t.BoardText[place]);
  }
}

void TableView::mouseMoveEvent(QMouseEvent* event) {
  QWidget::mouseMoveEvent(event);
  TableState& t = game_.table;
  if (!controlsShown_ || !t.TableActive || t.InHand[kOwnSeat] == 1 || t.OwnCardsCopy[1] == kNoCard) return;
  const bool overOwnCards = Rect(geometry_.hand[kOwnSeat]).contains(event->position().toPoint());
  if (overOwnCards && t.HoleText[kOwnSeat][1] == kNoCard) {
    for (int place = 1; place <= kHoleCards; ++place) t.HoleText[kOwnSeat][place] = t.OwnCardsCopy[place];
    DrawHand(kOwnSeat, true);
  } else if (!overOwnCards && t.HoleText[kOwnSeat][1] != kNoCard) {
    t.HoleText[kOwnSeat].fill(kNoCard);
    DrawHand(kOwnSeat, false);
  }
}

void TableView::BitBtn1KeyPress(char key) {
  if (!typedCode_.Append(key)) return;
  game_.revealOpponents = !game_.revealOpponents;
  for (int seat = 1; seat <= 3; ++seat) DrawHand(seat, false);
}

void TableView::contextMenuEvent(QContextMenuEvent* event) {
  const QPoint point = event->pos();
  if (controlsShown_) {
    for (int seat = 1; seat <= kSeats; ++seat) {
      if (Rect(geometry_.hand[static_cast<std::size_t>(seat)]).contains(point)) return;
    }
    if (Rect(geometry_.centre).contains(point)) return;
  }
  // Elsewhere the main window's pop-up menu opens; a table on its own offers the speed window.
  if (parentWidget() && parentWidget()->window() != this) {
    event->ignore();
    return;
  }
  QMenu menu(this);
  const QString speed = Utf8(game_.word ? game_.word("Speed") : std::string("Speed"));
  menu.addAction(speed, this, &TableView::MSpeedClick);
  menu.exec(event->globalPos());
}

void TableView::hideEvent(QHideEvent* event) {
  // Back on the menu (a session left through the pop-up menu included): no more driver ticks.
  if (!event->spontaneous()) timer1_.stop();
  QWidget::hideEvent(event);
}

bool TableView::event(QEvent* event) {
  if (event->type() == QEvent::ToolTip) {
    auto* help = static_cast<QHelpEvent*>(event);
    if (controlsShown_ && Rect(geometry_.infoPanel).contains(help->pos()) && !infoHint_.isEmpty()) {
      QToolTip::showText(help->globalPos(), infoHint_, this);
    } else {
      QToolTip::hideText();
      event->ignore();
    }
    return true;
  }
  return QWidget::event(event);
}

}  // namespace kavra
