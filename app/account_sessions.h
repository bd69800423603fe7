// Rated account sessions: booking a session on the account service before the table opens, and
// settling it when its ten games are played, with the retries the service's users expect. Requests
// run as jobs off the UI thread, waits between retries run on timers and questions are message
// boxes that return at once, so the window keeps painting throughout.
#pragma once

#include <QObject>
#include <functional>
#include <string>

#include "net/account/account.h"
#include "ui/windows/account_data.h"
#include "ui/windows/message_boxes.h"

namespace kavra {

class AccountSessions : public QObject {
    Q_OBJECT

public:
    struct Hooks {
        std::function<std::string()> accountUrl;
        std::function<std::string()> worldUrl;
        std::function<void(const QString& effect)> playEffect;
        // A message box (words already translated); `answered` runs once it is closed.
        std::function<void(MessageKind kind, const QString& text, MessageAnswered answered)> message;
        std::function<QString(const char* key)> word;
    };

    AccountSessions(AccountData& account, Hooks hooks, QObject* parent = nullptr);

    // The waits before the second and third try of a booking (2 s and 3 s; tests shorten them).
    void SetRetryWaits(int firstMs, int secondMs);

    // Books a session; `done(true)` when the table may open. A failure says so and logs out.
    void Start(std::function<void(bool started)> done);
    // Settles the session with the chips won and the final score, sends a completed cycle to the
    // world table, and then runs `done` with the account's new rating.
    void End(int chips, int finalScore, std::function<void(double newRating)> done);

    const web::TZuZGame& AtStart() const { return atStart_; }
    int LastCyclePlace() const { return cyclePlace_; }

private:
    void TrySave(int attempt, std::function<void(bool)> done);
    void Settle(int chips, int finalScore, std::function<void(double)> done);
    void SendCycle(int score, std::function<void()> done);

    AccountData& account_;
    Hooks hooks_;
    web::TZuZGame atStart_;
    web::TZuZGame booked_;
    int firstWaitMs_ = 2000;
    int secondWaitMs_ = 3000;
    int cyclePlace_ = 0;
};

}  // namespace kavra
