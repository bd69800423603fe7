/*
 * Draws the whole table into an off-screen canvas image, and paintEvent only copies the dirty part
 * of that image to the widget. Each Draw or Say method first refills its own area with the window
 * colour and background picture, then paints pictures and text over it, then marks that area for
 * repainting. ApplyWindowSize must run first: it loads the pictures, computes the geometry from
 * them and creates the canvas, and several methods return early while the canvas is still null.
 * PrepareTable and HideTableControls switch whether RedrawAll paints the table. The action buttons
 * and chat controls are child widgets placed from the same geometry, and they report to the
 * session through signals.
 */
#include "ui/table/table_view.h"

#include "ui/render/fonts.h"

#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QRegularExpression>

#include "records/settings.h"
#include "ui/graphics/cards_button.h"
#include "ui/media/sound_effects.h"
#include "ui/render/pictures.h"
#include "ui/render/placed_text.h"
#include "ui/table/qt_text.h"

namespace kavra {
namespace {

// The colour of the pot amount under the bank picture in DrawInfoPanel.
const QColor kMaroon(128, 0, 0);
// Design pixels kept free on each side of the hand counter, so the room for the counter is the
// panel width minus 2 * Sc(6).
constexpr int kInfoPanelTextMargin = 6;
constexpr int kWaitNoticeWidth =
    350;  // the notice bar "AdvBar3"  // design pixels kept clear inside the deck panel's frame

// Maps a colour letter to the base name of a speech bar picture; any letter not listed gets the
// yellow bar, the same as 'y'. Larger windows add "B" to the name in SaySeat.
QString SpeechPictureName(char letter) {
    switch (letter) {
        case 'b':
            return QStringLiteral("SPBlue");
        case 'g':
            return QStringLiteral("SPGreen");
        case 'r':
            return QStringLiteral("SPRed");
        case 'y':
            return QStringLiteral("SPYellow");
        case 'o':
            return QStringLiteral("SPFiolet");
        default:
            return QStringLiteral("SPYellow");
    }
}

// A bar picture when the build has none: a rounded, shaded strip of the colour.
QImage StandInBar(char letter, QSize size) {
    // Starts fully transparent, so the table shows through outside the rounded ends.
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    // Uses the same letters as SpeechPictureName, and every other letter falls back to yellow in
    // the same way.
    QColor colour = letter == 'b'   ? QColor(30, 70, 200)
                    : letter == 'r' ? QColor(190, 20, 20)
                    : letter == 'g' ? QColor(20, 140, 40)
                    : letter == 'o' ? QColor(130, 40, 170)
                                    : QColor(200, 160, 0);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient shade(0, 0, 0, size.height());
    shade.setColorAt(0, colour.lighter(140));
    shade.setColorAt(1, colour.darker(130));
    p.setBrush(shade);
    p.setPen(QPen(colour.darker(170), 1));
    // The half-pixel offset and the size reduced by one keep the one-pixel pen inside the image. A
    // radius of half the height makes both ends semicircles.
    p.drawRoundedRect(QRectF(0.5, 0.5, size.width() - 1, size.height() - 1), size.height() / 2.0, size.height() / 2.0);
    return image;
}

}  // namespace

// The later rules override the earlier ones. The variant is clamped to 0..6, so a stored 9 gives
// the last colour; Background 0 forces green whatever the variant is; MainMenuDesign 1 overrides
// both with purple.
QColor WindowColourFor(const Settings& settings) {
    static const QColor kVariantColours[] = {{0, 128, 0},   {128, 0, 0}, {128, 64, 0}, {128, 128, 0},
                                             {0, 128, 128}, {0, 0, 128}, {128, 0, 128}};
    QColor colour = kVariantColours[std::clamp(settings.BackgroundVariant, 0, 6)];
    if (settings.Background == 0) colour = QColor(0, 128, 0);
    if (settings.MainMenuDesign == 1) colour = QColor(120, 0, 200);
    return colour;
}

TableView::TableView(const Game& game, Settings& settings, TablePictures& pictures, SoundEffects* effects,
                     QWidget* parent)
    : QWidget(parent), game_(game), settings_(settings), pictures_(pictures), effects_(effects) {
    ShowLiveTable();
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The faces the settings name may not exist here; fall back on faces that do.
    if (QFont::substitute(QStringLiteral("Comic Sans MS")) == QStringLiteral("Comic Sans MS")) {
        InstallFontSubstitutes();
    }
    startFoldButton_ = new CardsButton(this);
    callButton_ = new CardsButton(this);
    raiseButton_ = new CardsButton(this);
    startFoldButton_->setObjectName(QStringLiteral("StartFoldButton"));
    callButton_->setObjectName(QStringLiteral("CallButton"));
    raiseButton_->setObjectName(QStringLiteral("RaiseButton"));
    // The buttons stay hidden until ApplyButtons shows the ones the table needs.
    for (CardsButton* button : {startFoldButton_, callButton_, raiseButton_}) {
        // Silver text on a disabled action button, so the player sees at once which ones wait for him.
        button->SetGrayDis(true);
        button->hide();
    }
    salute_ = new TouchSalute(pictures_.appFolder, this);
    // The end of a burst may be the last thing a held step waits for, so FramesDone is emitted
    // here whenever Playing() reports that no frames are running.
    connect(salute_, &TouchSalute::Finished, this, [this] {
        if (!Playing()) emit FramesDone();
    });
    const auto clicked = [this](ActionButton button, const QString& caption) {
        // The burst plays first; the click's step waits its turn meanwhile, as it does behind frames.
        // Ending an earlier burst may run an earlier click's step and change the caption, so the
        // caption the person clicked is taken before.
        HoldButtonsForStep(button);
        if (settings_.SaluteOnButtons) {
            salute_->SetAppFolder(pictures_.appFolder);
            salute_->PlayAtPointer();
        }
        emit ActionButtonClicked(button, caption);
    };
    connect(startFoldButton_, &QPushButton::clicked, this,
            [this, clicked] { clicked(ActionButton::kStartFold, startFoldButton_->text()); });
    connect(callButton_, &QPushButton::clicked, this,
            [this, clicked] { clicked(ActionButton::kCall, callButton_->text()); });
    connect(raiseButton_, &QPushButton::clicked, this,
            [this, clicked] { clicked(ActionButton::kRaise, raiseButton_->text()); });
    chatEdit_ = new QLineEdit(this);
    chatEdit_->setObjectName(QStringLiteral("chatEdit"));
    // Caps what the player can type into one chat line.
    chatEdit_->setMaxLength(kChatMaxLength);
    chatEdit_->hide();
    chatSend_ = new CardsButton(this);
    chatSend_->setObjectName(QStringLiteral("chatSend"));
    chatSend_->setText(QStringLiteral(">"));
    chatSend_->hide();
    // Lets eventFilter see key presses aimed at the send button.
    chatSend_->installEventFilter(this);
    connect(chatEdit_, &QLineEdit::returnPressed, this, &TableView::SendChatField);
    connect(chatSend_, &QPushButton::clicked, this, &TableView::SendChatField);
    // Single-shot, so each step that needs another tick must start the timer again. A timeout with
    // onTimer_ set to null does nothing.
    frameTimer_.setSingleShot(true);
    // Flights wait single milliseconds between steps.
    frameTimer_.setTimerType(Qt::PreciseTimer);
    connect(&frameTimer_, &QTimer::timeout, this, [this] {
        if (onTimer_) (this->*onTimer_)();
    });
    ApplyWindowColour();
}

TableView::~TableView() = default;

// Without a word function the English text is returned unchanged.
std::string TableView::Word(std::string_view english) const {
    return game_.word ? game_.word(english) : std::string(english);
}

void TableView::ApplyWindowColour() {
    windowColour_ = WindowColourFor(settings_);
    update();
}

// Pictures load before the geometry is computed, because TableGeometryFor reads pictures_.wideSet.
// The canvas is created anew at the table size, which discards everything drawn on the old one, so
// RedrawAll closes the method.
void TableView::ApplyWindowSize(const LayoutValues& layout) {
    pictures_.LoadBackground(settings_.TableDesign, settings_, layout);
    pictures_.LoadFaces(settings_, layout);
    pictures_.LoadBacks(settings_, layout);
    geometry_ = TableGeometryFor(layout, pictures_.wideSet, game_.role().sharesSteps);
    setFixedSize(layout.TableW, layout.TableH);
    canvas_ = QImage(layout.TableW, layout.TableH, QImage::Format_RGB32);
    // The small window keeps the full font factor and larger windows use 0.9. For example, if
    // FontSize gives 20 and ScaleK is 1.5, the size is 20 * 1.5 * 0.9 = 27 before RoundEven.
    const double fontFactor = layout.WindowSize == kSmallWindowSize ? 1.0 : 0.9;
    const int buttonFont = RoundEven(FontSize(20, settings_.FontLargeScale) * layout.ScaleK * fontFactor);
    // Slot 0 is left empty so that indices 1..3 match geometry_.button. Only the middle one (i ==
    // 2, the call button) is bold.
    std::array<CardsButton*, 4> buttons{nullptr, startFoldButton_, callButton_, raiseButton_};
    for (int i = 1; i <= 3; ++i) {
        const PixelRect& r = geometry_.button[static_cast<std::size_t>(i)];
        buttons[static_cast<std::size_t>(i)]->setGeometry(r.left, r.top, r.width, r.height);
        buttons[static_cast<std::size_t>(i)]->setFont(LargeFont(buttonFont, i == 2));
    }
    PlaceChatControls();
    RedrawAll();
}

void TableView::PlaceChatControls() {
    const PixelRect& memo = geometry_.memo;
    const int bottom = memo.top + memo.height;
    // The edit field is Sc(20) high and is centred in the Sc(35) row of the send button: at scale
    // 1 it sits 1 + RoundEven(7.5) pixels below the memo. It leaves Sc(36) on the right for the
    // button.
    chatEdit_->setGeometry(memo.left, bottom + Sc(1) + RoundEven((Sc(35) - Sc(20)) / 2.0), memo.width - Sc(36), Sc(20));
    chatEdit_->setFont(SmallFont(FontSize(Sc(14), settings_.FontSmallScale)));
    chatSend_->setGeometry(memo.left + memo.width - Sc(35), bottom + Sc(1), Sc(35), Sc(35));
    chatSend_->setFont(LargeFont(FontSize(Sc(16), settings_.FontLargeScale), true));
}

// Empty text, or text typed while chat is disabled, stays in the field. The field is cleared
// before the signal so that a handler sees it empty.
void TableView::SendChatField() {
    const QString text = chatEdit_->text();
    if (text.isEmpty() || !chatEnabled_) return;
    chatEdit_->clear();
    emit ChatLineEntered(text);
}

void TableView::SetChatEnabled(bool on) {
    chatEnabled_ = on;
    chatEdit_->setEnabled(on);
    chatSend_->setEnabled(on);
}

// Only observes: printable keys typed on the send button are forwarded, and the event still goes
// on to the button because the base filter's result is returned.
bool TableView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == chatSend_ && event->type() == QEvent::KeyPress) {
        const QString typed = static_cast<QKeyEvent*>(event)->text();
        // A single printable character below 128, so the cast to char keeps it whole.
        if (typed.size() == 1 && typed[0].unicode() < 128 && typed[0].isPrint()) {
            emit SendButtonKeyTyped(static_cast<char>(typed[0].unicode()));
        }
    }
    return QWidget::eventFilter(watched, event);
}

// While the table is hidden or has no canvas the lines are only stored; the next RedrawAll draws
// them.
void TableView::SetMemoLines(const std::array<MemoLine, 4>& lines) {
    memoLines_ = lines;
    if (controlsShown_ && !canvas_.isNull()) DrawMemoFrame();
}

// Returns the full texts joined by newlines, but only when at least one shown line is shorter than
// its full text; otherwise it returns an empty string. Empty lines are skipped and a line with no
// whole text counts as complete.
QString TableView::MemoHint() const {
    bool shortened = false;
    QStringList whole;
    for (const MemoLine& line : memoLines_) {
        if (line.text.isEmpty()) continue;
        const QString full = line.whole.isEmpty() ? line.text : line.whole;
        shortened = shortened || full != line.text;
        whole.append(full);
    }
    return shortened ? whole.join(QLatin1Char('\n')) : QString();
}

// Gives the width in design pixels by dividing by ScaleK. A ScaleK that is not positive, as before
// any layout is applied, counts as 1 so there is no division by zero.
double TableView::MemoTextWidth(const QString& text) const {
    const QFont font = SmallFont(FontSize(Sc(14), settings_.FontSmallScale));
    const double scale = geometry_.layout.ScaleK > 0 ? geometry_.layout.ScaleK : 1.0;
    return QFontMetrics(font).horizontalAdvance(text) / scale;
}

// The pixel size is held at 1 or more, because QFont needs a positive pixel size.
QFont TableView::LargeFont(int pixelHeight, bool bold) const {
    QFont font(QString::fromStdString(settings_.FontLargeName));
    font.setPixelSize(std::max(1, pixelHeight));
    font.setBold(bold);
    return font;
}

QFont TableView::SmallFont(int pixelHeight, bool bold) const {
    QFont font(QString::fromStdString(settings_.FontSmallName));
    font.setPixelSize(std::max(1, pixelHeight));
    font.setBold(bold);
    return font;
}

// The colour goes down in both cases, so parts of the area that the background picture does not
// cover, or covers with transparency, show the window colour.
void TableView::FillBackground(QPainter& painter, const QRect& area) {
    if (pictures_.background.isNull()) {
        painter.fillRect(area, windowColour_);
        return;
    }
    painter.fillRect(area, windowColour_);
    painter.drawImage(area.topLeft(), pictures_.background, area);
}

void TableView::RefreshArea(const QRect& area) { update(area); }

// Paints nothing itself. The whole dirty rectangle is copied from the canvas, which is why the
// widget can be marked as painting opaquely.
void TableView::paintEvent(QPaintEvent* event) {
    ++paintCount_;
    QPainter painter(this);
    painter.drawImage(event->rect().topLeft(), canvas_, event->rect());
}

void TableView::DrawInfoPanel() {
    if (canvas_.isNull()) return;
    const QRect area = Rect(geometry_.infoPanel);
    QPainter painter(&canvas_);
    FillBackground(painter, area);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The small window draws the frame at its own size; larger windows stretch it to the panel.
    const QImage frame = Picture(SmallWindow() ? QStringLiteral("RamkaABSm") : QStringLiteral("RamkaABBg"));
    if (!frame.isNull()) {
        if (SmallWindow()) painter.drawImage(area.topLeft(), frame);
        else painter.drawImage(area, frame);
    }
    const TableState& t = shown_->table;
    painter.setPen(QColor(0, 0, 255));
    const QString word = Utf8(game_.word ? game_.word("Game") : std::string("Game"));
    const QString counter = word + QLatin1Char(' ') + QString::number(t.HandsInSession);
    // A long word or a large font is drawn smaller rather than cut at the frame.
    const int room = area.width() - 2 * Sc(kInfoPanelTextMargin);
    painter.setFont(FontFittingWidth(LargeFont(FontSize(Sc(24), settings_.FontLargeScale)), counter, room));
    DrawPlacedText(painter, QRect(area.left(), area.top() + Sc(15), area.width(), Sc(30)),
                   Qt::AlignHCenter | Qt::AlignTop, counter);
    // At ScaleK 2 and above the bank is drawn at its own size. Below that it becomes a square of
    // width minus RoundEven(35 * ScaleK): a 100-pixel panel at ScaleK 1 gives a 65-pixel bank.
    if (t.Pot != 0) {
        const QImage bank = Picture(QStringLiteral("GBank"));
        if (!bank.isNull()) {
            if (geometry_.layout.ScaleK >= 2) {
                painter.drawImage(area.left() + (area.width() - bank.width()) / 2, area.top() + Sc(45), bank);
            } else {
                const int side = area.width() - RoundEven(geometry_.layout.ScaleK * 35);
                painter.drawImage(QRect(area.left() + (area.width() - side) / 2, area.top() + Sc(45), side, side),
                                  bank);
            }
        }
        painter.setPen(kMaroon);
        painter.setFont(LargeFont(FontSize(Sc(20), settings_.FontLargeScale)));
        painter.drawText(QRect(area.left(), area.top() + Sc(120), area.width(), Sc(30)),
                         Qt::AlignHCenter | Qt::AlignTop, QString::number(t.Pot) + QStringLiteral(" $"));
    }
    RefreshArea(area);
}

// repaintField copies a field back from the panel picture at the same offset, which erases
// whatever was drawn on it. dealerMark 1 draws the dealer hand and 2 erases it. starMode 0 erases
// and redraws the red star, 2 only erases it, and any other value leaves it alone. The balance is
// always redrawn.
void TableView::DrawSeatPanel(int seat, int dealerMark, bool fullRepaint, bool clearFieldD, std::int32_t chips,
                              int starMode) {
    if (seat < 1 || seat > kSeats || canvas_.isNull()) return;
    const QRect area = Rect(geometry_.seatPanel[static_cast<std::size_t>(seat)]);
    QImage panel = Picture(SmallWindow() ? QStringLiteral("TabloSm") : QStringLiteral("TabloBg"));
    if (panel.isNull()) {
        // When no panel picture exists, a frame at the design size of 155 by 95 is drawn and then
        // scaled like a real picture.
        panel = QImage(155, 95, QImage::Format_ARGB32_Premultiplied);
        panel.fill(Qt::transparent);
        QPainter p(&panel);
        p.setRenderHint(QPainter::Antialiasing);
        p.setBrush(QColor(245, 235, 200));
        p.setPen(QPen(QColor(110, 70, 20), 3));
        p.drawRoundedRect(QRectF(2, 2, 151, 91), 12, 12);
    }
    const QImage sized = panel.size() == area.size()
                             ? panel
                             : panel.scaled(area.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QPainter painter(&canvas_);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    auto field = [&](int x, int y, int w, int h) { return QRect(Sc(x), Sc(y), Sc(w), Sc(h)); };
    auto repaintField = [&](const QRect& f) { painter.drawImage(area.topLeft() + f.topLeft(), sized, f); };
    if (fullRepaint) {
        FillBackground(painter, area);
        painter.drawImage(area.topLeft(), sized);
    }
    // Seats 1 and 3 use the upright hand pictures; the other seats use the sideways ones.
    const bool upright = seat == 1 || seat == 3;
    if (dealerMark == 1) {
        if (SmallWindow()) {
            const QImage hand = Picture(upright ? QStringLiteral("Hand_UpSm") : QStringLiteral("Hand_RightSm"));
            painter.drawImage(area.left() + (upright ? 22 : 18), area.top() + (upright ? 49 : 54), hand);
        } else {
            const QImage hand = Picture(upright ? QStringLiteral("Hand_Up") : QStringLiteral("Hand_Right"));
            const QRect target = upright ? QRect(area.left() + Sc(23), area.top() + Sc(49), Sc(20), Sc(30))
                                         : QRect(area.left() + Sc(18), area.top() + Sc(54), Sc(30), Sc(20));
            painter.drawImage(target, hand);
        }
    } else if (dealerMark == 2) {
        repaintField(field(15, 50, 35, 31));
    }
    if (starMode == 0 || starMode == 2) repaintField(field(55, 50, 45, 31));
    if (starMode == 0) {
        const StarPlace place = RedStarPlace(geometry_.layout, area.width());
        if (place.shown) {
            const QImage star =
                Picture(geometry_.layout.ScaleK < 2 ? QStringLiteral("ZvezdaRSm") : QStringLiteral("ZvezdaR"));
            painter.drawImage(area.left() + place.x, area.top() + place.y, star);
        }
    }
    repaintField(field(15, 15, 125, 31));
    painter.setPen(QColor(255, 0, 0));
    painter.setFont(LargeFont(FontSize(Sc(30), settings_.FontLargeScale)));
    painter.drawText(QRect(area.left(), area.top() + Sc(16), Sc(155), Sc(32)), Qt::AlignHCenter | Qt::AlignTop,
                     QString::fromStdString(BalanceText(chips)));
    if (clearFieldD) repaintField(field(105, 50, 35, 31));
    RefreshArea(area);
}

// The text and colour are kept so that RedrawAll can draw the bar again. Trailing spaces are
// removed before drawing, so text of spaces only just clears the bar.
void TableView::SaySeat(int seat, const QString& text, char colourLetter) {
    if (seat < 1 || seat > kSeats || canvas_.isNull()) return;
    speech_[static_cast<std::size_t>(seat)] = text;
    speechColour_[static_cast<std::size_t>(seat)] = colourLetter;
    const QRect area = Rect(geometry_.speechBar[static_cast<std::size_t>(seat)]);
    QPainter painter(&canvas_);
    FillBackground(painter, area);
    const QString shown = QString(text).remove(QRegularExpression(QStringLiteral(" +$")));
    if (shown.isEmpty()) {
        RefreshArea(area);
        return;
    }
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QString name = SpeechPictureName(colourLetter);
    QImage bar = Picture(SmallWindow() ? name : name + QStringLiteral("B"));
    if (bar.isNull()) bar = StandInBar(colourLetter, area.size());
    if (SmallWindow()) painter.drawImage(area.topLeft(), bar);
    else painter.drawImage(area, bar);
    QFont font = SmallFont(FontSize(Sc(18), settings_.FontSmallScale), true);
    // The line's height with every face the words need: Chinese, Japanese and Korean letters come
    // from a taller face than the bar's own.
    const auto lineHeight = [&shown](const QFont& f) {
        return QFontMetrics(f).boundingRect(QRect(), Qt::TextSingleLine, shown).height();
    };
    // Names and action words fit by 14; the longer notices ("Expectation of the server...") go on
    // shrinking rather than lose their ends.
    for (int size : {16, 14, 12, 11, 10}) {
        if (QFontMetrics(font).horizontalAdvance(shown) <= Sc(150) && lineHeight(font) <= area.height()) break;
        font = SmallFont(FontSize(Sc(size), settings_.FontSmallScale), true);
    }
    painter.setFont(font);
    painter.setPen(Qt::white);
    const int textHeight = lineHeight(font);
    // Centred vertically by the measured line height, in a box Sc(160) wide.
    DrawPlacedText(painter,
                   QRect(area.left(), area.top() + RoundEven((area.height() - textHeight) / 2.0), Sc(160), textHeight),
                   Qt::AlignHCenter | Qt::AlignTop, shown);
    RefreshArea(area);
}

// A seat outside 1..3 draws on the own seat's timer. A value of -1 only clears it. Below 8 the red
// picture carries yellow digits, so 7 shows yellow on red while 8 shows red on yellow.
void TableView::DrawTurnTimer(int seat, int value) {
    if (seat < 1 || seat > 3) seat = kOwnSeat;
    const QRect area = Rect(geometry_.turnTimer[static_cast<std::size_t>(seat)]);
    QPainter painter(&canvas_);
    FillBackground(painter, area);
    if (value != -1) {
        const bool hurry = value < 8;
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(area, Picture(hurry ? QStringLiteral("GTimerR") : QStringLiteral("GTimerY")));
        painter.setPen(hurry ? Qt::yellow : Qt::red);
        const QFont font = SmallFont(FontSize(Sc(18), settings_.FontSmallScale), true);
        painter.setFont(font);
        const int textHeight = QFontMetrics(font).height();
        painter.drawText(
            QRect(area.left(), area.top() + RoundEven((area.height() - textHeight) / 2.0), area.width(), textHeight),
            Qt::AlignHCenter | Qt::AlignTop, QString::number(value));
    }
    RefreshArea(area);
}

void TableView::DrawMemoFrame() {
    const QRect area = Rect(geometry_.memo);
    QPainter painter(&canvas_);
    FillBackground(painter, area);
    // The board carries the messages of network tables; against the computer the deck stands in
    // its place, so the frame would only cover the deck.
    if (!game_.role().sharesSteps) {
        RefreshArea(area);
        return;
    }
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (SmallWindow()) painter.drawImage(area.topLeft(), Picture(QStringLiteral("RamkaERSm")));
    else painter.drawImage(area, Picture(QStringLiteral("RamkaERBg")));
    const QFont font = SmallFont(FontSize(Sc(14), settings_.FontSmallScale));
    painter.setFont(font);
    const int lineHeight = QFontMetrics(font).height();
    // Lines sit Sc(14 * j + 3) below the frame top: 17, 31, 45 and 59 design pixels for j = 1..4.
    for (int j = 1; j <= static_cast<int>(memoLines_.size()); ++j) {
        const MemoLine& line = memoLines_[static_cast<std::size_t>(j - 1)];
        if (line.text.isEmpty()) continue;
        painter.setPen(line.colour);
        painter.drawText(QRect(area.left() + Sc(20), area.top() + Sc(14 * j + 3), area.width() - Sc(20), lineHeight),
                         Qt::AlignLeft | Qt::AlignTop, line.text);
    }
    RefreshArea(area);
}

void TableView::DrawDeck() {
    const QRect area = Rect(geometry_.deck);
    QPainter painter(&canvas_);
    FillBackground(painter, area);
    const QImage back = BackImage();
    if (!back.isNull()) {
        // A squared-up deck: a few backs a pixel apart, centred in the element.
        const int layers = 5;
        // The deck is centred together with its five-pixel spread. The backs are drawn from offset
        // 5 down to 0, so the top-left back ends on top.
        const int left = area.left() + (area.width() - back.width() - layers) / 2;
        const int top = area.top() + (area.height() - back.height() - layers) / 2;
        for (int i = layers; i >= 0; --i) painter.drawImage(left + i, top + i, back);
    }
    RefreshArea(area);
}

void TableView::RedrawAll() {
    if (canvas_.isNull()) return;
    {
        // The scope ends this painter before the Draw methods open their own painters on the same
        // canvas, since an image takes only one active painter at a time.
        QPainter painter(&canvas_);
        FillBackground(painter, canvas_.rect());
    }
    if (controlsShown_) {
        const TableState& t = shown_->table;
        DrawMemoFrame();
        DrawDeck();
        for (int seat = 1; seat <= kSeats; ++seat) {
            // The dealer's seat gets the hand and every other seat has it erased. Seats still in
            // the hand get the star and the others have it erased.
            DrawSeatPanel(seat, seat == t.Dealer ? 1 : 2, true, true, t.Chips[seat], t.InHand[seat] ? 0 : 2);
            SaySeat(seat, speech_[static_cast<std::size_t>(seat)], speechColour_[static_cast<std::size_t>(seat)]);
            DrawHand(seat, false);
        }
        DrawBoardCards();
        // Index 0 is drawn as well as each seat.
        for (int n = 0; n <= kSeats; ++n) DrawChips(n);
    }
    update();
}

// Speech from the previous session is cleared, and every bar falls back to yellow.
void TableView::PrepareTable() {
    controlsShown_ = true;
    waitNotice_ = false;
    peekOwnCards_ = false;
    speech_.fill(QString());
    speechColour_.fill('y');
    ShowLiveTable();
    ApplyButtons();
    RedrawAll();
}

// Frames, the timer and its callback are all dropped, so no leftover step fires on the hidden
// table.
void TableView::HideTableControls() {
    controlsShown_ = false;
    // Whatever was still to be shown belongs to a table that has gone.
    frames_.clear();
    frameTimer_.stop();
    onTimer_ = nullptr;
    waiting_ = false;
    ApplyButtons();
}

void TableView::ShowWaitNotice(bool on) {
    if (canvas_.isNull()) return;
    // A fixed 350 by 80 box centred on the table size; kWaitNoticeWidth matches its width.
    const QRect area(RoundEven(geometry_.layout.TableW / 2.0 - 175), RoundEven(geometry_.layout.TableH / 2.0 - 40), 350,
                     80);
    QPainter painter(&canvas_);
    waitNotice_ = on;
    if (!on) {
        FillBackground(painter, area);
        // repaint paints at once instead of queueing the paint as update does, so the bar is on
        // screen before the work that follows runs.
        repaint(area);
        return;
    }
    const QImage bar = Picture(QStringLiteral("AdvBar3"));
    if (bar.isNull()) {
        painter.fillRect(area, QColor(255, 248, 220));
    } else {
        painter.drawImage(area.topLeft(), bar);
    }
    painter.setPen(Qt::red);
    const QString word = Utf8(game_.word ? game_.word("Please, wait...") : std::string("Please, wait..."));
    // Longer words of other languages shrink to stay on the bar.
    painter.setFont(FontFittingWidth(LargeFont(FontSize(32, settings_.FontSmallScale)), word, kWaitNoticeWidth));
    DrawPlacedText(painter, QRect(area.left(), area.top() + 22, kWaitNoticeWidth, 50), Qt::AlignHCenter | Qt::AlignTop,
                   word);
    repaint(area);
}

void TableView::ShowGifNotice(bool on) {
    if (canvas_.isNull()) return;
    // A 175 by 40 box centred on the widget's own size, with the bar picture stretched to fit it.
    const QRect area(RoundEven(width() / 2.0 - 87.5), RoundEven(height() / 2.0 - 20), 175, 40);
    if (!on) {
        // The notice lay over the board and the chips: the table centre is drawn afresh.
        {
            QPainter painter(&canvas_);
            FillBackground(painter, area);
        }
        // The board cards and chips that the notice covered are drawn again after the background
        // fill.
        DrawBoardCards();
        for (int n = 0; n <= kSeats; ++n) DrawChips(n);
        repaint(area);
        return;
    }
    QPainter painter(&canvas_);
    const QImage bar = Picture(QStringLiteral("AdvBar3"));
    if (bar.isNull()) {
        painter.fillRect(area, QColor(255, 248, 220));
    } else {
        painter.drawImage(area, bar.scaled(area.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    }
    painter.setPen(Qt::red);
    const QString word = Utf8(game_.word ? game_.word("Creating a GIF...") : std::string("Creating a GIF..."));
    // Longer words of other languages shrink to stay on the bar.
    painter.setFont(FontFittingWidth(LargeFont(FontSize(20, settings_.FontLargeScale)), word, area.width() - 6));
    DrawPlacedText(painter, QRect(area.left(), area.top() + 10, area.width(), area.height() - 10),
                   Qt::AlignHCenter | Qt::AlignTop, word);
    repaint(area);
}

}  // namespace kavra
