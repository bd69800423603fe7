/*
 * Builds the modal wait window shown while a network game gathers its players. It has a first
 * line, hidden lines for the second to fourth player, and OK and Cancel buttons. Its owner drives
 * it through SetFirstLine, ShowPlayerLine and the two enable calls. The buttons' clicks come out
 * as okClicked and cancelClicked for the owner to act on.
 */
#include "ui/windows/form_wait.h"

#include "ui/graphics/cards_button.h"
#include "ui/layout/window_layout.h"
#include "ui/render/fonts.h"
#include "words/words.h"

namespace kavra {

namespace {

constexpr int kWidth = 420;
constexpr int kLineHeight = 26;
constexpr const char* kPlayerLineWords[] = {"The second player was connected...", "The third player was connected...",
                                            "The fourth player was connected..."};

}  // namespace

TFormWait::TFormWait(const Words& words, const AuxLook& look, QWidget* parent) : QDialog(parent) {
  setModal(true);
  setWindowTitle(WordText(words, "Please, wait..."));
  // 20 + 4 × 26 + 60 = 184 pixels: four text rows, then buttons at 132 that end 20 pixels above
  // the bottom.
  setFixedSize(kWidth, 20 + 4 * kLineHeight + 60);
  // No heading: the window colour with black labels and red buttons with yellow text.
  setAutoFillBackground(true);
  const QFont labelFont = PixelFont(look.smallFontName, FontSize(16, look.smallFontScale), true);
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    auto* label = new QLabel(this);
    label->setGeometry(15, 12 + static_cast<int>(i) * kLineHeight, kWidth - 30, kLineHeight);
    label->setFont(labelFont);
    label->setStyleSheet(QStringLiteral("color: black;"));
    lines_[i] = label;
    // Only the first line shows at first; line i holds the text for player i + 1 and waits for
    // ShowPlayerLine.
    if (i > 0) {
      label->setText(WordText(words, kPlayerLineWords[i - 1]));
      label->hide();
    }
  }
  lines_[0]->setText(WordText(words, "Please, wait..."));
  const QFont buttonFont = PixelFont(look.largeFontName, FontSize(20, look.largeFontScale), true);
  const int buttonTop = 20 + 4 * kLineHeight + 8;
  const auto makeButton = [&](const QString& text, int left) {
    auto* button = new TZuZCardsButton(this);
    button->setGeometry(left, buttonTop, 180, 32);
    button->setText(text);
    button->SetColorSB(DRed);
    button->SetFontColor(Qt::yellow);
    button->SetColorMouse(Qt::white);
    button->SetNata(look.newButtons);
    // Silver text while it may not be pressed, so the player sees what the window waits for.
    button->SetGrayDis(true);
    button->setFont(buttonFont);
    return button;
  };
  ok_ = makeButton(WordText(words, "Ok"), 20);
  cancel_ = makeButton(WordText(words, "Cancel"), kWidth - 200);
  // OK starts disabled; only SetOkEnabled opens it.
  ok_->setEnabled(false);
  connect(ok_, &QPushButton::clicked, this, &TFormWait::okClicked);
  connect(cancel_, &QPushButton::clicked, this, &TFormWait::cancelClicked);
}

void TFormWait::SetFirstLine(const QString& text) { lines_[0]->setText(text); }

void TFormWait::ShowPlayerLine(int player, bool shown) {
  if (player < 2 || player > 4) return;
  lines_[static_cast<std::size_t>(player - 1)]->setVisible(shown);
}

void TFormWait::SetOkEnabled(bool on) { ok_->setEnabled(on); }
void TFormWait::SetCancelEnabled(bool on) { cancel_->setEnabled(on); }

void TFormWait::reject() {
  // Escape and the close box end here: the window stays open and only reports Cancel, and only
  // while Cancel may be pressed.
  if (cancel_->isEnabled()) emit cancelClicked();
}

}  // namespace kavra
