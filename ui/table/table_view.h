// The card table as the player sees and hears it: four hands, seat panels, speech bars, the table
// centre with the board, the chip stacks and the pot, the information panel, the message board,
// the three action buttons, chip flights and growing board cards. It observes the engine: every call
// becomes a frame that carries the table as it stood then, and the frames play in order on timers
// (pauses, flights, growing cards, sound waits), so the window keeps painting and answering while
// the engine has long finished its step.
#pragma once

#include <QImage>
#include <QLineEdit>
#include <QTimer>
#include <QWidget>
#include <array>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/driver.h"
#include "engine/game.h"
#include "ui/layout/table_motion.h"
#include "ui/render/touch_salute.h"
#include "ui/table/table_geometry.h"
#include "ui/table/table_pictures.h"

namespace kavra {

struct Settings;
class SoundEffects;
class CardsButton;

// The main window's colour where no background picture covers it.
QColor WindowColourFor(const Settings& settings);

// The table as one frame shows it.
struct ShownTable {
    TableState table;
    bool revealOpponents = false;
};

// One thing seen or heard, in the order the engine reported it.
struct TableFrame {
    enum class Kind : std::uint8_t {
        kSpeech,
        kRedrawSeat,
        kBets,
        kFlyToPot,
        kFlyToSeat,
        kChipStack,
        kSeatCards,
        kBoardCard,
        kBoard,
        kRedrawTable,
        kHandSetUp,
        kSound,
        kPause,
        kBeep,
        kButtons,
    };
    Kind kind = Kind::kPause;
    int seat = 0;  // or the board place
    std::int32_t amount = 0;
    bool faceUp = false;
    int milliseconds = 0;
    std::string text;  // speech text or sound name
    SpeechColour colour = SpeechColour::kYellow;
    SoundMode mode = SoundMode::kAsync;
    DriverButtons buttons;
    std::shared_ptr<const ShownTable> state;
};

class TableView : public QWidget, public TableObserver {
    Q_OBJECT

public:
    TableView(const Game& game, Settings& settings, TablePictures& pictures, SoundEffects* effects,
              QWidget* parent = nullptr);
    ~TableView() override;

    // Places every element for the window size (and reloads the pictures that depend on it).
    void ApplyWindowSize(const LayoutValues& layout);
    const TableGeometry& Geometry() const { return geometry_; }

    // Off: pauses, flights, growing cards and sound waits take no time, and every frame plays the
    // moment it is reported (tests).
    void SetPacing(bool on) { pauses_ = animations_ = on; }
    // Flights and growing cards alone, paced by the game speed.
    void SetAnimations(bool on) { animations_ = on; }
    // Whether frames are still waiting to be shown; the driver takes no step meanwhile.
    // The burst of a game button counts: the click's step runs after it.
    bool Playing() const { return FramesPending() || salute_->Playing(); }
    TouchSalute& Salute() { return *salute_; }
    // Shows the buttons as the driver published them, in turn with the frames before.
    void ShowButtons(const DriverButtons& buttons);
    // Takes the game's table as it stands now when no frame is due (a session starts, a name changes).
    void ShowLiveTable();
    const ShownTable& Shown() const { return *shown_; }
    // Paint events since the view was made, for tests of a window that keeps painting.
    int PaintCount() const { return paintCount_; }

    void ApplyWindowColour();
    void ShowWaitNotice(bool on);
    // "Creating a GIF..." centred on the table while a recorded hand is written.
    void ShowGifNotice(bool on);
    // Prepares the table for a session: clears the card slots and shows the table controls.
    void PrepareTable();
    // Hides the table controls (the end of a session).
    void HideTableControls();

    CardsButton* StartFoldButton() const { return startFoldButton_; }
    CardsButton* CallButton() const { return callButton_; }
    CardsButton* RaiseButton() const { return raiseButton_; }
    // The picture on the window now (what a person sees), for tests and recordings.
    const QImage& Canvas() const { return canvas_; }
    QString InfoPanelHint() const { return infoHint_; }
    // The account photo's own size.
    static constexpr int kSeatPhotoWidth = 200;
    static constexpr int kSeatPhotoHeight = 250;
    // An opponent's picture (an image file) and nick, shown in a balloon while the pointer rests on
    // that seat; an empty file takes it away.
    void SetSeatPicture(int seat, const QString& nick, const QString& file);
    // The balloon's text for a point of the table, empty where no picture is.
    QString SeatPictureHintAt(QPoint point) const;
    // What a seat's speech bar says now.
    QString SpeechText(int seat) const {
        return seat >= 1 && seat <= kSeats ? speech_[static_cast<std::size_t>(seat)] : QString();
    }

    // The message board of network tables: four lines in their senders' colours, the chat field
    // and its send button under it.
    struct MemoLine {
        QString text;
        QColor colour;
        QString whole;  // the line in full when the board shows it shortened
    };
    // The board's lines in full, one a line, when any is shown shortened; empty otherwise.
    QString MemoHint() const;
    void SetMemoLines(const std::array<MemoLine, 4>& lines);
    const std::array<MemoLine, 4>& MemoLines() const { return memoLines_; }
    // Width of a text as the board draws it, in scaled units.
    double MemoTextWidth(const QString& text) const;
    // Off after a connection has gone: nothing more can be sent.
    void SetChatEnabled(bool on);
    QLineEdit* ChatEdit() const { return chatEdit_; }
    CardsButton* ChatSendButton() const { return chatSend_; }
    static constexpr int kChatMaxLength = 15;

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
    // Both play over the following frames; the rest waits until they have finished.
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
    void HandSetUp() override;
    void PlaySound(std::string_view resource, SoundMode mode) override;
    void Pause(int milliseconds) override;
    void Beep() override;

    // Opens the speed window.
    void MSpeedClick();

    // Which card (1-based place) lies under a point of a seat's hand or of the board; 0 for none.
    int HoleCardAt(int seat, QPoint point) const;
    int BoardCardAt(QPoint point) const;

signals:
    // An action button was clicked while it read `caption`.
    void ActionButtonClicked(kavra::ActionButton button, const QString& caption);
    // The last frame has played after a wait: a step that waited may run now.
    void FramesDone();
    // A new hand shows on the table (the menu song stops for play).
    void HandSetUpShown();
    // The hand's end shows on the table (its closing buttons appear).
    void HandEndShown();
    // A card was spoken (its picture name), for tests.
    void CardSpoken(const QString& name);
    // Enter in the chat field or the send button with text in the field; the field is then emptied.
    void ChatLineEntered(const QString& text);
    // A key typed while the send button has the focus.
    void SendButtonKeyTyped(char key);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool FramesPending() const { return waiting_ || !frames_.empty(); }
    QRect Rect(const PixelRect& r) const { return {r.left, r.top, r.width, r.height}; }
    void FillBackground(QPainter& painter, const QRect& area);
    void RefreshArea(const QRect& area);
    void DrawCard(QPainter& painter, int x, int y, CardText card);
    void DrawCardFrame(QPainter& painter, int x, int y, char colourLetter, CardText card);
    void DrawFrameBand(QPainter& painter, int x, int y, char colourLetter);
    void DrawCardIndex(QPainter& painter, int x, int y, CardText card);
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
    // The card a right click at `point` speaks now, if any.
    std::optional<CardText> SpokenCardAt(QPoint point) const;
    std::string Word(std::string_view english) const;
    void ApplyButtons();
    // The click shows at once, however long its step waits (the burst, earlier frames): the
    // pressed button stays down and none of the three takes another click until the step has run
    // and its buttons are shown.
    void HoldButtonsForStep(ActionButton pressed);
    void SendChatField();
    void PlaceChatControls();

    // Frames.
    void Report(TableFrame frame);
    void PlayFrames();
    void PlayFrame(const TableFrame& frame);
    void WaitThenContinue(int milliseconds);
    void Continue();
    void FlightStep();
    void GrowStep();

    const Game& game_;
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
    struct SeatPicture {
        QString nick, file;
    };
    std::array<SeatPicture, kSeats + 1> seatPictures_{};
    std::array<QImage, 5> flightPicture_{};
    // The top of the tallest pot stack drawn since the centre was last cleared: a large pot stands
    // higher than the pot's own area, and clearing the pot clears it whole.
    std::optional<int> potStackTop_;
    std::array<QString, 5> speech_{};
    std::array<char, 5> speechColour_{};
    FlightPacer pacer_;
    CardsButton* startFoldButton_ = nullptr;
    CardsButton* callButton_ = nullptr;
    CardsButton* raiseButton_ = nullptr;
    QLineEdit* chatEdit_ = nullptr;
    CardsButton* chatSend_ = nullptr;
    bool chatEnabled_ = true;
    std::array<MemoLine, 4> memoLines_{};
    DriverButtons shownButtons_;
    // The pointer rests on the own folded cards: they show although the hand no longer holds them.
    bool peekOwnCards_ = false;
    bool handEndShown_ = false;
    int paintCount_ = 0;

    std::shared_ptr<const ShownTable> shown_;
    std::deque<TableFrame> frames_;
    bool waiting_ = false;  // a timed frame is on
    bool inPlay_ = false;
    QTimer frameTimer_;
    // The sprite in flight or the card growing: what lies under it, its picture and its path.
    struct Motion {
        QImage under;
        QImage picture;
        std::vector<PixelPoint> path;
        std::vector<GrowFrame> grow;
        QRect place;
        QPoint position;
        std::size_t next = 0;
    } motion_;
    void (TableView::*onTimer_)() = nullptr;
    TouchSalute* salute_ = nullptr;
};

}  // namespace kavra
