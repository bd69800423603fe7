/*
 * Plays a local game against the computer: Start configures the engine, registers this object as
 * the records sink and starts the table. At the end RecordSessionEnd runs the shared ending's
 * Begin, Write and Close in that order, taking place and points from the written outcome. The
 * destructor clears the sink only when it still points here.
 */
#include "app/sessions/computer_session.h"

#include "app/game_table.h"
#include "engine/table_configuration.h"
#include "records/records_context.h"
#include "ui/table/table_session.h"

namespace kavra {

ComputerSession::ComputerSession(SessionServices& services, GameTable& table)
    : GameSession(GameKind::Computer), services_(services), table_(table) {}

ComputerSession::~ComputerSession() {
    Game& game = table_.Session().game();
    if (game.records == this) game.records = nullptr;
}

void ComputerSession::Start(const LayoutValues& layout) {
    Game& game = table_.Session().game();
    ConfigureComputerGame(game);
    game.records = this;
    table_.Table().StartSession(layout);
}

void ComputerSession::Abandon() { table_.Table().AbandonSession(); }

void ComputerSession::PlayerRenamed() { table_.Table().PlayerRenamed(); }

std::pair<long long, long long> ComputerSession::Progress() const { return table_.Table().SessionProgress(); }

void ComputerSession::RecordSessionEnd(const SessionResult& result) {
    SessionRecords& ending = table_.Ending();
    const SessionEndInput input = ending.Begin(result, Kind());
    const SessionEndOutcome& outcome = ending.Write(input);
    CompletedGame completed;
    completed.kind = Kind();
    completed.place = outcome.TopTenPlace;
    completed.points = outcome.TopTenPoints;
    // A network game never offers its score to the world top ten.
    completed.offerWorldResult = !services_.records.settings.NetworkGame;
    completed.worldScore = input.ScoreAtHandEnd;
    ending.Close(completed);
}

}  // namespace kavra
