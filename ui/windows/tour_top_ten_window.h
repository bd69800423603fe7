// The tournament top ten: the ten best online players by score, rating or deals, and the viewing
// player's own place.
#pragma once

#include <QRadioButton>
#include <QWidget>
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ui/jobs/job_slot.h"
#include "ui/windows/aux_window.h"
#include "ui/windows/tour_lobby.h"

namespace kavra {

struct TourTopRow {
    int place = 0;
    std::string nick = "#", country, city, face;
    int value = 0;
    bool IsEmpty() const { return nick == "#" || nick.empty(); }
};

inline constexpr int kTourTopRows = 10;
inline constexpr std::array<char, 3> kTourCriterionLetters{'s', 'r', 'k'};

// The service's functions make jobs; the window reads the list and the place in one.
struct TourTopTenService {
    // The list for a criterion letter, or nothing when the service cannot be reached.
    std::function<Job<std::optional<std::vector<TourTopRow>>>(char letter)> readTop;
    // The player's place for a criterion letter and his own value.
    std::function<Job<std::optional<int>>(char letter, int value)> readPlace;
    TourFigures own;  // the player's score, rating and deals
};

class TourTopTenWindow : public AuxWindow {
    Q_OBJECT

public:
    // `criterion` (0 score, 1 rating, 2 games) is kept by the caller for the run and changed here.
    TourTopTenWindow(const Words& words, int& criterion, TourTopTenService service, const AuxLook& look,
                     QWidget* parent = nullptr);

    // Reads the list and the own place for the criterion again; drawn when they come.
    void Redraw();
    void ChooseCriterion(int criterion);
    bool Reading() const { return reading_.Busy(); }

    // What the list shows: the rows drawn, whether the list could be read, and the own place (0 when
    // the request failed), shown as a medal for places 1..10.
    const std::vector<TourTopRow>& Rows() const { return rows_; }
    bool ListRead() const { return listRead_; }
    int OwnPlace() const { return ownPlace_; }
    bool ShowsMedal() const { return ownPlace_ >= 1 && ownPlace_ <= kTourTopRows; }
    QRadioButton* CriterionButton(int criterion) const { return criteria_[static_cast<std::size_t>(criterion)]; }
    // The scroll with the rows, as drawn.
    QWidget* ListArea() const;

signals:
    void ListShown();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    class ListView;
    struct Answer;
    const Words& words_;
    int& criterion_;
    TourTopTenService service_;
    ListView* view_ = nullptr;
    std::array<QRadioButton*, 3> criteria_{};
    std::vector<TourTopRow> rows_;
    bool listRead_ = false;
    int ownPlace_ = 0;
    LatestJob reading_;
};

}  // namespace kavra
