#pragma once
// A whole copy at an online table with no window: its own game, driver and table connection, the
// computer player on its own chair and no pauses. It owns its driver loop: received steps run at
// once, and its own chair acts on the driver's tick. It writes one JSON line per hand by online seat
// number and a closing line with a signature over every hand's board, actions and chips, so all
// copies of one game print the same signature. The command-line tool and the tests run these;
// several can share one event loop.
#include <QHostAddress>
#include <QObject>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/driver.h"
#include "engine/game.h"
#include "engine/hand_report.h"
#include "engine/step_runner.h"
#include "online_table.h"

namespace kavra::online {

inline constexpr int kOnlineFinished = 0;
inline constexpr int kOnlineInterrupted = 1;  // a leave, a time-out or a lost connection

class HeadlessOnlineCopy : public QObject, public StepRunner {
    Q_OBJECT
public:
    HeadlessOnlineCopy(std::string name, std::uint64_t seed, QObject* parent = nullptr);
    ~HeadlessOnlineCopy() override;

    void Connect(const QHostAddress& address, quint16 basePort, int table, int seat, std::string secret = {});

    std::function<void(const std::string& line)> onLine;
    const std::vector<std::string>& lines() const { return lines_; }
    std::uint64_t signature() const { return signature_; }
    int handsPlayed() const { return handsPlayed_; }
    bool isFinished() const { return finished_; }
    int exitCode() const { return exitCode_; }
    // Why the copy finished, in words.
    const std::string& reason() const { return reason_; }
    OnlineTable& table() { return table_; }
    Game& game() { return game_; }
    // A copy that stops answering (for time-out tests): it keeps its connection but never acts.
    bool silent = false;
    // The copy's own steps wait this long, so it stays within a table server's frame rate; 0 takes
    // them on the next turn of the event loop.
    int stepDelayMs = 0;

    // StepRunner (the game's runner).
    void Run(std::function<void()> step) override;

signals:
    void finished(int exitCode);

private:
    void Schedule();
    void Advance();
    void NoteAction(int seat, int code);
    void NoteHandOver();
    // Chips of online seats 1..4.
    PlayerChips ChipsBySeat() const;
    void Finish(int exitCode, const std::string& reason);
    void Emit(const std::string& line);

    SteppingClock clock_;
    Game game_;
    Driver driver_;
    OnlineTable table_;
    bool queued_ = false;
    bool handRecorded_ = true;
    bool finished_ = false;
    int exitCode_ = -1;
    std::string reason_;
    int handsPlayed_ = 0;
    PlayerChips chipsAtHandEnd_{};
    std::vector<ReportedAction> actions_;
    std::vector<std::string> lines_;
    std::uint64_t signature_;
};

}  // namespace kavra::online
