/*
 * Shows one of seven world tables at a time, chosen by the icons (designs 1 to 3) or by seven
 * numbered buttons (design 4), plus three criterion buttons for table 5. Each choice, refresh or
 * closed passport window ends in Redraw, which sets the title at once. Redraw reads tables 6 and 7
 * from the owner's club rows in the same call; for tables 1 to 5 it runs the owner's job through
 * `request_` and passes the answer to Show. Show trims and numbers the rows into `shown_`, and
 * paintEvent draws only from `shown_`, so a slow or failed request never blocks the window. The
 * refresh button is hidden for `kRefreshPauseMs` after each use, timed by the owner's clock.
 */
#include "ui/windows/world_top_ten_window.h"

#include <QElapsedTimer>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>

#include "records/countries.h"
#include "ui/jobs/background_job.h"
#include "ui/render/flags_faces.h"
#include "ui/render/pictures.h"
#include "ui/render/placed_text.h"
#include "ui/render/window_design.h"

namespace kavra {

namespace {

constexpr int kClientWidth = 480;
constexpr int kPanelHeight = 420;
constexpr int kIconLeft = 10;
constexpr int kIconSize = 52;
constexpr int kAreaLeft = 74;
constexpr int kAreaRight = 466;
constexpr int kTitleTop = 4;
constexpr int kFirstRowTop = 32;
constexpr int kRowHeight = 21;
// Below the ten rows: 32 + 10 * 21 + 6 = 248, where the criterion buttons and the "Number of
// games" line sit.
constexpr int kSizeTop = kFirstRowTop + kWorldRows * kRowHeight + 6;
// 248 + 24 = 272; five own rows of 18 end at 362, above the buttons at 420 - 42 = 378.
constexpr int kOwnTop = kSizeTop + 24;
constexpr int kOwnRowHeight = 18;
constexpr int kButtonTop = kPanelHeight - 42;

// Columns of a row, from the area's left edge.
constexpr int kPlaceRight = 28;
constexpr int kFlagLeft = 32;
constexpr int kFaceLeft = 50;
constexpr int kNickLeft = 70;
constexpr int kNickWidth = 120;
constexpr int kCityLeft = 194;

// The icons choose these tables, top to bottom.
constexpr std::array<int, 3> kIconTables = {3, 4, 2};
constexpr std::array<const char*, 3> kIconPictures = {"Windows", "Android", "Account48"};
constexpr std::array<char, 3> kCriteria = {'s', 'r', 'k'};
constexpr int kCriterionWidth = 56;
constexpr int kCriterionHeight = 28;
constexpr int kCriterionGap = 12;

// Design 4 offers every table: a column of buttons, each with the picture of its kind of game and
// the table's number.
constexpr std::array<const char*, kWorldTables> kTablePictures = {"Account48", "Account48", "Windows", "Android",
                                                                  "GTour48",   "Windows",   "Windows"};
constexpr int kTableButtonHeight = 46;
constexpr int kTableButtonGap = 6;
constexpr int kTableGlyphSize = 26;

const char* TitleKey(int table) {
    static constexpr std::array<const char*, kWorldTables> keys = {"ACCOUNT. RATING. ALL GAMES",
                                                                   "ACCOUNT. SCORE. GAMES IN CYCLE",
                                                                   "WINDOWS. SCORE. GAMES IN CYCLE",
                                                                   "ANDROID. SCORE. GAMES IN CYCLE",
                                                                   "WINDOWS. ONLINE TOURNAMENT",
                                                                   "WINDOWS. LOCAL GAMES WITH PC",
                                                                   "WINDOWS. NET GAMES"};
    // Callers must pass 1..7; `table_` is held in that range by the constructor and ChooseTable,
    // so table 1 reads index 0.
    return keys[static_cast<std::size_t>(table - 1)];
}

bool IsScoreTable(int table) { return table >= 2 && table <= 4; }

// A nick of "#" counts as an empty slot, and Show drops such rows before numbering.
bool IsEmpty(const WorldTopRow& row) { return row.nick.empty() || row.nick == "#"; }

// The flag of a row: the services give a country code, or (the tournament) the country's short name.
std::string FlagCodeOf(const WorldTopRow& row) {
    int continent = 0;
    int number = 0;
    // A string that already parses as a country code is used as it is; otherwise the name is
    // looked up, and an unknown name gives an empty code.
    if (account::ParseCountryCode(row.countryCode, continent, number)) return row.countryCode;
    const auto known = account::CountryOfName(row.countryCode);
    return known ? known->code : std::string();
}

// "City, country" of tables 2 and 4, with the country's English name where the tables know it
// (the services keep the short name, "Czech_Republic").
QString CityAndCountry(const WorldTopRow& row) {
    const auto known = account::CountryOfName(row.country);
    return QString::fromStdString(row.city) + QStringLiteral(", ") +
           QString::fromStdString(known ? known->name : row.country);
}

}  // namespace

// Only the score tables are remembered: 4 gives 4, while 5 or 7 gives 3.
int MenuWorldTable(int lastTable) { return IsScoreTable(lastTable) ? lastTable : 3; }

WorldTopTenWindow::WorldTopTenWindow(const Words& words, WorldTopTenOwner& owner, int table, const AuxLook& look,
                                     QWidget* parent)
    : AuxWindow(look, {QStringLiteral("TopTen"), WordText(words, "World Top Ten")}, kClientWidth, kPanelHeight, parent),
      words_(words),
      owner_(owner),
      table_(table >= 1 && table <= kWorldTables ? table : 3) {
    setWindowTitle(WordText(words, "World Top Ten"));
    for (std::size_t i = 0; i < icons_.size(); ++i) {
        auto* icon =
            MakeButton(QString(), QRect(kIconLeft, 8 + static_cast<int>(i) * (kIconSize + 10), kIconSize, kIconSize));
        icon->SetGlyph(Picture(QString::fromLatin1(kIconPictures[i]))
                           .scaled(40, 40, Qt::KeepAspectRatio, Qt::SmoothTransformation),
                       GlyphLayout::Centre);
        const int iconTable = kIconTables[i];
        connect(icon, &QPushButton::clicked, this, [this, iconTable] { ChooseTable(iconTable); });
        icons_[i] = icon;
    }
    for (std::size_t i = 0; i < tableButtons_.size(); ++i) {
        const int buttonTable = static_cast<int>(i) + 1;
        // Numbered buttons stand 52 px apart, so the seventh spans y 320 to 366 and stays above
        // the bottom row of buttons at 378.
        auto* button = MakeButton(QString::number(buttonTable),
                                  QRect(kIconLeft, 8 + static_cast<int>(i) * (kTableButtonHeight + kTableButtonGap),
                                        kIconSize, kTableButtonHeight));
        button->SetGlyph(Picture(QString::fromLatin1(kTablePictures[i]))
                             .scaled(kTableGlyphSize, kTableGlyphSize, Qt::KeepAspectRatio, Qt::SmoothTransformation),
                         GlyphLayout::Left);
        button->setFont(LargeFont(16, true));
        // Tables 5 to 7 take their titles through RussianSlotWord, the same split Redraw uses, so
        // the tooltip matches the title shown.
        button->setToolTip(buttonTable >= 5 ? RussianSlotWord(words, TitleKey(buttonTable))
                                            : WordText(words, TitleKey(buttonTable)));
        // Hidden until DesignApplied decides between the icons and these buttons.
        button->hide();
        connect(button, &QPushButton::clicked, this, [this, buttonTable] { ChooseTable(buttonTable); });
        tableButtons_[i] = button;
    }
    // Below the rows, where the score tables show their size and the player's own results.
    const int criteriaLeft = kAreaLeft + (kAreaRight - kAreaLeft - 3 * kCriterionWidth - 2 * kCriterionGap) / 2;
    for (std::size_t i = 0; i < criteria_.size(); ++i) {
        auto* button = MakeButton(QString(QLatin1Char(kCriteria[i])),
                                  QRect(criteriaLeft + static_cast<int>(i) * (kCriterionWidth + kCriterionGap),
                                        kSizeTop + 8, kCriterionWidth, kCriterionHeight));
        const char criterion = kCriteria[i];
        connect(button, &QPushButton::clicked, this, [this, criterion] { ChooseCriterion(criterion); });
        criteria_[i] = button;
    }
    passport_ = MakeButton(WordText(words, "Passport"), QRect(kAreaLeft, kButtonTop, 140, 34));
    passport_->setFont(LargeFont(18, true));
    connect(passport_, &QPushButton::clicked, this, [this] {
        // The passport window may close after this window is gone; the guarded pointer turns the
        // callback into nothing then.
        QPointer<WorldTopTenWindow> self(this);
        owner_.OpenPassportOver(this, [self] {
            // Redraws the current table with a fresh request once the passport window closes.
            if (self) self->Redraw();
        });
    });
    refresh_ = MakeButton(WordText(words, "Refresh"), QRect(kAreaLeft + 150, kButtonTop, 120, 34));
    refresh_->setFont(LargeFont(18, true));
    connect(refresh_, &QPushButton::clicked, this, &WorldTopTenWindow::Refresh);
    auto* ok = MakeButton(WordText(words, "Ok"), QRect(kAreaRight - 110, kButtonTop, 110, 34));
    ok->SetIsFocused(true);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    refreshTimer_.setSingleShot(true);
    connect(&refreshTimer_, &QTimer::timeout, this, &WorldTopTenWindow::RefreshPauseOver);
    Redraw();
}

CardsButton* WorldTopTenWindow::TableIcon(int table) const {
    for (std::size_t i = 0; i < kIconTables.size(); ++i)
        if (kIconTables[i] == table) return icons_[i];
    return nullptr;
}

CardsButton* WorldTopTenWindow::TableButton(int table) const {
    return table >= 1 && table <= kWorldTables ? tableButtons_[static_cast<std::size_t>(table - 1)] : nullptr;
}

CardsButton* WorldTopTenWindow::CriterionButton(char criterion) const {
    for (std::size_t i = 0; i < kCriteria.size(); ++i)
        if (kCriteria[i] == criterion) return criteria_[i];
    return nullptr;
}

// In design 4 the chosen table is one of the seven numbered buttons; otherwise it is an icon, and
// tables 1, 5, 6 and 7 have none, so no frame is drawn.
CardsButton* WorldTopTenWindow::ChosenButton() const { return Design() == 4 ? TableButton(table_) : TableIcon(table_); }

void WorldTopTenWindow::DesignApplied() {
    const bool everyTable = Design() == 4;
    for (auto* icon : icons_) icon->setVisible(!everyTable);
    for (auto* button : tableButtons_) button->setVisible(everyTable);
}

qint64 WorldTopTenOwner::Milliseconds() const {
    // One clock is shared by every owner that uses this default, started on the first call, so the
    // first reading is about 0.
    static QElapsedTimer clock;
    if (!clock.isValid()) clock.start();
    return clock.elapsed();
}

void WorldTopTenWindow::ChooseTable(int table) {
    if (table < 1 || table > kWorldTables) return;
    // The same choice again while its answer is on the way starts nothing.
    if (table == table_ && request_.Busy()) return;
    emit EffectWanted(QStringLiteral("WOpenFo"));
    table_ = table;
    Redraw();
}

void WorldTopTenWindow::ChooseCriterion(char criterion) {
    // Any criterion press switches to table 5, even from another table; only a repeat of the
    // running table-5 request is ignored.
    if (table_ == 5 && criterion == criterion_ && request_.Busy()) return;
    criterion_ = criterion;
    emit EffectWanted(QStringLiteral("WOpenFo"));
    table_ = 5;
    Redraw();
}

void WorldTopTenWindow::Refresh() {
    // A hidden button means the pause is still running, so a call from code during the pause does
    // nothing.
    if (refresh_->isHidden()) return;
    Redraw();
    refresh_->hide();
    refreshedAt_ = owner_.Milliseconds();
    refreshTimer_.start(static_cast<int>(kRefreshPauseMs));
}

void WorldTopTenWindow::RefreshPauseOver() {
    const qint64 waited = owner_.Milliseconds() - refreshedAt_;
    if (waited < kRefreshPauseMs) {
        // The timer and the owner's clock may differ; e.g. refreshed at 1000 and fired when the
        // clock reads 9000, 8000 ms have passed, so the timer waits another 2000.
        refreshTimer_.start(static_cast<int>(kRefreshPauseMs - waited));
        return;
    }
    refreshTimer_.stop();
    refresh_->show();
}

void WorldTopTenWindow::Redraw() {
    Shown shown;
    const int table = table_;
    shown.title = table >= 5 ? RussianSlotWord(words_, TitleKey(table)) : WordText(words_, TitleKey(table));
    // Tables 6 and 7 need no network; any request under way is cancelled so that its answer does
    // not replace the club rows.
    if (table > 5) {
        request_.Cancel();
        shown.rows = owner_.ClubTable(table);
        Show(std::move(shown));
        return;
    }
    // The new title at once, the rows when they come.
    shown.loading = true;
    // A copy is shown so that the lambda below keeps `shown` with its title for the answer.
    Show(shown);
    // `table` is captured by value, so the answer is laid out for the table it was asked for; the
    // lambda is mutable so `shown` can be moved into Show.
    request_.Run<WorldTable>(this, owner_.ReadTableJob(table, criterion_), [this, table, shown](WorldTable answer) mutable {
        shown.loading = false;
        // A missing row list marks the rows as failed, and paintEvent then draws "No Connect" in
        // their place.
        shown.rowsFailed = !answer.rows;
        if (answer.rows) shown.rows = std::move(*answer.rows);
        // Size and own results are taken only for tables 2 to 4; tables 1 and 5 leave them empty.
        if (IsScoreTable(table)) {
            shown.size = answer.size;
            shown.ownFailed = !answer.own;
            if (answer.own) shown.own = std::move(*answer.own);
        }
        Show(std::move(shown));
        emit TableShown();
    });
}

void WorldTopTenWindow::Show(Shown shown) {
    // At most ten rows and five own results; empty rows are not drawn.
    const auto trim = [](WorldRows& rows, std::size_t most) {
        // Empty rows are removed before the cut, so up to ten real rows survive even when blank
        // slots come first.
        std::erase_if(rows, IsEmpty);
        if (rows.size() > most) rows.resize(most);
    };
    trim(shown.rows, kWorldRows);
    trim(shown.own, kOwnResultRows);
    for (std::size_t i = 0; i < shown.rows.size(); ++i)
        if (shown.rows[i].place <= 0) shown.rows[i].place = static_cast<int>(i) + 1;
    shown_ = std::move(shown);
    PlaceButtons();
    update();
}

void WorldTopTenWindow::PlaceButtons() {
    for (auto* button : criteria_) button->setVisible(table_ == 5);
}

// Flags appear on tables 1, 3 and 5, faces on 1 to 5; tables 6 and 7 show neither.
bool WorldTopTenWindow::ShowsFlag() const { return table_ == 1 || table_ == 3 || table_ == 5; }
bool WorldTopTenWindow::ShowsFace() const { return table_ <= 5; }

QString WorldTopTenWindow::RowText(const WorldTopRow& row) const {
    QString text = QString::number(row.place) + QStringLiteral(". ") + QString::fromStdString(row.nick);
    // Tables 6 and 7 have no city column, matching paintEvent's layout.
    if (table_ <= 5) {
        const QString where = table_ == 2 || table_ == 4 ? CityAndCountry(row) : QString::fromStdString(row.city);
        text += QLatin1Char(' ') + where;
    }
    return text + QLatin1Char(' ') + QString::fromStdString(row.value);
}

QStringList WorldTopTenWindow::RowTexts() const {
    QStringList texts;
    for (const auto& row : shown_.rows) texts << RowText(row);
    return texts;
}

void WorldTopTenWindow::paintEvent(QPaintEvent* event) {
    AuxWindow::paintEvent(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    const int top = PanelTop();

    // The chosen table and criterion are framed in red.
    painter.setPen(QPen(QColor(220, 0, 0), 3));
    if (const CardsButton* chosen = ChosenButton()) {
        // The rectangle is shifted down by PanelTop like every text area here, and grown 3 px at
        // the top and left.
        painter.drawRect(chosen->geometry().translated(0, top).adjusted(-3, -3, 2, 2));
    }
    // The criterion buttons are visible only on table 5, so no criterion frame is drawn elsewhere.
    if (const CardsButton* criterion = CriterionButton(criterion_); criterion && criterion->isVisible()) {
        painter.drawRect(criterion->geometry().translated(0, top).adjusted(-3, -3, 2, 2));
    }

    const int areaWidth = kAreaRight - kAreaLeft;
    painter.setFont(SmallFont(17, true));
    painter.setPen(Ink(QColor(128, 0, 0)));
    DrawPlacedText(painter, QRect(kAreaLeft, top + kTitleTop, areaWidth, 24), Qt::AlignCenter, shown_.title);

    const QColor noConnect(200, 0, 0);
    const auto drawNoConnect = [&](int y) {
        painter.setFont(SmallFont(16, true));
        painter.setPen(noConnect);
        DrawPlacedText(painter, QRect(kAreaLeft, y, areaWidth, kRowHeight), Qt::AlignCenter,
                       WordText(words_, "No Connect"));
    };

    const QFont rowFont = SmallFont(14, true);
    if (shown_.rowsFailed) {
        // The failure notice stands at the fifth row's height: top + 32 + 4 * 21.
        drawNoConnect(top + kFirstRowTop + 4 * kRowHeight);
    } else {
        const QFontMetrics metrics(rowFont);
        for (std::size_t i = 0; i < shown_.rows.size(); ++i) {
            const WorldTopRow& row = shown_.rows[i];
            const int y = top + kFirstRowTop + static_cast<int>(i) * kRowHeight;
            const int middle = y + kRowHeight / 2;
            painter.setFont(rowFont);
            painter.setPen(Ink(QColor(0, 0, 128)));
            painter.drawText(QRect(kAreaLeft, y, kPlaceRight, kRowHeight), Qt::AlignRight | Qt::AlignVCenter,
                             QString::number(row.place) + QLatin1Char('.'));
            // The nick starts at 74 + 28 + 6 = 108 without a face, and at 74 + 70 = 144 when a
            // face is drawn at 124.
            int nickLeft = kAreaLeft + kPlaceRight + 6;
            if (ShowsFlag())
                DrawFlag(FlagCodeOf(row), painter, QPoint(kAreaLeft + kFlagLeft, middle - kFlagHeight / 2));
            if (ShowsFace()) {
                DrawFace(row.sex, painter, QPoint(kAreaLeft + kFaceLeft, middle - kFaceSize / 2));
                nickLeft = kAreaLeft + kNickLeft;
            }
            painter.setPen(Ink(QColor(Qt::black)));
            const QString value = QString::fromStdString(row.value);
            const int valueWidth = metrics.horizontalAdvance(value);
            if (table_ <= 5) {
                painter.drawText(QRect(nickLeft, y, kNickWidth, kRowHeight), Qt::AlignLeft | Qt::AlignVCenter,
                                 metrics.elidedText(QString::fromStdString(row.nick), Qt::ElideRight, kNickWidth));
                const QString where =
                    table_ == 2 || table_ == 4 ? CityAndCountry(row) : QString::fromStdString(row.city);
                // The city column starts at 268 and ends 8 px before the value: with a 30 px value
                // it is 466 - 30 - 8 - 268 = 160 px wide.
                const int whereWidth = kAreaRight - valueWidth - 8 - (kAreaLeft + kCityLeft);
                painter.setPen(Ink(QColor(60, 60, 60)));
                painter.drawText(QRect(kAreaLeft + kCityLeft, y, whereWidth, kRowHeight),
                                 Qt::AlignLeft | Qt::AlignVCenter,
                                 metrics.elidedText(where, Qt::ElideRight, whereWidth));
            } else {
                // Tables 6 and 7 give the nick the whole width up to the value: 466 - valueWidth -
                // 8 - 108.
                const int nickWidth = kAreaRight - valueWidth - 8 - nickLeft;
                painter.drawText(QRect(nickLeft, y, nickWidth, kRowHeight), Qt::AlignLeft | Qt::AlignVCenter,
                                 metrics.elidedText(QString::fromStdString(row.nick), Qt::ElideRight, nickWidth));
            }
            painter.setPen(Ink(QColor(0, 100, 0)));
            // The value is right-aligned across the full area, and the columns before it are cut
            // short so they do not run under it.
            painter.drawText(QRect(kAreaLeft, y, areaWidth, kRowHeight), Qt::AlignRight | Qt::AlignVCenter, value);
        }
    }

    // Size, separator and own results belong to the score tables, and are held back while loading
    // so no line is drawn over an empty list.
    if (!IsScoreTable(table_) || shown_.loading) return;
    painter.setPen(Ink(QColor(128, 0, 0)));
    painter.setFont(SmallFont(15, true));
    if (shown_.size) {
        DrawPlacedText(painter, QRect(kAreaLeft, top + kSizeTop, areaWidth, 22), Qt::AlignCenter,
                       WordText(words_, "Number of games") + QStringLiteral(": ") + QString::number(*shown_.size));
    }
    painter.setPen(Ink(QColor(128, 128, 128)));
    painter.drawLine(kAreaLeft, top + kOwnTop - 3, kAreaRight, top + kOwnTop - 3);
    if (shown_.ownFailed) {
        drawNoConnect(top + kOwnTop + kOwnRowHeight);
        return;
    }
    painter.setFont(SmallFont(14, true));
    for (std::size_t i = 0; i < shown_.own.size(); ++i) {
        const WorldTopRow& row = shown_.own[i];
        const QRect line(kAreaLeft, top + kOwnTop + static_cast<int>(i) * kOwnRowHeight, areaWidth, kOwnRowHeight);
        painter.setPen(Ink(QColor(0, 0, 128)));
        // The rectangle is narrowed to the 28 px place column, right-aligned like the places of
        // the main rows.
        painter.drawText(line.adjusted(0, 0, kPlaceRight - areaWidth, 0), Qt::AlignRight | Qt::AlignVCenter,
                         QString::number(row.place) + QLatin1Char('.'));
        // The player's own results stand out among the places around them.
        painter.setPen(Ink(row.player ? QColor(170, 0, 0) : QColor(Qt::black)));
        // The own nicks start at 144, the same column as the nicks of rows that show faces.
        painter.drawText(line.adjusted(kNickLeft, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                         QString::fromStdString(row.nick));
        painter.setPen(Ink(QColor(0, 100, 0)));
        painter.drawText(line, Qt::AlignRight | Qt::AlignVCenter, QString::fromStdString(row.value));
    }
}

void WorldTopTenWindow::keyPressEvent(QKeyEvent* event) {
    // Escape closes with accept, the same result as the Ok button.
    if (event->key() == Qt::Key_Escape) {
        accept();
        return;
    }
    AuxWindow::keyPressEvent(event);
}

}  // namespace kavra
