// The passport, the world top-ten window and the result window, wired to the web services. The
// windows themselves know nothing of the network; this is where their questions become jobs.
#pragma once

#include <QString>
#include <functional>
#include <optional>
#include <string>

#include "ui/windows/aux_window.h"
#include "ui/windows/message_boxes.h"
#include "ui/windows/passport_window.h"
#include "ui/windows/world_result_window.h"
#include "ui/windows/world_top_ten_window.h"

namespace kavra {

class RecordsContext;

class WorldWindows : public WorldTopTenOwner, public WorldResultOwner {
public:
    // The logged-in account's nick and city: table 2 shows the account's own results.
    struct AccountIdentity {
        std::string nick;
        std::string city;
    };
    using LookOf = std::function<AuxLook()>;

    WorldWindows(RecordsContext& records, MessageBoxes& messages, LookOf look, EffectPlayer effect);

    void SetAccountIdentity(std::function<AccountIdentity()> identity) { identity_ = std::move(identity); }
    // Replaces the clock of the refresh pause (tests).
    void SetClock(std::function<qint64()> clock) { clock_ = std::move(clock); }

    // The main menu's world top-ten button: the last score table shown, else table 3; while the
    // service is marked closed only the notice. Returns the window, or null when none opened.
    WorldTopTenWindow* OpenFromMenu(QWidget* parent);
    // Opens the world top-ten window on `table` 1..7 (the tournament window uses 5, the design-4
    // top-ten button 6 or 7).
    WorldTopTenWindow* OpenWorldTopTen(QWidget* parent, int table);
    // The result window after a finished local game against the computer players.
    // The result window of `player`'s finished game, to send `score` under the passport.
    WorldResultWindow* OpenWorldResult(QWidget* parent, int score, const QString& player);
    // The passport window (from the options, the chat and the two windows above). `closed` runs
    // after it has closed and the settings are written.
    PassportWindow* OpenPassport(QWidget* parent, std::function<void()> closed = {});

    // The table the world window showed last while the program runs.
    int LastTable() const { return lastTable_; }

    // The top-ten window's questions; tests that build the windows themselves pass this owner.
    Job<WorldTable> ReadTableJob(int table, char criterion) override;
    WorldRows ClubTable(int table) override;
    qint64 Milliseconds() const override;
    // The passport, for both windows.
    void OpenPassportOver(QWidget* parent, std::function<void()> closed) override;

    // The result window's questions.
    Job<std::optional<int>> SendResultJob(int score) override;
    MessageBoxes& Messages() override { return messages_; }

private:
    Job<WorldTable> ReadJob(int table, char criterion);
    WorldRows ClubTopTen(int table);
    Job<std::optional<int>> SendJob(int score);
    AccountIdentity Account() const;

    RecordsContext& records_;
    MessageBoxes& messages_;
    LookOf look_;
    EffectPlayer effect_;
    std::function<AccountIdentity()> identity_;
    std::function<qint64()> clock_;
    int lastTable_ = 3;
};

}  // namespace kavra
