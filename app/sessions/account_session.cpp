/*
 * Runs a rated account game. Book asks the account service to start a game and, once it agrees,
 * puts the account in the club's current-player slot and starts the table; Start configures the
 * engine for a rated game and registers this object as its records sink; RecordSessionEnd settles
 * with the service, then writes and closes through the shared session ending. Callbacks hold a
 * QPointer, so an answer that arrives after this object is deleted is ignored.
 */
#include "app/sessions/account_session.h"

#include <QPointer>

#include "app/account_sessions.h"
#include "app/game_table.h"
#include "engine/table_configuration.h"
#include "records/club.h"
#include "records/history.h"
#include "records/records_context.h"
#include "ui/table/table_session.h"
#include "ui/windows/account_data.h"

namespace kavra {

AccountSession::AccountSession(SessionServices& services, GameTable& table)
    : GameSession(GameKind::RatedAccount), services_(services), table_(table) {}

AccountSession::~AccountSession() {
    Game& game = table_.Session().game();
    if (game.records == this) game.records = nullptr;
}

void AccountSession::Book() {
    const QPointer<AccountSession> self(this);
    services_.accountGames.Start([self](bool started) {
        if (!self) return;
        SessionOwner& owner = self->services_.owner;
        if (!started) {
            // A refused start hands the session back to the owner and ends here.
            owner.Drop(*self);
            return;
        }
        // The account plays in its own slot, carrying its hand count, cycle score and rating.
        const protocol::web::TZuZGame& record = self->services_.accountGames.AtStart();
        CurrentPlayer player;
        player.Name = self->services_.account.user.Nick;
        player.Slot = kAccountGameSlot;
        // Hand count and score are stored as text, the rating as it comes.
        player.DealsAtStart = std::to_string(record.Kon);
        player.PointsAtStart = std::to_string(record.Score);
        player.RatingAtStart = record.Rating;
        self->services_.records.club.player = player;
        // The table starts only while the menu still shows.
        if (owner.MenuShown()) owner.StartSession();
    });
}

void AccountSession::Start(const LayoutValues& layout) {
    Game& game = table_.Session().game();
    ConfigureRatedAccountGame(game);
    // Registered only now, so the destructor's check clears it just when it still points here.
    game.records = this;
    table_.Table().StartSession(layout);
}

void AccountSession::Abandon() { table_.Table().AbandonSession(); }

void AccountSession::PlayerRenamed() { table_.Table().PlayerRenamed(); }

std::pair<long long, long long> AccountSession::Progress() const { return table_.Table().SessionProgress(); }

void AccountSession::RecordSessionEnd(const SessionResult& result) {
    SessionEndInput input = table_.Ending().Begin(result, Kind());
    const QPointer<AccountSession> self(this);
    // Records wait for the service's answer, which brings the rating.
    services_.accountGames.End(result.chips, result.scoreAtHandEnd, [self, input](double rating) mutable {
        if (!self) return;
        input.AccountRating = rating;
        SessionRecords& ending = self->table_.Ending();
        ending.Write(input);
        // The cycle's place in the account table, and its final score.
        CompletedGame completed;
        completed.kind = self->Kind();
        completed.place = self->services_.accountGames.LastCyclePlace();
        completed.points = input.ScoreAtHandEnd;
        // worldScore is set, but offerWorldResult stays false, so no world result is offered.
        completed.worldScore = input.ScoreAtHandEnd;
        ending.Close(completed);
    });
}

}  // namespace kavra
