// The statistics window: the game's world-wide figures from the statistics service, and the vote
// "I like this game!".
#pragma once

#include <QInputDialog>
#include <QLabel>
#include <array>
#include <functional>
#include <optional>
#include <string>

#include "records/settings.h"
#include "records/statistics.h"
#include "ui/jobs/job_slot.h"
#include "ui/windows/aux_window.h"

namespace kavra {

// What the window asks of the statistics service; the caller makes the jobs.
struct StatisticsService {
    // The figures, or nothing when the service cannot be reached.
    std::function<Job<std::optional<StatisticsFigures>>()> read;
    // Posts a like with the nick; true when the service took it.
    std::function<Job<bool>(const std::string& nick)> like;
    // Writes the settings after a vote.
    std::function<void()> saveSettings;
};

class StatisticsWindow : public AuxWindow {
    Q_OBJECT

public:
    // Starts reading the figures at once (ShowStatistics). `gameNumber` chooses the note's version.
    StatisticsWindow(const Words& words, Settings& settings, StatisticsService service, int gameNumber,
                     const AuxLook& look, QWidget* parent = nullptr);

    QLabel* Value(int row) const { return values_[static_cast<std::size_t>(row)]; }
    QLabel* Note() const { return note_; }
    CardsButton* LikeButton() const { return like_; }
    // The nick question while it is open, else null.
    QInputDialog* NickQuestion() const { return nickQuestion_; }

    // SendLike: the like button's work; a press while the vote is on its way does nothing.
    void SendLike();
    bool Reading() const { return reading_.Busy(); }
    bool Voting() const { return voting_.Busy(); }

signals:
    void FiguresShown();
    void LikeAnswered(bool taken);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void ShowFigures(const std::optional<StatisticsFigures>& figures);
    void AskNick();
    void PostLike();

    const Words& words_;
    Settings& settings_;
    StatisticsService service_;
    std::array<QLabel*, kStatisticsRows> values_{};
    QLabel* note_ = nullptr;
    CardsButton* like_ = nullptr;
    QInputDialog* nickQuestion_ = nullptr;
    int likes_ = 0;
    bool figuresRead_ = false;
    JobSlot reading_;
    JobSlot voting_;
};

}  // namespace kavra
