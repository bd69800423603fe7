#pragma once
// A whole copy of the game at a LAN table with no window: its own game, driver and host or client,
// the computer player on its own chair and no pauses. It owns its driver loop: received steps run
// at once or wait in its queue, and its own chair acts on the driver's tick. It writes one JSON line per hand from its
// own view, by player number, and a closing line with a signature over every hand's board, actions and chips, so all
// copies of one game print the same signature. The command-line tool and the tests run these; several can share one
// event loop.
#include <QObject>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/driver.h"
#include "engine/game.h"
#include "engine/hand_report.h"
#include "engine/step_runner.h"
#include "lan_client.h"
#include "lan_host.h"

namespace kavra::lan {

struct HeadlessOptions {
    std::string name = "Bot";
    std::uint64_t seed = 1;
    int hands = kHandsPerNetworkGame;  // host: hands to play
    int clients = 1;                   // host: clients to wait for
    // Received steps wait this long in a queue, as behind a window's frames, and the copy takes no
    // step of its own while any wait; 0 runs them at once.
    int stepDelayMs = 0;
    // How long the copy waits for another copy's step before it ends the game (progress_watch.h).
    int stallTimeoutMs = kLanStallTimeoutMs;
};

// Exit codes of a finished copy. A client's session is finished when the host ends it after a whole
// game (ten hands, as a player may only leave then), or between two hands after saying that it ends
// the session as planned; any other end is an abort.
inline constexpr int kSessionFinished = 0;
inline constexpr int kSessionAborted = 1;

class HeadlessCopy : public QObject, public StepRunner {
    Q_OBJECT
public:
    explicit HeadlessCopy(HeadlessOptions options, QObject* parent = nullptr);
    ~HeadlessCopy() override;

    // Host: opens the port and waits for the clients; an error text when the port cannot be opened.
    QString Host(quint16 port, const QHostAddress& address = QHostAddress::Any);
    // Client: joins; kOk or the failed check.
    JoinCheck Join(const QString& address, const QString& port);

    std::function<void(const std::string& line)> onLine;
    const std::vector<std::string>& lines() const { return lines_; }
    std::uint64_t signature() const { return signature_; }
    int handsPlayed() const { return handsPlayed_; }
    bool isFinished() const { return finished_; }
    int exitCode() const { return exitCode_; }
    // Why the copy finished, in words.
    const std::string& reason() const { return reason_; }

    Game& game() { return game_; }
    LanHost* host() { return host_.get(); }
    LanClient* client() { return client_.get(); }
    int ownPlayer() const;

    // StepRunner (the game's runner): a received step runs at once (the read handler is never inside
    // a step) or after the queue before it, and the copy then looks for its own next step.
    void Run(std::function<void()> step) override;

signals:
    void finished(int exitCode);

private:
    void RunStep(const std::function<void()>& step);
    void RunQueuedStep();
    void ScheduleAdvance();
    void Advance();
    void StartSession();
    void NoteAction(int seat, int code);
    void RecordHand();
    // Chips of players 1..4 as this copy sees them.
    PlayerChips ChipsByPlayer() const;
    void Finish(int exitCode, const std::string& reason);
    // "in hand N" or "between hands N and N+1", from this copy's view.
    std::string WhereInSession() const;
    void Emit(const std::string& line);

    HeadlessOptions options_;
    SteppingClock clock_;
    Game game_;
    Driver driver_;
    std::unique_ptr<LanHost> host_;
    std::unique_ptr<LanClient> client_;
    bool advanceQueued_ = false;
    std::deque<std::function<void()>> queuedSteps_;
    bool sessionStarted_ = false;
    bool dealt_ = false;  // the first deal was made or has arrived
    bool handRecorded_ = false;
    bool finished_ = false;
    int exitCode_ = -1;
    std::string reason_;
    int handsPlayed_ = 0;
    std::vector<ReportedAction> actions_;
    std::vector<std::string> lines_;
    std::uint64_t signature_;
};

}  // namespace kavra::lan
