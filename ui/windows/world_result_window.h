// The result window after a finished local game: whose result it is, the passport it goes out
// under (its nick can be changed right here), the score, and "Send", which puts the score into the
// world table. Nothing is sent unless the player presses "Send"; a window closed without it loses
// the result.
#pragma once

#include <QLabel>
#include <QLineEdit>
#include <functional>
#include <optional>

#include "records/settings.h"
#include "ui/jobs/job_slot.h"
#include "ui/windows/aux_window.h"
#include "ui/windows/message_boxes.h"

namespace kavra {

// What the result window asks of its owner.
class WorldResultOwner {
public:
    virtual ~WorldResultOwner() = default;
    // The job that sends the score under the passport: the place, or nothing when it failed.
    virtual Job<std::optional<int>> SendResultJob(int score) = 0;
    // Opens the passport window over `parent`; `closed` runs when it has closed.
    virtual void OpenPassportOver(QWidget* parent, std::function<void()> closed) = 0;
    // Where the window's notices are shown.
    virtual MessageBoxes& Messages() = 0;
};

class WorldResultWindow : public AuxWindow {
    Q_OBJECT

public:
    // `player` is whose game it was (the installation's one passport serves every player).
    // The owner outlives the window.
    WorldResultWindow(const Words& words, Settings& settings, WorldResultOwner& owner, int score,
                      const QString& player, const AuxLook& look, QWidget* parent = nullptr);

    CardsButton* SendButton() const { return send_; }
    QLineEdit* NickField() const { return nick_; }
    CardsButton* PassportButton() const { return passport_; }
    CardsButton* CloseButton() const { return close_; }
    int Score() const { return score_; }
    // The place the service gave; 0 until a send succeeded.
    int Place() const { return place_; }
    // The passport window opened by itself because the nick was still "Incognito".
    bool PassportOpenedByItself() const { return passportOpenedByItself_; }

    // Sends the score; a press while it is on its way does nothing.
    void Send();
    bool Sending() const { return sending_.Busy(); }

signals:
    // The service has answered a send.
    void SendAnswered();

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void OpenPassport(bool byItself);
    void NickEdited(const QString& text);
    // After the player's own change of the passport the result may only go out under a nick of
    // Latin letters, and only once.
    void EnableSendAfterChange();

    const Words& words_;
    Settings& settings_;
    WorldResultOwner& owner_;
    int score_ = 0;
    QString player_;
    QLineEdit* nick_ = nullptr;
    QLabel* nickLamp_ = nullptr;
    int place_ = 0;
    bool shownOnce_ = false;
    bool passportOpenedByItself_ = false;
    CardsButton* send_ = nullptr;
    CardsButton* passport_ = nullptr;
    CardsButton* close_ = nullptr;
    JobSlot sending_;
};

}  // namespace kavra
