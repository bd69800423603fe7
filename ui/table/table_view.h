// The card table as the player sees and hears it: four hands, seat panels, speech bars, the table
// centre with the board, the chip stacks and the pot, the information panel, the message board,
// the three action buttons, chip flights and growing board cards. It implements the engine's
// observer, so every step of the hand flow is drawn (and paused on) here.
#pragma once

#include <QImage>
#include <QTimer>
#include <QWidget>
#include <array>
#include <functional>

#include "engine/driver.h"
#include "engine/game.h"
#include "ui/table/table_geometry.h"
#include "ui/table/table_pictures.h"

namespace kavra {

struct Settings;
class SoundEffects;
class TZuZCardsButton;

// The main window's colour where no background picture covers it.
QColor WindowColourFor(const Settings& settings);

class TableView : public QWidget, public TableObserver {
  Q_OBJECT

 public:
  TableView(Game& game, Driver& driver, Settings& settings, TablePictures& pictures, SoundEffects* effects,
            QWidget* parent = nullptr);
  ~TableView() override;

  // Places every element for the window size (and reloads the pictures that depend on it).
  void ApplyWindowSize(const LayoutValues& layout);
  const TableGeometry& Geometry() const { return geometry_; }

  // Off: pauses, flights, growing cards and sound waits take no time (tests).
  void SetPacing(bool on) { pauses_ = animations_ = on; }
  // Flights and growing cards alone, paced by the game speed.
  void SetAnimations(bool on) { animations_ = on; }
  // Called whenever a hand is set up (the menu song stops for play).
  std::function<void()> onHandSetUp;
  // Voice language code for spoken cards ("Eng", "Deu", ...) and the folder of the libraries.
  QString voiceLanguage = QStringLiteral("Eng");

  void ApplyWindowColour();
  void ShowWaitNotice(bool on);
  // Prepares the table for a session: clears the card slots and shows the table controls.
  void PrepareTable();
  // Hides the table controls (the end of a session).
  void HideTableControls();

  TZuZCardsButton* Button7() const { return button7_; }
  TZuZCardsButton* Button8() const { return button8_; }
  TZuZCardsButton* Button12() const { return button12_; }
  QTimer& Timer1() { return timer1_; }
  // The picture on the window now (what a person sees), for tests and recordings.
  const QImage& Canvas() const { return canvas_; }
  QString InfoPanelHint() const { return infoHint_; }

  // Drawing of single elements, as the hand flow asks for them.
  void DrawHand(int seat, bool showAll);
  void DrawInfoPanel();
  void DrawSeatPanel(int seat, int dealerMark, bool fullRepaint, bool clearFieldD, std::int32_t chips, int starMode);
  void SaySeat(int seat, const QString& text, char colourLetter);
  void DrawChips(int n);
  void ClearChipArea(int n);
  void DrawTurnTimer(int seat, int value);
  void DrawBoardCards();
  void DrawMemoFrame();
  void DrawDeck();
  void RedrawAll();

  // Sprites: a chip stack flying in a straight line, and a board card growing from its centre.
  void FlySprite(int x0, int y0, int x1, int y1, const QImage& picture);
  void GrowCard(int x, int y, CardText card);

  // The seat's 42 x 90 flight picture, rebuilt with its stack.
  const QImage& FlightPicture(int seat) const { return flightPicture_[static_cast<std::size_t>(seat)]; }

  // TableObserver.
  void ShowSpeech(int seat, const std::string& text, SpeechColour colour) override;
  void RedrawSeat(int seat) override;
  void DrawBets() override;
  void FlyChipsToPot(int seat, std::int32_t amount) override;
  void FlyChipsToSeat(int seat, std::int32_t amount) override;
  void ShowChipStack(int seat, std::int32_t amount) override;
  void ShowSeatCards(int seat, bool faceUp) override;
  void DrawBoardCard(int place) override;
  void DrawBoard() override;
  void RedrawTable() override;
  void PlaySound(std::string_view resource, SoundMode mode) override;
  void Pause(int milliseconds) override;
  void Beep() override;
  void PrepareStartButtons() override;
  void PreparePlayerTurn() override;
  void DisableActionButtons() override;
  void ShowEndOfHandButtons(bool nextEnabled, bool exitEnabled) override;
  void DisableRaiseButton() override;
  void SetDriverTimer(int intervalMs, bool running) override;

  // The action buttons and the tick, as the window's handlers call them.
  void Button7Click();
  void Button8Click();
  void Button12Click();
  void Timer1Timer();
  // Opens the speed window.
  void MSpeedClick();
  // A key typed on the chat send button of network tables: the typed code reveals the opponents.
  void BitBtn1KeyPress(char key);
  // Applies the driver's button model to the real buttons.
  void SyncButtons();

  // Which card (1-based place) lies under a point of a seat's hand or of the board; 0 for none.
  int HoleCardAt(int seat, QPoint point) const;
  int BoardCardAt(QPoint point) const;

 signals:
  // "Exit to menu" was pressed and the engine has handed the result to the records.
  void SessionEnded();
  // A card was spoken (its picture name), for tests.
  void CardSpoken(const QString& name);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  bool event(QEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  QRect Rect(const PixelRect& r) const { return {r.left, r.top, r.width, r.height}; }
  void FillBackground(QPainter& painter, const QRect& area);
  void RefreshArea(const QRect& area);
  void DrawCard(QPainter& painter, int x, int y, CardText card);
  void DrawCardFrame(QPainter& painter, int x, int y, char colourLetter);
  QImage CardImage(CardText card) const;
  QImage BackImage() const;
  void DrawStack(QPainter& painter, int x, int base, std::int32_t amount) const;
  QImage BuildFlightPicture(std::int32_t amount) const;
  QPoint BetSpot(int seat) const;
  QFont LargeFont(int pixelHeight, bool bold = false) const;
  QFont SmallFont(int pixelHeight, bool bold = false) const;
  int Sc(double v) const { return Scale(geometry_.layout, v); }
  bool SmallWindow() const { return geometry_.layout.WindowSize == kSmallWindowSize; }
  void SpeakCard(CardText card);
  void Sleep(int milliseconds);

  Game& game_;
  Driver& driver_;
  Settings& settings_;
  TablePictures& pictures_;
  SoundEffects* effects_;
  TableGeometry geometry_;
  QImage canvas_;
  QColor windowColour_{0, 128, 0};
  bool pauses_ = true;
  bool animations_ = true;
  bool controlsShown_ = false;
  bool waitNotice_ = false;
  QString infoHint_;
  std::array<QImage, 5> flightPicture_{};
  std::array<QString, 5> speech_{};
  std::array<char, 5> speechColour_{};
  FlightPacer pacer_;
  TypedCode typedCode_;
  TZuZCardsButton* button7_ = nullptr;
  TZuZCardsButton* button8_ = nullptr;
  TZuZCardsButton* button12_ = nullptr;
  QTimer timer1_;
};

}  // namespace kavra
