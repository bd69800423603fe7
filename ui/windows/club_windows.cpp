/*
 * Builds three club windows on AuxWindow, plus two helpers. The top-ten window reads the club
 * listing once at creation into ten coloured rows and paints them under headings that move with
 * the design's heading height. The end-game window turns the player's place, points and game kind
 * into up to four lines, a sound, an optional note and a medal; it plays the sound when shown and
 * draws the rest in paintEvent. The count window lays out seven captioned values as labels.
 * DealInCycle maps a career deal count to a position within the current game.
 */
#include "ui/windows/club_windows.h"

#include <QPainter>

#include "ui/render/fonts.h"
#include "ui/render/pictures.h"
#include "ui/render/window_design.h"

namespace kavra {

namespace {

// The top-ten window's client width and panel height. The ten rows run 33 pixels apart from 86
// below the panel top, so the last row starts 383 pixels down.
constexpr int kTopTenWidth = 450;
constexpr int kTopTenPanel = 500;
constexpr int kTopTenFirstRowY = 86;  // below the panel top
constexpr int kTopTenRowStep = 33;
// The note of the end-of-game window, between its last line and its button.
constexpr int kEndGameNoteTop = 198;
constexpr int kEndGameNoteHeight = 50;

}  // namespace

ClubTopTenWindow::ClubTopTenWindow(RecordsContext& records, const AuxLook& look, QWidget* parent)
    : AuxWindow(look, {QStringLiteral("ClubTop"), WordText(records.words, "Top Ten")}, kTopTenWidth, kTopTenPanel,
                parent) {
    const Words& words = records.words;
    // These headings are always read from the Russian slot.
    title_ =
        RussianSlotWord(words, records.settings.NetworkGame ? "WINDOWS. NET GAMES" : "WINDOWS. LOCAL GAMES WITH PC");
    topTenHeading_ = WordText(words, "Top Ten");
    scoreHeading_ = WordText(words, "Score");
    setWindowTitle(topTenHeading_);
    // The listing is read once here, so an open window does not follow later changes to the club.
    const ClubListing club = ReadClubListing(records);
    for (int i = 0; i < kTopTenPlaces; ++i) {
        Row& row = rows_[i];
        const TopTenPlace& place = club.topTen[static_cast<std::size_t>(i)];
        row.number = QString::number(i + 1) + ".";
        row.name = QString::fromStdString(place.name);
        row.points = QString::fromStdString(place.points).trimmed();
        // The first three places are red and the rest navy; paintEvent passes each colour through
        // Ink for the design.
        row.colour = i < 3 ? QColor(Qt::red) : QColor(0, 0, 128);
    }
    auto* ok = MakeButton(WordText(words, "Ok"), QRect(75, kTopTenPanel - 45, 300, 30));
    ok->SetIsFocused(true);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

void ClubTopTenWindow::paintEvent(QPaintEvent* event) {
    // The base paints the design's background and heading first; the text below is laid over it.
    AuxWindow::paintEvent(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    // Rows count from the panel's top, which moves with the heading of the design.
    const int top = PanelTop();
    painter.setFont(SmallFont(20, true));
    ShadowText(title_, 0, width(), 'c', Ink(QColor(0, 0, 160)), painter, top + 8);
    painter.setFont(SmallFont(18, true));
    ShadowText(topTenHeading_, 70, 300, 'l', Ink(QColor(128, 0, 0)), painter, top + 46);
    ShadowText(scoreHeading_, 0, 380, 'r', Ink(QColor(128, 0, 0)), painter, top + 46);
    painter.setPen(Ink(QColor(128, 0, 0)));
    painter.drawLine(60, top + 72, 390, top + 72);
    painter.setFont(SmallFont(18, true));
    for (int i = 0; i < 10; ++i) {
        const Row& row = rows_[i];
        const int y = top + kTopTenFirstRowY + i * kTopTenRowStep;
        const int baseline = y + painter.fontMetrics().ascent();
        painter.setPen(Ink(row.colour));
        painter.drawText(70 - 20, baseline, row.number);
        painter.drawText(95, baseline, row.name);
        // Points are right-aligned at x 380 by subtracting their width, the same edge the score
        // heading is aligned to.
        painter.drawText(380 - painter.fontMetrics().horizontalAdvance(row.points), baseline, row.points);
    }
}

EndGameLines EndGameContent(const Words& words, int place, int points, GameKind kind, bool accountLoggedIn) {
    EndGameLines content;
    const QString result = WordText(words, "Result: ") + QString::number(points);
    // The first place always gets a medal. Its fourth line depends on the game kind and stays
    // empty for any kind not listed, and the window then skips that line.
    if (place == 1) {
        content.sound = QStringLiteral("WFiBest");
        content.lines = {WordText(words, "CONGRATULATIONS!!!"), WordText(words, "Your result - the best!"), result,
                         QString()};
        if (kind == GameKind::RatedAccount) {
            content.lines[3] = WordText(words, "You become the Vice-President of the order!");
        } else if (kind == GameKind::Computer && !accountLoggedIn) {
            content.lines[3] = WordText(words, "You become a Master of the Order!");
        } else if (kind == GameKind::Network) {
            content.lines[3] = WordText(words, "You become a Bachelor of the Order!");
        }
        content.medal = true;
    } else if (place >= 2 && place <= 10) {
        content.sound = QStringLiteral("WFiGood");
        content.lines = {WordText(words, "CONGRATULATIONS!!!"), WordText(words, "Good result!"), result,
                         WordText(words, "You have hitted in top ten players!")};
        content.medal = true;
    } else {
        content.sound = QStringLiteral("WFiBads");
        QString resultLine = result;
        // Places 0 and below show the result alone. For example, place 14 with 230 points reads
        // "Result: 230 ; Place: 14" in the chosen language.
        if (place > 10) resultLine += " ; " + WordText(words, "Place: ") + QString::number(place);
        content.lines = {WordText(words, "Our regrets..."), WordText(words, "Your result keeps to wish best"),
                         resultLine, WordText(words, "You have not hitted in ten best players...")};
    }
    // Every kind except the rated account gets the note about 50-hand games.
    if (kind != GameKind::RatedAccount) {
        content.note = WordText(words, "A game is 50 hands of your career; the next one starts from zero, and the "
                                       "club list counts its hands and points.");
    }
    return content;
}

EndGameWindow::EndGameWindow(const Words& words, int place, int points, GameKind kind, bool accountLoggedIn,
                             const AuxLook& look, const EffectPlayer& play, QWidget* parent)
    : AuxWindow(look, {QStringLiteral("EndG"), WordText(words, "The completion of game")}, 560, 300, parent),
      content_(EndGameContent(words, place, points, kind, accountLoggedIn)),
      place_(place),
      play_(play) {
    setWindowTitle(WordText(words, "The completion of game"));
    auto* ok = MakeButton(WordText(words, "Ok"), QRect(130, 255, 300, 30));
    ok->SetIsFocused(true);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

void EndGameWindow::showEvent(QShowEvent* event) {
    AuxWindow::showEvent(event);
    // The play function can be empty, and the sound then simply does not play.
    if (play_) play_(content_.sound);
}

void EndGameWindow::paintEvent(QPaintEvent* event) {
    AuxWindow::paintEvent(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    // With a medal the text starts at 150, right of the medal box that spans 20 to 140.
    const int textLeft = content_.medal ? 150 : 20;
    const QColor colours[4] = {QColor(200, 0, 0), QColor(0, 0, 160), QColor(0, 100, 0), QColor(128, 0, 128)};
    const int sizes[4] = {30, 22, 22, 18};
    int y = PanelTop() + 16;
    for (int i = 0; i < 4; ++i) {
        // An empty line takes no space. From PanelTop + 16, a full set starts at offsets 16, 68,
        // 112 and 156 (each size plus 22).
        if (content_.lines[i].isEmpty()) continue;
        // A long line of another language is drawn smaller rather than past the window's edge.
        painter.setFont(FontFittingWidth(LargeFont(sizes[i], true), content_.lines[i], width() - 20 - textLeft - 1));
        ShadowText(content_.lines[i], textLeft, width() - 20, 'c', Ink(colours[i]), painter, y);
        y += sizes[i] + 22;
    }
    if (!content_.note.isEmpty()) {
        painter.setFont(SmallFont(13, true));
        painter.setPen(Ink(QColor(0, 0, 100)));
        painter.drawText(QRect(20, PanelTop() + kEndGameNoteTop, width() - 40, kEndGameNoteHeight),
                         Qt::AlignCenter | Qt::TextWordWrap, content_.note);
    }
    if (!content_.medal) return;
    const QRect medalBox(20, PanelTop() + 20, 120, 150);
    QImage medal = Picture(QStringLiteral("GMedal"));
    // Pictures are tried in order: the general medal, then a numbered one for places 1 to 3, then
    // the first numbered one. If none loads, no medal is drawn.
    if (medal.isNull() && place_ <= 3) medal = Picture(QStringLiteral("GMEDAL0%1").arg(place_));
    if (medal.isNull()) medal = Picture(QStringLiteral("GMEDAL01"));
    if (!medal.isNull()) {
        // The medal is scaled to fit 120 × 150 without distortion, centred across the box and
        // aligned to its top.
        const QSize size = medal.size().scaled(medalBox.size(), Qt::KeepAspectRatio);
        painter.drawImage(QRect(medalBox.center().x() - size.width() / 2, medalBox.top(), size.width(), size.height()),
                          medal);
    }
    // The place is padded to two digits, so place 7 looks for "GPlace07". Without that picture the
    // number is drawn in white at the box centre.
    const QImage placePicture = Picture(QStringLiteral("GPlace%1").arg(place_, 2, 10, QChar('0')));
    if (!placePicture.isNull()) {
        painter.drawImage(medalBox.center() - QPoint(placePicture.width() / 2, placePicture.height() / 2),
                          placePicture);
    } else {
        painter.setFont(LargeFont(34, true));
        ShadowText(QString::number(place_), medalBox.left(), medalBox.right(), 'c', QColor(255, 255, 255), painter,
                   medalBox.center().y() - 10);
    }
}

int DealInCycle(long long careerDeals) {
    // A count that is an exact multiple gives the full game length instead of 0. With
    // kDealsPerGame deals per game, a count of twice that reads kDealsPerGame, and one more reads
    // 1.
    const int inCycle = static_cast<int>(careerDeals % kDealsPerGame);
    return inCycle == 0 ? kDealsPerGame : inCycle;
}

CountWindow::CountWindow(const Words& words, const QString& playerName, const TCount& count, const AuxLook& look,
                         QWidget* parent)
    : AuxWindow(look, {QStringLiteral("Count"), QStringLiteral("INFO")}, 310, 330, parent) {
    setWindowTitle(WordText(words, "Player") + ":  " + playerName);
    MakeLabel(WordText(words, "Information about game"), QRect(10, 5, 290, 28), QColor(0, 0, 160), 20, true)
        ->setAlignment(Qt::AlignCenter);
    // Each caption key is paired with the count's text field, so the values are shown as stored
    // after trimming.
    const std::pair<const char*, QString> rows[] = {
        {"General number of game:", count.Count_KonAll}, {"Number of round in a current cycle:", count.Count_KonCur},
        {"The initial score:", count.Count_ScoBeg},      {"The current score:", count.Count_ScoCur},
        {"The general score:", count.Count_ScoAll},      {"The initial rating:", count.Count_ReiBeg},
        {"The current rating:", count.Count_ReiCur},
    };
    int y = 40;
    // Seven rows at 34-pixel steps from y 40 end at 274, above the OK button at 290. A caption
    // that is too long wraps within its 220-pixel width and 30-pixel height.
    for (const auto& [label, value] : rows) {
        auto* caption = MakeLabel(WordText(words, label), QRect(10, y, 220, 30), Qt::black, 14);
        caption->setWordWrap(true);
        MakeLabel(value.trimmed(), QRect(230, y, 70, 30), QColor(160, 0, 0), 16, true)
            ->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        y += 34;
    }
    auto* ok = MakeButton(WordText(words, "Ok"), QRect(5, 290, 300, 30));
    ok->SetIsFocused(true);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

}  // namespace kavra
