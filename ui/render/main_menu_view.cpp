/*
 * Builds and draws the main menu: one offscreen canvas holds the background, title, caption,
 * candlesticks, side icons, account lamp, two animations, flames, clock and board, and child
 * CardsButton widgets serve as club rows, header, medal panels and six menu buttons. Build must
 * run first: it copies the setup, computes the geometry, styles and places the buttons, paints the
 * canvas and starts the animations. Refresh then steps the flames, clock and board. Each drawing
 * method paints into the canvas and calls update for its own rectangle, and paintEvent copies only
 * those rectangles. Board values arrive through ShowBoardReading after DrawBoard asks for them
 * through BoardWanted.
 */
#include "ui/render/main_menu_view.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>
#include <algorithm>
#include <cmath>

#include "ui/render/menu_displays.h"
#include "ui/render/pictures.h"

namespace kavra {

namespace {

QRect ToRect(const PixelRect& r) { return QRect(r.left, r.top, r.width, r.height); }

// Tries the names in order and returns the first picture that is not null, or a null image when
// none loads. The drawing code treats a null image as nothing to draw.
QImage FirstPicture(std::initializer_list<const char*> names) {
    for (const char* name : names) {
        QImage image = Picture(QString::fromLatin1(name));
        if (!image.isNull()) return image;
    }
    return {};
}

constexpr int kAnimationCount = 2;

}  // namespace

// A medal exists only with new buttons, at a scale of at least kMedalMinScale, for panels
// 1..kMedalPanels. Its name is GMEDAL plus a two-digit number, so panel 3 gives "GMEDAL03".
QImage MedalPicture(int panel, bool newButtons, double scaleK) {
    if (!newButtons || scaleK < kMedalMinScale || panel < 1 || panel > kMedalPanels) return {};
    return Picture(QStringLiteral("GMEDAL%1").arg(panel, 2, 10, QLatin1Char('0')));
}

QImage CandlestickPicture(bool left) {
    return left ? FirstPicture({"GSvLeft", "ImageSvLeft", "GCandle", "Candlestick"})
                : FirstPicture({"GSvRight", "ImageSvRight", "GCandle", "Candlestick"});
}

// The strip is loaded and given its green transparency on the first call only; later calls return
// the same kept image.
QImage FlameStrip() {
    static const QImage strip = WithGreenTransparent(FirstPicture({"GFlame", "GFlames", "FlameStrip"}));
    return strip;
}

// Club rows emit MemberClicked with a 1-based slot, and only while the texts last applied mark
// that row active. The header and medal panels let mouse events pass through them, and the medals
// start hidden.
MainMenuView::MainMenuView(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent, true);
    setMouseTracking(true);
    for (int i = 0; i < kClubRows; ++i) {
        rows_[i] = new CardsButton(this);
        rows_[i]->setFocusPolicy(Qt::NoFocus);
        connect(rows_[i], &QPushButton::clicked, this, [this, i] {
            if (texts_.rowActive[i]) emit MemberClicked(i + 1);
        });
    }
    header_ = new CardsButton(this);
    header_->setAttribute(Qt::WA_TransparentForMouseEvents, true);
    header_->setFocusPolicy(Qt::NoFocus);
    for (auto*& panel : medals_) {
        panel = new CardsButton(this);
        panel->setAttribute(Qt::WA_TransparentForMouseEvents, true);
        panel->setFocusPolicy(Qt::NoFocus);
        panel->hide();
    }
    // Button() finds a button by the enum's integer value, so this list must hold the values 0..5
    // in order. Otherwise Button(which) would return a button that emits a different MenuButton.
    const MenuButton order[] = {MenuButton::TopTen, MenuButton::Options, MenuButton::History,
                                MenuButton::Mode,   MenuButton::Exit,    MenuButton::NewPlayer};
    for (int i = 0; i < 6; ++i) {
        buttons_[i] = new CardsButton(this);
        buttons_[i]->setFocusPolicy(Qt::NoFocus);
        const MenuButton which = order[i];
        connect(buttons_[i], &QPushButton::clicked, this, [this, which] { emit MenuButtonClicked(which); });
    }
}

MainMenuView::~MainMenuView() = default;

CardsButton* MainMenuView::Button(MenuButton which) const { return buttons_[static_cast<int>(which)]; }

// Slots are 1-based, as in MemberClicked: slot 1 is rows_[0].
CardsButton* MainMenuView::Row(int slot) const { return rows_[slot - 1]; }

QImage MainMenuView::Piece(const QRect& rect) const {
    return BackgroundPiece(setup_.background, rect, setup_.windowColour);
}

// Restores the background under rect before drawing, so a new picture never lands on the old one.
// With scaled, the picture is stretched over the whole of rect; otherwise it keeps its own size
// from the top-left corner.
void MainMenuView::DrawPiece(const QRect& rect, const QImage& picture, bool scaled) {
    QPainter painter(&canvas_);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.drawImage(rect.topLeft(), Piece(rect));
    if (picture.isNull()) return;
    if (scaled) {
        painter.drawImage(rect, picture);
    } else {
        painter.drawImage(rect.topLeft(), picture);
    }
}

// In design 1, every button takes the DCards scheme and the design's text colour. The header and
// medal panels then set their own font colour again, so their colours win over design 1's. Only
// those two use light 50, and only in design 1.
void MainMenuView::StyleButtons() {
    const bool design1 = setup_.mainMenuDesign == 1;
    const auto style = [&](CardsButton* button, TColorSB scheme, const QColor& text, const QFont& font, int light) {
        button->SetColorSB(design1 ? DCards : scheme);
        button->SetFontColor(design1 ? setup_.design1TextColour : text);
        button->SetColorMouse(Qt::yellow);
        button->SetLightFont(true);
        button->SetKLightSB(light);
        button->SetNata(setup_.newButtons);
        button->setFont(font);
    };
    for (auto* row : rows_) style(row, DNavy, Qt::cyan, setup_.clubFont, 0);
    style(Button(MenuButton::NewPlayer), DNavy, Qt::cyan, setup_.buttonFont, 0);
    for (MenuButton which :
         {MenuButton::TopTen, MenuButton::Options, MenuButton::History, MenuButton::Mode, MenuButton::Exit}) {
        style(Button(which), DRed, Qt::white, setup_.buttonFont, 0);
    }
    const QColor headerText = design1             ? QColor(128, 50, 50)
                              : setup_.newButtons ? QColor(Qt::blue)
                                                  : QColor(200, 255, 255);
    style(header_, DBlue, headerText, setup_.clubFont, design1 ? 50 : 0);
    header_->SetFontColor(headerText);
    const QColor medalText(setup_.newButtons ? kMedalTextNewButtons : kMedalTextOldButtons);
    for (int i = 0; i < kMedalPanels; ++i) {
        style(medals_[i], DBlue, medalText, setup_.clubFont, design1 ? 50 : 0);
        medals_[i]->SetFontColor(medalText);
        medals_[i]->SetGlyph(MedalPicture(i + 1, setup_.newButtons, setup_.layout.ScaleK));
    }
}

void MainMenuView::PlaceButtons() {
    for (int i = 0; i < kClubRows; ++i) rows_[i]->setGeometry(ToRect(geometry_.Rows[i]));
    header_->setGeometry(ToRect(geometry_.Header));
    for (int i = 0; i < kMedalPanels; ++i) medals_[i]->setGeometry(ToRect(geometry_.Medals[i]));
    Button(MenuButton::TopTen)->setGeometry(ToRect(geometry_.TopTen));
    Button(MenuButton::Options)->setGeometry(ToRect(geometry_.Options));
    Button(MenuButton::History)->setGeometry(ToRect(geometry_.History));
    Button(MenuButton::Mode)->setGeometry(ToRect(geometry_.Mode));
    Button(MenuButton::Exit)->setGeometry(ToRect(geometry_.Exit));
    Button(MenuButton::NewPlayer)->setGeometry(ToRect(geometry_.NewPlayer));
}

// Every button first gets the full font back, so a size left by an earlier, longer text does not
// carry over. For example, with a 20-pixel font and one caption that fits only at 16 pixels, all
// six buttons get 16. This depends on the captions already being set.
void MainMenuView::ShareButtonFont() {
    // The menu's buttons are one row of equals: a caption that would shrink alone (a long
    // translation) takes the others down with it, so that all read in one size.
    int size = setup_.buttonFont.pixelSize();
    for (CardsButton* button : buttons_) {
        button->setFont(setup_.buttonFont);
        size = std::min(size, button->CaptionFont().pixelSize());
    }
    QFont shared = setup_.buttonFont;
    shared.setPixelSize(size);
    for (CardsButton* button : buttons_) button->setFont(shared);
}

// The texts are kept because the row click handlers and the tooltips read them later.
// ShareButtonFont runs after all six button captions are set, because it measures them.
void MainMenuView::ApplyTexts(const MenuTexts& texts) {
    texts_ = texts;
    Button(MenuButton::NewPlayer)->setText(texts.newPlayer);
    Button(MenuButton::TopTen)->setText(texts.topTen);
    Button(MenuButton::Options)->setText(texts.options);
    Button(MenuButton::History)->setText(texts.history);
    Button(MenuButton::Mode)->setText(texts.mode);
    Button(MenuButton::Exit)->setText(texts.exit);
    ShareButtonFont();
    header_->setText(texts.header);
    for (int i = 0; i < kMedalPanels; ++i) medals_[i]->setText(texts.medalRows[i]);
    for (int i = 0; i < kClubRows; ++i) {
        rows_[i]->setText(texts.rows[i]);
        rows_[i]->setCursor(texts.rowActive[i] ? Qt::PointingHandCursor : Qt::ArrowCursor);
    }
}

QImage MainMenuView::SideIconPicture(SideIcon which) const {
    switch (which) {
        case SideIcon::Help:
            return FirstPicture({"Help48", "GHelp48", "Help"});
        case SideIcon::Account:
            return Picture("Account48");
        case SideIcon::MoreGames:
            return Picture("AdvGiftG");
        case SideIcon::Support:
            return Picture("AdvGiftR");
        case SideIcon::Download:
            return FirstPicture({"GooglePlay", "Android"});
        case SideIcon::WorldTopTen:
            return Picture("Earth48");
        case SideIcon::Statistics:
            return Picture("Stats");
        case SideIcon::Tournament:
            return Picture("GTour48");
    }
    return {};
}

// A state outside 1..3 becomes 1. This also keeps the index texts_.accountHints[accountState_ - 1]
// in event() within 0..2. The state is stored even before the canvas exists, so DrawStatic can
// draw it later. The lamp (red, yellow or green for 1, 2 or 3) fills the icon's top-right square:
// half the icon's width, so 24 pixels on a 48-pixel icon.
void MainMenuView::DrawAccountIcon(int state) {
    if (state < 1 || state > 3) state = 1;
    accountState_ = state;
    const QRect rect = ToRect(geometry_.SideIcons[static_cast<int>(SideIcon::Account)]);
    if (canvas_.isNull()) return;
    DrawPiece(rect, SideIconPicture(SideIcon::Account), true);
    const QImage lamp = Picture(state == 1 ? "LampR24" : state == 2 ? "LampY24" : "LampG24");
    if (!lamp.isNull()) {
        QPainter painter(&canvas_);
        painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
        const int side = rect.width() / 2;
        painter.drawImage(QRect(rect.left() + rect.width() - side, rect.top(), side, side), lamp);
    }
    update(rect);
}

// Makes a new canvas at the table's size and paints all the fixed parts in order: window colour,
// background, title, caption, club title, candlesticks, side icons, then the account icon with its
// lamp.
void MainMenuView::DrawStatic() {
    canvas_ = QImage(setup_.layout.TableW, setup_.layout.TableH, QImage::Format_ARGB32_Premultiplied);
    canvas_.fill(setup_.windowColour);
    {
        QPainter painter(&canvas_);
        if (!setup_.background.isNull()) painter.drawImage(0, 0, setup_.background);
    }
    DrawPiece(ToRect(geometry_.Title), QImage(), false);
    if (!setup_.title.isNull()) {
        QPainter painter(&canvas_);
        painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
        const QRect box = ToRect(geometry_.Title);
        // The title keeps its aspect and is centred in its box: a 400 x 100 picture in a 300 x 150
        // box becomes 300 x 75.
        const QSize size = setup_.title.size().scaled(box.size(), Qt::KeepAspectRatio);
        painter.drawImage(QRect(box.center().x() - size.width() / 2, box.center().y() - size.height() / 2, size.width(),
                                size.height()),
                          setup_.title);
    }
    DrawPiece(ToRect(geometry_.Caption), setup_.caption, true);
    DrawPiece(ToRect(geometry_.ClubTitle), setup_.clubTitle, true);
    DrawPiece(ToRect(geometry_.CandleLeft), Candlestick(0), false);
    DrawPiece(ToRect(geometry_.CandleRight), Candlestick(1), false);
    for (int i = 0; i < kSideIcons; ++i) {
        const auto which = static_cast<SideIcon>(i);
        if (which == SideIcon::Account) continue;
        DrawPiece(ToRect(geometry_.SideIcons[i]), SideIconPicture(which), true);
    }
    DrawAccountIcon(accountState_);
}

// With no movie, only the background is drawn. Otherwise the finished piece for each frame number
// (background plus frame) is kept, and later loops copy that piece instead of drawing the frame
// again. Build clears these kept pieces.
void MainMenuView::DrawAnimationFrame(int which) {
    const QRect rect = ToRect(which == 0 ? geometry_.AnimationLeft : geometry_.AnimationRight);
    QMovie* movie = animations_[which].get();
    if (!movie) {
        DrawPiece(rect, QImage(), false);
        update(rect);
        return;
    }
    const int number = movie->currentFrameNumber();
    auto found = animationFrames_[which].constFind(number);
    if (found == animationFrames_[which].constEnd()) {
        // The frames grow with the menu's pictures on the larger windows.
        DrawPiece(rect, movie->currentImage(), movie->currentImage().size() != rect.size());
        found = animationFrames_[which].insert(number, canvas_.copy(rect));
    } else {
        QPainter painter(&canvas_);
        painter.drawImage(rect.topLeft(), *found);
    }
    update(rect);
}

void MainMenuView::Build(const MenuSetup& setup, const MenuTexts& texts) {
    setup_ = setup;
    accountState_ = setup.accountState;
    geometry_ = ComputeMenuGeometry(setup.layout, setup.calendarShown);
    resize(setup.layout.TableW, setup.layout.TableH);
    StyleButtons();
    PlaceButtons();
    DrawStatic();
    ApplyTexts(texts);

    const char* names[kAnimationCount] = {"GifMenu1", "GifMenu2"};
    for (int i = 0; i < kAnimationCount; ++i) {
        animationFrames_[i].clear();
        // The grown animations play the frames made twice as large.
        if (geometry_.PictureScale > 1.0) {
            // On the grown layout, tries the ":/GifMenu1L" style resource first and falls back to
            // the plain name if it is not valid.
            animations_[i] = std::make_unique<QMovie>(QStringLiteral(":/") + names[i] + QLatin1Char('L'));
            if (!animations_[i]->isValid()) animations_[i].reset();
        }
        if (!animations_[i]) animations_[i] = std::make_unique<QMovie>(QStringLiteral(":/") + names[i]);
        // Each frame is decoded once; later rounds of the loop show the kept frames.
        animations_[i]->setCacheMode(QMovie::CacheAll);
        // When neither resource loads, the slot shows only its background, and no frameChanged
        // connection is made.
        if (!animations_[i]->isValid()) {
            animations_[i].reset();
            DrawAnimationFrame(i);
            continue;
        }
        connect(animations_[i].get(), &QMovie::frameChanged, this, [this, i] { DrawAnimationFrame(i); });
        // Jumping to frame 0 gives a frame to draw even when animation is off and the movie never
        // starts.
        animations_[i]->jumpToFrame(0);
        if (setup.gifAnimationOn) animations_[i]->start();
        DrawAnimationFrame(i);
    }

    // A latch of -1 lets the first Refresh at second 1 turn the board. Resetting clockFace_ keeps
    // DrawClock from skipping a face that an earlier Build drew.
    flamePhase_ = 0;
    boardMinuteLatch_ = -1;
    clockFace_ = ClockFace();
    PrepareFlames();
    const QDateTime now = QDateTime::currentDateTime();
    if (geometry_.ClocksShown) {
        DrawClock(now);
        // The page comes from the minute, in 1..7: minute 23 gives 23 % 7 + 1 = 3.
        DrawBoard(now.time().minute() % 7 + 1);
    }
    DrawFlames();
    for (auto* row : rows_) row->show();
    header_->show();
    for (auto* button : buttons_) button->show();
    // The title picture stands where the medal panels would.
    for (auto* panel : medals_) panel->hide();
    update();
}

// On the grown layout, tries the large pictures first. If the picture differs from the stick's
// box, it is stretched to fit exactly, without keeping its aspect.
QImage MainMenuView::Candlestick(int candle) const {
    // Grown candlesticks are drawn from the pictures made twice as large.
    QImage picture;
    if (geometry_.CandleScale > 1.0) picture = Picture(candle == 0 ? "GSvLeftL" : "GSvRightL");
    if (picture.isNull()) picture = CandlestickPicture(candle == 0);
    const QRect stick = ToRect(candle == 0 ? geometry_.CandleLeft : geometry_.CandleRight);
    if (picture.isNull() || picture.size() == stick.size()) return picture;
    return picture.scaled(stick.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// The flame's offset from the stick's top-left corner and its size are both multiplied by
// CandleScale and rounded with lround. For example, at scale 1.5 an offset of (10, 5) becomes (15,
// 8).
QRect MainMenuView::FlameBox(int candle, int flame) const {
    const QRect stick = ToRect(candle == 0 ? geometry_.CandleLeft : geometry_.CandleRight);
    const QPoint offset = FlameOffsets()[static_cast<std::size_t>(flame)];
    const double scale = geometry_.CandleScale;
    const auto scaled = [scale](int value) { return static_cast<int>(std::lround(value * scale)); };
    return QRect(stick.topLeft() + QPoint(scaled(offset.x()), scaled(offset.y())),
                 QSize(scaled(kFlameWidth), scaled(kFlameHeight)));
}

// Empties every kept bitmap first, so with no background they stay null and DrawFlames also does
// nothing. Otherwise each of 3 flames per candle gets one bitmap per frame: the background piece,
// then the part of the candlestick under the box, then slice k of the strip, of width
// strip.width() / kFlameFrames, stretched over the box.
void MainMenuView::PrepareFlames() {
    for (auto& candle : flameBoxes_) {
        for (auto& flame : candle) flame.fill(QImage());
    }
    if (setup_.background.isNull()) return;
    // Loaded once for all calls and all Builds; when it is null, the normal strip is used instead.
    static const QImage largeStrip = WithGreenTransparent(Picture("GFlamesL"));
    const QImage strip = geometry_.CandleScale > 1.0 && !largeStrip.isNull() ? largeStrip : FlameStrip();
    const QSize frameSize(strip.width() / kFlameFrames, strip.height());
    for (int candle = 0; candle < 2; ++candle) {
        const QRect stick = ToRect(candle == 0 ? geometry_.CandleLeft : geometry_.CandleRight);
        const QImage stickPicture = Candlestick(candle);
        for (int flame = 0; flame < 3; ++flame) {
            const QRect rect = FlameBox(candle, flame);
            for (int frame = 0; frame < kFlameFrames; ++frame) {
                QImage bitmap = Piece(rect);
                QPainter painter(&bitmap);
                painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
                // The candlestick itself lies under the flame's box.
                if (!stickPicture.isNull()) painter.drawImage(stick.topLeft() - rect.topLeft(), stickPicture);
                if (!strip.isNull()) {
                    painter.drawImage(QRect(QPoint(0, 0), rect.size()), strip,
                                      QRect(QPoint(frame * frameSize.width(), 0), frameSize));
                }
                flameBoxes_[candle][flame][frame] = bitmap;
            }
        }
    }
}

// Each kept bitmap already holds the background and the candlestick, so copying it over the canvas
// replaces the previous flame with no restore. The phase moves on by one each call and wraps at
// kFlamePhases.
void MainMenuView::DrawFlames() {
    if (setup_.background.isNull() || canvas_.isNull()) return;
    QPainter painter(&canvas_);
    for (int candle = 0; candle < 2; ++candle) {
        QRect flames;
        for (int flame = 0; flame < 3; ++flame) {
            const QRect box = FlameBox(candle, flame);
            painter.drawImage(box.topLeft(), flameBoxes_[candle][flame][FlameFrame(candle, flame, flamePhase_)]);
            flames |= box;
        }
        // One piece per candle: the gaps between its flames are few pixels, each piece a round trip.
        update(flames);
    }
    flamePhase_ = (flamePhase_ + 1) % kFlamePhases;
}

// Nothing is drawn when ScaleK is below 1.6. The display is redrawn only when the hour, the minute
// or the separator's visibility differs from the face drawn last, so frequent calls cost little in
// between.
void MainMenuView::DrawClock(const QDateTime& now) {
    const QRect rect = ToRect(geometry_.Clock);
    if (setup_.layout.ScaleK < 1.6) return;
    const ClockFace face{now.time().hour(), now.time().minute(), ClockSeparatorShown(now.time().msec())};
    if (face == clockFace_) return;
    clockFace_ = face;
    QImage display = Piece(rect);
    DrawClockOn(display, now.time().hour(), now.time().minute(), now.time().msec());
    QPainter painter(&canvas_);
    painter.drawImage(rect.topLeft(), display);
    update(rect);
}

// The stored reading for the page is drawn at once. BoardWanted is then asked for a fresh one, and
// the answer comes back through ShowBoardReading.
void MainMenuView::DrawBoard(int page) {
    if (setup_.layout.ScaleK < 1.6) return;
    // The points balance needs a logged-in account; otherwise the club members are shown.
    if (page == 6 && accountState_ < 2) page = 7;
    boardPage_ = page;
    DrawBoardReading();
    if (BoardWanted) BoardWanted(page);
}

// Pages outside 1..7 are ignored. An empty reading still marks the page as answered, which shows
// as no connection. The board is redrawn only when that page is showing and the board is visible.
void MainMenuView::ShowBoardReading(int page, std::optional<BoardReading> reading) {
    if (page < 1 || page > 7) return;
    boardAnswered_[static_cast<std::size_t>(page - 1)] = true;
    boardReadings_[static_cast<std::size_t>(page - 1)] = std::move(reading);
    if (page == boardPage_ && geometry_.ClocksShown && setup_.layout.ScaleK >= 1.6) DrawBoardReading();
}

// With no reading and no answer yet, the board shows "00" with the plain hint; an answer with no
// reading adds the no-connection text. Page 1 adds the letters IQ. Page 2 shortens the count with
// ShortenedCount and shows D with a unit letter. A face picture is drawn at (90, 10): the man's
// for 'M', the woman's for any other non-zero value.
void MainMenuView::DrawBoardReading() {
    const int page = boardPage_;
    const BoardPage board = BoardPageFor(page);
    const std::optional<BoardReading>& reading = boardReadings_[static_cast<std::size_t>(page - 1)];
    QString value = QStringLiteral("00");
    QString letters;
    QString unitLetter;
    boardHint_ = texts_.boardHints[page - 1];
    if (reading) {
        value = reading->value;
        boardHint_ += reading->name;
        if (page == 1) letters = QStringLiteral("IQ");
        if (page == 2) {
            const auto shortened = ShortenedCount(value.toLongLong());
            value = shortened.first;
            letters = QStringLiteral("D");
            unitLetter = shortened.second;
        }
    } else if (boardAnswered_[static_cast<std::size_t>(page - 1)]) {
        boardHint_ += texts_.noConnect;
    }
    const QRect rect = ToRect(geometry_.Board);
    QImage display = Piece(rect);
    DrawBoardOn(display, board, value, letters, unitLetter);
    if (reading && reading->sex) {
        QPainter face(&display);
        face.drawImage(90, 10, Picture(reading->sex == 'M' ? "FaceMan16" : "FaceWoman16"));
    }
    QPainter painter(&canvas_);
    painter.drawImage(rect.topLeft(), display);
    update(rect);
}

// The flames step on every call. The clock and board change only while the clocks are shown. The
// board turns a page once a minute, at second 1; the latch stops further calls in that same second
// from turning it again. For example, at 12:23:01 page 3 is drawn once.
void MainMenuView::Refresh(const QDateTime& now) {
    DrawFlames();
    if (!geometry_.ClocksShown) return;
    DrawClock(now);
    const int minute = now.time().minute();
    if (now.time().second() == 1 && boardMinuteLatch_ != minute) {
        boardMinuteLatch_ = minute;
        DrawBoard(minute % 7 + 1);
    }
}

// Before Build there is no canvas, so the window colour is shown instead.
void MainMenuView::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    if (canvas_.isNull()) {
        painter.fillRect(rect(), setup_.windowColour);
        return;
    }
    // The canvas is opaque, so a plain copy shows it; only the changed pieces are copied.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    for (const QRect& rect : event->region()) painter.drawImage(rect.topLeft(), canvas_, rect);
}

// Side icons are checked first, and the first one holding the point wins; the caption comes next,
// and any other press goes to the base class.
void MainMenuView::mousePressEvent(QMouseEvent* event) {
    // The right button belongs to the pop-up menus.
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    const QPoint at = event->position().toPoint();
    for (int i = 0; i < kSideIcons; ++i) {
        if (ToRect(geometry_.SideIcons[i]).contains(at)) {
            emit SideIconClicked(static_cast<SideIcon>(i));
            return;
        }
    }
    if (ToRect(geometry_.Caption).contains(at)) {
        emit CaptionClicked();
        return;
    }
    QWidget::mousePressEvent(event);
}

// When icons overlap, the later one's hint wins, and the board's hint wins over both while the
// clocks are shown. An empty hint hides the tooltip. The event is always consumed.
bool MainMenuView::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        QString hint;
        for (int i = 0; i < kSideIcons; ++i) {
            if (ToRect(geometry_.SideIcons[i]).contains(help->pos())) {
                hint = static_cast<SideIcon>(i) == SideIcon::Account ? texts_.accountHints[accountState_ - 1]
                                                                     : texts_.iconHints[i];
            }
        }
        if (geometry_.ClocksShown && ToRect(geometry_.Board).contains(help->pos())) hint = boardHint_;
        if (hint.isEmpty()) {
            QToolTip::hideText();
        } else {
            QToolTip::showText(help->globalPos(), hint, this);
        }
        return true;
    }
    return QWidget::event(event);
}

}  // namespace kavra
