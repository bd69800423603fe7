/*
 * Shows the ten best tournament players for one of three criteria, with the viewing player's own
 * place under them. The constructor builds the scroll view and three radio buttons bound to the
 * caller's criterion, then calls Redraw. Redraw clears what is shown and runs one job that reads
 * the list and then the place. The job's answer fills the rows, the read flag and the place, which
 * ListView paints straight from the window's fields. ListView shows "No Connect" when a read ended
 * without a list, and either a medal picture or the place in large digits.
 */
#include "ui/windows/tour_top_ten_window.h"

#include <QButtonGroup>
#include <QKeyEvent>
#include <QPainter>
#include <algorithm>

#include "records/countries.h"
#include "ui/jobs/background_job.h"
#include "ui/render/flags_faces.h"
#include "ui/render/pictures.h"
#include "ui/render/placed_text.h"

namespace kavra {

namespace {

// kPanelHeight leaves 50 pixels below the list for the radio buttons and the Ok button, placed at
// kListHeight + 12 and kListHeight + 8.
constexpr int kClientWidth = 632;
constexpr int kListHeight = 502;
constexpr int kPanelHeight = kListHeight + 50;
// Indexed by criterion 0..2, the same order as kTourCriterionLetters.
constexpr std::array<const char*, 3> kCriterionKeys{"Score", "Rating", "Games"};
// The rows on the scroll: row n has its base line at kFirstRowBase + kRowStep * n.
constexpr int kFirstRowBase = 50;
constexpr int kRowStep = 20;
constexpr int kPlaceLeft = 72;
constexpr int kFlagLeft = 100;
constexpr int kFaceLeft = 130;
constexpr int kNickLeft = 160;
constexpr int kCityLeft = 310;
constexpr int kValueRight = 530;
constexpr int kSubtitleTop = 40;
constexpr int kSubtitleHeight = 22;

}  // namespace

// Both results of the one job; a part stays empty when the service had no function for it or its
// job returned nothing.
struct TourTopTenWindow::Answer {
    std::optional<std::vector<TourTopRow>> rows;
    std::optional<int> place;
};

// Paints the scroll with the rows and the own place.
class TourTopTenWindow::ListView : public QWidget {
public:
    ListView(TourTopTenWindow& owner, QWidget* parent) : QWidget(parent), owner_(owner) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        const QImage scroll = Picture(QStringLiteral("GSvitok"));
        if (!scroll.isNull()) p.drawImage(rect(), scroll);
        p.setRenderHint(QPainter::TextAntialiasing, true);
        p.setPen(QColor(128, 0, 0));
        p.setFont(owner_.SmallFont(15, true));
        DrawPlacedText(p, QRect(0, kSubtitleTop, width(), kSubtitleHeight), Qt::AlignCenter,
                       RussianSlotWord(owner_.words_, "WINDOWS. ONLINE TOURNAMENT"));
        p.setPen(QColor(64, 0, 0));
        p.setFont(owner_.SmallFont(13, true));
        // The notice waits until a read has finished without a list, so a read under way shows a
        // bare scroll rather than "No Connect".
        if (!owner_.listRead_ && !owner_.Reading()) {
            DrawPlacedText(p, QRect(0, 190, width(), 24), Qt::AlignCenter, WordText(owner_.words_, "No Connect"));
        }
        const QFontMetrics metrics(p.font());
        for (std::size_t i = 0; i < owner_.rows_.size(); ++i) {
            const TourTopRow& row = owner_.rows_[i];
            // An empty row is skipped but keeps its line, so the rows after it do not move up.
            if (row.IsEmpty()) continue;
            // Drawing starts at n = i + 1: rows_[0] sits at 50 + 20 = 70 and rows_[9] at 250.
            const int y = kFirstRowBase + kRowStep * static_cast<int>(i + 1);
            p.drawText(kPlaceLeft, y, QString::number(row.place) + ".");
            // The services name an account's country; its flag is found through the country tables.
            if (const auto country = account::CountryOfName(row.country)) {
                DrawFlag(country->code, p, QPoint(kFlagLeft, y - kFlagHeight));
            }
            // A row with no face letter is drawn with 'M'.
            DrawFace(row.face.empty() ? 'M' : row.face.front(), p, QPoint(kFaceLeft, y - kFaceSize + 2));
            // Names are cut to 310 - 160 - 8 = 142 pixels and cities to 530 - 310 - 60 = 160
            // pixels, so neither runs into the next column.
            p.drawText(kNickLeft, y,
                       metrics.elidedText(QString::fromStdString(row.nick), Qt::ElideRight, kCityLeft - kNickLeft - 8));
            p.drawText(
                kCityLeft, y,
                metrics.elidedText(QString::fromStdString(row.city), Qt::ElideRight, kValueRight - kCityLeft - 60));
            // The value is right-aligned in a 200-pixel box ending at kValueRight, its bottom 4
            // pixels below the base line.
            p.drawText(QRect(kValueRight - 200, y - 16, 200, 20), Qt::AlignRight | Qt::AlignBottom,
                       QString::number(row.value));
        }
        if (owner_.ShowsMedal()) {
            const QImage medal = Picture(QStringLiteral("GMedal"));
            if (!medal.isNull()) p.drawImage(QPoint(280, 300), medal);
            // The place picture is drawn over the medal at the same point, with its number padded
            // to two digits: place 3 reads "GPlace03".
            const QImage place = Picture(QStringLiteral("GPlace%1").arg(owner_.ownPlace_, 2, 10, QLatin1Char('0')));
            if (!place.isNull()) p.drawImage(QPoint(280, 300), place);
            return;
        }
        // Places above ten are written out in large digits instead of a medal.
        if (owner_.ownPlace_ == 0) return;  // the request failed: both lines stay empty
        p.setFont(owner_.LargeFont(24, true));
        DrawPlacedText(p, QRect(0, 300, width(), 30), Qt::AlignCenter, WordText(owner_.words_, "Your place") + ":");
        p.setFont(owner_.LargeFont(48, true));
        p.drawText(QRect(0, 332, width(), 60), Qt::AlignCenter, QString::number(owner_.ownPlace_));
    }

private:
    TourTopTenWindow& owner_;
};

TourTopTenWindow::TourTopTenWindow(const Words& words, int& criterion, TourTopTenService service, const AuxLook& look,
                                   QWidget* parent)
    : AuxWindow(look, {QStringLiteral("TourTop"), WordText(words, "ONLINE TOP TEN")}, kClientWidth, kPanelHeight,
                parent),
      words_(words),
      criterion_(criterion),
      service_(std::move(service)) {
    setWindowTitle(WordText(words, "Tournament Top Ten"));
    view_ = new ListView(*this, Panel());
    view_->setGeometry(0, 0, kClientWidth, kListHeight);
    auto* group = new QButtonGroup(this);
    for (int c = 0; c < 3; ++c) {
        auto* b = new QRadioButton(WordText(words, kCriterionKeys[static_cast<std::size_t>(c)]), Panel());
        b->setGeometry(20 + c * 130, kListHeight + 12, 120, 24);
        // The button id is the criterion index, so idClicked hands ChooseCriterion the criterion
        // itself.
        group->addButton(b, c);
        criteria_[static_cast<std::size_t>(c)] = b;
    }
    // An out-of-range stored criterion is clamped before it indexes the buttons, and the clamped
    // value is written back to the caller: 5 becomes 2.
    criterion_ = std::clamp(criterion_, 0, 2);
    criteria_[static_cast<std::size_t>(criterion_)]->setChecked(true);
    connect(group, &QButtonGroup::idClicked, this, &TourTopTenWindow::ChooseCriterion);
    auto* ok = MakeButton(WordText(words, "Ok"), QRect(kClientWidth - 140, kListHeight + 8, 120, 32));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    Redraw();
}

QWidget* TourTopTenWindow::ListArea() const { return view_; }

void TourTopTenWindow::ChooseCriterion(int criterion) {
    if (criterion < 0 || criterion > 2) return;
    // The same criterion again while its list is on the way starts nothing.
    if (criterion == criterion_ && reading_.Busy()) return;
    criterion_ = criterion;
    criteria_[static_cast<std::size_t>(criterion)]->setChecked(true);
    Redraw();
}

void TourTopTenWindow::Redraw() {
    const char letter = kTourCriterionLetters[static_cast<std::size_t>(criterion_)];
    // The place query needs the player's own figure for the chosen criterion: score, rating or
    // deals.
    const int own = criterion_ == 0 ? service_.own.score : criterion_ == 1 ? service_.own.rating : service_.own.deals;
    // A service without the function gives no job, and its part of the answer stays empty; with no
    // list the view then shows "No Connect".
    Job<std::optional<std::vector<TourTopRow>>> top = service_.readTop ? service_.readTop(letter) : nullptr;
    Job<std::optional<int>> place = service_.readPlace ? service_.readPlace(letter, own) : nullptr;
    // The list of another criterion goes at once; the new one shows when it comes.
    rows_.clear();
    // Zero drops the previous medal or place until the new answer comes.
    ownPlace_ = 0;
    reading_.Run<Answer>(
        this,
        [top, place](std::stop_token stop) {
            Answer answer;
            if (top) answer.rows = top(stop);
            if (place) answer.place = place(stop);
            return answer;
        },
        [this](Answer answer) {
            listRead_ = answer.rows.has_value();
            rows_.clear();
            if (answer.rows) {
                for (const TourTopRow& row : *answer.rows) {
                    // At most kTourTopRows rows are kept, however many the service returns.
                    if (rows_.size() == static_cast<std::size_t>(kTourTopRows)) break;
                    rows_.push_back(row);
                }
            }
            // A missing place becomes 0, which the view reads as a failed request.
            ownPlace_ = answer.place.value_or(0);
            view_->update();
            emit ListShown();
        });
    // Repaints at once, so the cleared scroll shows while the read runs.
    view_->update();
}

// Escape closes through accept, the same as Ok, instead of the dialog's usual reject.
void TourTopTenWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        accept();
        return;
    }
    AuxWindow::keyPressEvent(event);
}

}  // namespace kavra
