// What the session tests read and press on the card table, in plain types: the main window's
// headers and the engine's cannot meet in one file (both name a Clock of their own).
#pragma once

#include <QPushButton>
#include <QWidget>
#include <functional>
#include <string>

#include "records/session_end.h"

namespace kavra {

class GameTable;

struct TableProbe {
    explicit TableProbe(GameTable& table) : session(table) {}
    GameTable& session;

    QWidget* View() const;
    QPushButton* StartFoldButton() const;
    QPushButton* CallButton() const;
    QPushButton* RaiseButton() const;
    void NoPauses() const;
    void Tick() const;
    // Whether the table still plays frames or steps wait for their turn.
    bool Busy() const;
    bool DriverTimerActive() const;
    int DriverTimerInterval() const;
    void OnEndOfGame(std::function<void(const SessionEndOutcome&)> show) const;
    const SessionEndOutcome& LastOutcome() const;

    int Turn() const;
    int Street() const;
    int HandNo() const;
    int OwnChips() const;
    int ScoreAtHandEnd() const;
    bool TableActive() const;
    std::string OwnSeatName() const;
    std::string ConsistencyFaults() const;
};

// The own seat and the hand-over turn code, for tests that cannot see the engine.
inline constexpr int kProbeOwnSeat = 4;
inline constexpr int kProbeHandOver = 90;

}  // namespace kavra
