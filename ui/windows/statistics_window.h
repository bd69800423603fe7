// The statistics window: the game's world-wide figures from the statistics service, and the vote
// "I like this game!".
#pragma once

#include <QInputDialog>
#include <QLabel>
#include <array>
#include <optional>
#include <string>

#include "records/settings.h"
#include "records/statistics.h"
#include "ui/jobs/job_slot.h"
#include "ui/windows/aux_window.h"

namespace kavra {

// What the window asks of the statistics service: the jobs, which the window runs off the UI thread.
class StatisticsOwner {
public:
    virtual ~StatisticsOwner() = default;
    // The figures, or nothing when the service cannot be reached.
    virtual Job<std::optional<StatisticsFigures>> StatisticsJob() const = 0;
    // Posts a like with the nick; true when the service took it.
    virtual Job<bool> LikeJob(const std::string& nick) const = 0;
};

class StatisticsWindow : public AuxWindow {
    Q_OBJECT

public:
    // Starts reading the figures at once (ShowStatistics). `gameNumber` chooses the note's version.
    // The owner outlives the window.
    StatisticsWindow(const Words& words, Settings& settings, const StatisticsOwner& owner, int gameNumber,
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
    // The vote is kept in the settings (LikeSent): they want writing.
    void SettingsChanged();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void ShowFigures(const std::optional<StatisticsFigures>& figures);
    void AskNick();
    void PostLike();

    const Words& words_;
    Settings& settings_;
    const StatisticsOwner& owner_;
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
