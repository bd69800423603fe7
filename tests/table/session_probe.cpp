/*
 * Each probe method walks from the GameTable it was built on, through its table session, to the
 * view, the step loop or the game state, and hands back a Qt object or a plain value. This lets
 * the tests press buttons and read the table without including the engine's headers. Nothing is
 * cached, so every call reflects the state at that moment. Busy is true while the view plays
 * frames or the loop still has steps waiting. ConsistencyFaults passes the whole game to
 * CheckTableConsistency and returns its text, and the tests expect that text to be empty.
 */
#include "session_probe.h"

#include "app/game_table.h"
#include "ui/graphics/cards_button.h"
#include "ui/table/card_table.h"
#include "ui/table/table_session.h"

namespace kavra {

QWidget* TableProbe::View() const { return &session.Table().Session().view(); }
QPushButton* TableProbe::StartFoldButton() const { return session.Table().Session().view().StartFoldButton(); }
QPushButton* TableProbe::CallButton() const { return session.Table().Session().view().CallButton(); }
QPushButton* TableProbe::RaiseButton() const { return session.Table().Session().view().RaiseButton(); }
// The fixture calls this once at start; the pause test turns pacing back on directly through the
// view.
void TableProbe::NoPauses() const { session.Table().Session().view().SetPacing(false); }
void TableProbe::Tick() const { session.Table().Session().loop().Tick(); }
bool TableProbe::Busy() const {
    return session.Table().Session().view().Playing() || session.Table().Session().loop().StepsWaiting();
}
bool TableProbe::DriverTimerActive() const { return session.Table().Session().loop().TickTimer().isActive(); }
int TableProbe::DriverTimerInterval() const { return session.Table().Session().loop().TickTimer().interval(); }
// Replaces the ending's showEndOfGame callback, so the test receives each outcome instead of the
// callback set before.
void TableProbe::OnEndOfGame(std::function<void(const SessionEndOutcome&)> show) const {
    session.Ending().showEndOfGame = std::move(show);
}
const SessionEndOutcome& TableProbe::LastOutcome() const { return session.Ending().LastOutcome(); }
int TableProbe::Turn() const { return session.Table().Session().game().table.Turn; }
int TableProbe::Street() const { return session.Table().Session().game().table.Street; }
int TableProbe::HandNo() const { return session.Table().Session().game().table.HandNo; }
// Reads the engine's kOwnSeat; the header mirrors that seat as kProbeOwnSeat = 4 for tests that
// cannot see the engine.
int TableProbe::OwnChips() const { return session.Table().Session().game().table.Chips[kOwnSeat]; }
int TableProbe::ScoreAtHandEnd() const { return session.Table().Session().game().table.ScoreAtHandEnd; }
bool TableProbe::TableActive() const { return session.Table().Session().game().table.TableActive; }
std::string TableProbe::OwnSeatName() const { return session.Table().Session().game().table.SeatName[kOwnSeat]; }
std::string TableProbe::ConsistencyFaults() const { return CheckTableConsistency(session.Table().Session().game()); }

}  // namespace kavra
