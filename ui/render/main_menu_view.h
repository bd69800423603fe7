// The main menu screen: pictures, club list, menu buttons, animations, candles, clock and board.
#pragma once

#include <QDateTime>
#include <QHash>
#include <QImage>
#include <QMovie>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>
#include <optional>

#include "ui/graphics/cards_button.h"
#include "ui/layout/menu_layout.h"
#include "ui/render/menu_displays.h"

namespace kavra {

enum class MenuButton { TopTen, Options, History, Mode, Exit, NewPlayer };
enum class SideIcon { Help, Account, MoreGames, Support, Download, WorldTopTen, Statistics, Tournament };

inline constexpr int kMedalPanels = 3;
// Medals are drawn only on buttons large enough to hold them.
inline constexpr double kMedalMinScale = 1.6;
// Text colours of the medal panels with the new and the old button skins.
inline constexpr QRgb kMedalTextNewButtons = 0xFFFFFF;
inline constexpr QRgb kMedalTextOldButtons = 0xFFC8FF;

// The medal picture of panel 1..3 ("GMEDAL01" ...) for this menu, or none: medals need the new
// button skins and a window of ScaleK 1.6 or more.
QImage MedalPicture(int panel, bool newButtons, double scaleK);

struct MenuTexts {
    QString newPlayer, topTen, options, history, mode, exit;
    QString header;                       // the club heading row of the view mode
    std::array<QString, kClubRows> rows;  // already shortened
    std::array<bool, kClubRows> rowActive{};
    std::array<QString, kMedalPanels> medalRows;  // the first three of the top ten
    std::array<QString, kSideIcons> iconHints;
    std::array<QString, 3> accountHints;  // lamp hints for account states 1..3
    std::array<QString, 7> boardHints;    // hint words of pages 1..7
    QString noConnect = QStringLiteral(": NO CONNECT");
};

// A board page's reading: the value, and on the best-player pages the nick (or the word "No")
// with the face letter, on the club page the count again for the hint.
struct BoardReading {
    QString value;
    QString name;  // appended to the page's hint word
    char sex = 0;  // the face drawn at the right: 'M' a man, another letter a woman, 0 none
};

struct MenuSetup {
    LayoutValues layout;
    int mainMenuDesign = 0;
    bool newButtons = false;
    QColor design1TextColour = QColor(200, 175, 50);
    QFont buttonFont;
    QFont clubFont;
    bool gifAnimationOn = true;
    bool calendarShown = false;
    QImage background;  // client-sized; null when no background picture is chosen
    QColor windowColour = QColor(0, 128, 0);
    QImage caption;
    QImage clubTitle;
    QImage title;  // "GTitle"
    int accountState = 1;
};

class MainMenuView : public QWidget {
    Q_OBJECT

public:
    explicit MainMenuView(QWidget* parent = nullptr);
    ~MainMenuView() override;

    // RefreshMenu(0): builds and draws the whole screen.
    void Build(const MenuSetup& setup, const MenuTexts& texts);
    // RefreshMenu(1): candle flames, clock and, once a minute, the board.
    void Refresh(const QDateTime& now);
    // Captions only (language change, club list change).
    void ApplyTexts(const MenuTexts& texts);
    void DrawAccountIcon(int state);

    // Asked whenever a board page comes up: the owner fetches its value off the UI thread and
    // hands it to ShowBoardReading. The board meanwhile shows the page's last known value.
    std::function<void(int page)> BoardWanted;
    // The answer for a board page (nothing: the request failed). Drawn at once while the page
    // shows, and kept for the next time it comes up.
    void ShowBoardReading(int page, std::optional<BoardReading> reading);
    int ShownBoardPage() const { return boardPage_; }

    CardsButton* Button(MenuButton which) const;
    CardsButton* Row(int slot) const;  // 1..5
    CardsButton* Header() const { return header_; }
    // The top three with their medals: placed and styled, hidden on the menu.
    CardsButton* MedalPanel(int panel) const { return medals_[panel - 1]; }
    const MenuGeometry& Geometry() const { return geometry_; }
    int FlamePhase() const { return flamePhase_; }
    QString BoardHint() const { return boardHint_; }
    int AccountState() const { return accountState_; }
    const QImage& Canvas() const { return canvas_; }

signals:
    void MemberClicked(int slot);
    void MenuButtonClicked(MenuButton which);
    void SideIconClicked(SideIcon which);
    void CaptionClicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool event(QEvent* event) override;

private:
    void StyleButtons();
    void PlaceButtons();
    // The menu buttons' font: the design size, or the largest in which the longest caption fits.
    void ShareButtonFont();
    void DrawStatic();
    void DrawAnimationFrame(int which);
    void DrawFlames();
    void DrawClock(const QDateTime& now);
    void DrawBoard(int page);
    void DrawBoardReading();
    void DrawPiece(const QRect& rect, const QImage& picture, bool scaled);
    void PrepareFlames();
    // The candlestick picture (0 left, 1 right) at the size it stands on the menu.
    QImage Candlestick(int candle) const;
    // Where flame 0..2 of a candlestick burns.
    QRect FlameBox(int candle, int flame) const;
    QImage Piece(const QRect& rect) const;
    QImage SideIconPicture(SideIcon which) const;

    MenuSetup setup_;
    MenuTexts texts_;
    MenuGeometry geometry_;
    QImage canvas_;
    std::array<CardsButton*, kClubRows> rows_{};
    CardsButton* header_ = nullptr;
    std::array<CardsButton*, kMedalPanels> medals_{};
    std::array<CardsButton*, 6> buttons_{};
    std::array<std::unique_ptr<QMovie>, 2> animations_;
    // Each animation frame over its background piece, made the first time the frame shows.
    std::array<QHash<int, QImage>, 2> animationFrames_;
    // Every flame box (candle, flame, strip frame) as it appears: background, candlestick, flame.
    // Made once per build, so a refresh only copies six small pictures.
    std::array<std::array<std::array<QImage, kFlameFrames>, 3>, 2> flameBoxes_;
    // What the clock shows; it is drawn again only when that changes.
    struct ClockFace {
        int hour = -1;
        int minute = -1;
        bool separator = false;
        bool operator==(const ClockFace&) const = default;
    };
    ClockFace clockFace_;
    int flamePhase_ = 0;
    int boardMinuteLatch_ = -1;
    int boardPage_ = 0;
    // Per page: whether an answer came, and the last one (nothing: the request failed).
    std::array<bool, 7> boardAnswered_{};
    std::array<std::optional<BoardReading>, 7> boardReadings_;
    QString boardHint_;
    int accountState_ = 1;
};

// The candlestick and flame strip pictures of the menu.
QImage CandlestickPicture(bool left);
QImage FlameStrip();

}  // namespace kavra
