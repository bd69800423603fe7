// The world top-ten window: seven tables, one shown at a time. Tables 1 to 5 come from the web
// services through jobs the caller makes, tables 6 and 7 from the club files; every failed request
// shows "No Connect" in its own area and the window stays usable, also while a request runs.
#pragma once

#include <QTimer>
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "records/settings.h"
#include "ui/jobs/job_slot.h"
#include "ui/windows/aux_window.h"

namespace kavra {

inline constexpr int kWorldTables = 7;
// The tables the tournament and the club top ten open on.
inline constexpr int kTournamentWorldTable = 5;
inline constexpr int kLocalClubWorldTable = 6;
inline constexpr int kNetClubWorldTable = 7;
inline constexpr int kWorldRows = 10;
inline constexpr int kOwnResultRows = 5;
// A table can be refreshed at most once in this time.
inline constexpr qint64 kRefreshPauseMs = 10000;

struct WorldTopRow {
    int place = 0;
    std::string nick;
    std::string city;
    std::string country;      // the text after the city in tables 2 and 4
    std::string countryCode;  // "D-NNN" of the flag, or a country's short name; unknown draws none
    char sex = 'M';
    std::string value;    // score or rating as shown
    bool player = false;  // one of the player's own results
};
using WorldRows = std::vector<WorldTopRow>;

// What the services answer for one of tables 1 to 5; each part is nothing when its request failed.
struct WorldTable {
    std::optional<WorldRows> rows;
    // Tables 2 to 4: the number of results, and the places around the player's own best result.
    std::optional<int> size;
    std::optional<WorldRows> own;
};

// What the window asks of its owner, which outlives it.
class WorldTopTenOwner {
public:
    virtual ~WorldTopTenOwner() = default;
    // The job that reads table 1 to 5 (table 5 by criterion 's', 'r' or 'k'): its rows, then for
    // tables 2 to 4 its size and the player's own results.
    virtual Job<WorldTable> ReadTableJob(int table, char criterion) = 0;
    // Tables 6 and 7: names and points of the club file's top ten, read without network.
    virtual WorldRows ClubTable(int table) = 0;
    // Opens the passport window over `parent`; `closed` runs when it has closed.
    virtual void OpenPassportOver(QWidget* parent, std::function<void()> closed) = 0;
    // Milliseconds of a monotonic clock, for the refresh pause.
    virtual qint64 Milliseconds() const;
};

class WorldTopTenWindow : public AuxWindow {
    Q_OBJECT

public:
    // Shows `table` (1..7; anything else shows table 3) at once. The owner outlives the window.
    WorldTopTenWindow(const Words& words, WorldTopTenOwner& owner, int table, const AuxLook& look,
                      QWidget* parent = nullptr);

    int Table() const { return table_; }
    // Chooses a table (the icons and the tournament's criterion buttons call this): the opening
    // sound, then a redraw with fresh requests.
    void ChooseTable(int table);
    void ChooseCriterion(char criterion);
    char Criterion() const { return criterion_; }
    // The refresh button's work: redraws the table and hides the button until the pause is over.
    void Refresh();
    // The pause timer's work, public for tests with their own clock: shows the button again once
    // the pause is over, else waits for the rest of it.
    void RefreshPauseOver();

    CardsButton* RefreshButton() const { return refresh_; }
    CardsButton* PassportButton() const { return passport_; }
    // The icons of tables 3, 4 and 2 (null for the others), shown in designs 1 to 3.
    CardsButton* TableIcon(int table) const;
    // The buttons of all seven tables, shown in design 4.
    CardsButton* TableButton(int table) const;
    CardsButton* CriterionButton(char criterion) const;
    const QTimer& RefreshTimer() const { return refreshTimer_; }

    // What the table area shows, for tests and the paint.
    struct Shown {
        QString title;
        bool rowsFailed = false;
        WorldRows rows;
        std::optional<int> size;  // tables 2 to 4
        bool ownFailed = false;   // tables 2 to 4
        WorldRows own;
        bool loading = false;  // the answer has not come yet
    };
    const Shown& Showing() const { return shown_; }
    // A request is under way.
    bool Loading() const { return request_.Busy(); }
    // The row texts as drawn, one line per row ("1. Vera London 812"), for tests.
    QStringList RowTexts() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void DesignApplied() override;

signals:
    // The answer of the services is drawn (or "No Connect").
    void TableShown();
    // Play this sound (a table is chosen).
    void EffectWanted(const QString& name);

private:
    void Redraw();
    void Show(Shown shown);
    void PlaceButtons();
    QString RowText(const WorldTopRow& row) const;
    bool ShowsFlag() const;
    bool ShowsFace() const;
    CardsButton* ChosenButton() const;

    const Words& words_;
    WorldTopTenOwner& owner_;
    int table_ = 3;
    char criterion_ = 's';
    Shown shown_;
    std::array<CardsButton*, 3> icons_{};  // tables 3, 4, 2
    std::array<CardsButton*, kWorldTables> tableButtons_{};
    std::array<CardsButton*, 3> criteria_{};
    CardsButton* refresh_ = nullptr;
    CardsButton* passport_ = nullptr;
    QTimer refreshTimer_;
    qint64 refreshedAt_ = 0;
    LatestJob request_;
};

// The table the main menu's world top-ten button opens: the last of 2, 3 or 4 shown, else 3.
int MenuWorldTable(int lastTable);

}  // namespace kavra
