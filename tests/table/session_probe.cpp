#include "session_probe.h"

#include "ui/graphics/cards_button.h"
#include "ui/table/card_table.h"
#include "ui/table/table_session.h"

namespace kavra {

QWidget* TableProbe::View() const { return &table.Session().view(); }
QPushButton* TableProbe::Button7() const { return table.Session().view().Button7(); }
QPushButton* TableProbe::Button8() const { return table.Session().view().Button8(); }
QPushButton* TableProbe::Button12() const { return table.Session().view().Button12(); }
void TableProbe::NoPauses() const { table.Session().view().SetPacing(false); }
void TableProbe::Tick() const { table.Session().view().Timer1Timer(); }
bool TableProbe::DriverTimerActive() const { return table.Session().view().Timer1().isActive(); }
int TableProbe::DriverTimerInterval() const { return table.Session().view().Timer1().interval(); }
void TableProbe::OnEndOfGame(std::function<void(const SessionEndOutcome&)> show) const {
  table.Session().showEndOfGame = std::move(show);
}
const SessionEndOutcome& TableProbe::LastOutcome() const { return table.Session().LastOutcome(); }
int TableProbe::Turn() const { return table.Session().game().table.Turn; }
int TableProbe::Street() const { return table.Session().game().table.Street; }
int TableProbe::HandNo() const { return table.Session().game().table.HandNo; }
int TableProbe::OwnChips() const { return table.Session().game().table.Chips[kOwnSeat]; }
int TableProbe::ScoreAtHandEnd() const { return table.Session().game().table.ScoreAtHandEnd; }
bool TableProbe::TableActive() const { return table.Session().game().table.TableActive; }
std::string TableProbe::OwnSeatName() const { return table.Session().game().table.SeatName[kOwnSeat]; }
std::string TableProbe::ConsistencyFaults() const { return CheckTableConsistency(table.Session().game()); }

}  // namespace kavra
