/*
 * Carries a session's end through three calls that must come in order: Begin copies the engine's
 * result into a records input and shows the ending state, Write records that input, posts
 * statistics and plays the outcome's sound, and Close shows the end-of-game window of a completed
 * game or closes the table at once. Write keeps its outcome in lastOutcome_, and Close decides
 * from it. A test may set showEndOfGame to replace the window; the table then closes right after
 * it.
 */
#include "app/session_records.h"

#include "app/session_services.h"
#include "app/web_services.h"
#include "app/window_look.h"
#include "app/world_windows.h"
#include "records/history.h"
#include "records/records_context.h"
#include "records/records_ui.h"
#include "records/statistics.h"
#include "ui/media/sound_effects.h"
#include "ui/table/table_session.h"
#include "ui/windows/account_data.h"

namespace kavra {

SessionRecords::SessionRecords(SessionServices& services, TableSession& table) : services_(services), table_(table) {}

SessionEndInput SessionRecords::Begin(const SessionResult& result, GameKind kind) {
    table_.ShowSessionEnding();
    SessionEndInput input;
    input.Chips = result.chips;
    input.HandsInSession = result.handsInSession;
    input.HandNo = result.handNo;
    input.Score = result.score;
    input.ScoreAtHandEnd = result.scoreAtHandEnd;
    input.PlayerName = result.playerName;
    // The slot comes from the club's current player, not from the result; an account session puts
    // its own slot there before the table opens.
    input.PlayerSlot = services_.records.club.player.Slot;
    // Ac carries the game kind into the records and statistics; Write's network-host rule tests
    // it.
    input.Ac = kind;
    return input;
}

const SessionEndOutcome& SessionRecords::Write(const SessionEndInput& input, bool networkHost) {
    RecordsContext& records = services_.records;
    // Kept so the caller reads it through the returned reference and Close can act on it later.
    lastOutcome_ = RecordSessionEnd(records, input);
    table_.view().ShowWaitNotice(false);
    if (!lastOutcome_.damagedHistoryKeptAs.empty()) {
        records.ui.ShowWarning(records.words.Word(kDamagedHistoryKeptWord) + " \"" + lastOutcome_.damagedHistoryKeptAs +
                               "\"");
    }
    SessionStatisticsInput statistics;
    statistics.Ac = input.Ac;
    // Only a network game counts as hosted; the flag passed with any other kind is ignored.
    statistics.networkHost = input.Ac == GameKind::Network && networkHost;
    statistics.onlineSeat = input.OnlineSeat;
    statistics.handsInSession = input.HandsInSession;
    statistics.careerDeals = input.HandNo;
    statistics.chips = input.Chips;
    services_.web.PostSessionStatistics(SessionStatisticsCounters(statistics));
    // Only Good and Bad have a sound; any other outcome plays nothing.
    if (lastOutcome_.sound == SessionSound::Good) table_.effects().PlayEffect(QStringLiteral("WKoGood"));
    if (lastOutcome_.sound == SessionSound::Bad) table_.effects().PlayEffect(QStringLiteral("WKoBads"));
    return lastOutcome_;
}

void SessionRecords::Close(const CompletedGame& game) {
    // An unfinished session skips the end-of-game window.
    if (!lastOutcome_.gameCompleted) {
        table_.CloseSession();
        return;
    }
    if (showEndOfGame) {
        showEndOfGame(lastOutcome_);
        table_.CloseSession();
        return;
    }
    // The window opens without a nested event loop: this runs inside the driver's step.
    RecordsContext& records = services_.records;
    // Pointers are captured because the window outlives this call; the services and the table are
    // references held elsewhere.
    TableSession* table = &table_;
    auto* end = new EndGameWindow(
        records.words, game.place, game.points, game.kind, services_.account.AccountState != kNotLoggedIn,
        AuxLookFor(records), [table](const QString& name) { table->effects().PlayEffect(name); }, &services_.window);
    // The window frees itself when it closes; nothing else owns it.
    end->setAttribute(Qt::WA_DeleteOnClose);
    const int score = game.worldScore;
    const bool offerWorldResult = game.offerWorldResult;
    const QString player = QString::fromStdString(records.club.player.Name);
    WorldWindows* world = &services_.world;
    QWidget* window = &services_.window;
    // With table as the context object, the connection goes if the table session is destroyed
    // first. Score, flag and name are copied, since game and this call are gone by the time the
    // window finishes.
    QObject::connect(end, &QDialog::finished, table, [table, world, window, score, offerWorldResult, player] {
        table->CloseSession();
        // A finished local game may go to the world top ten.
        if (offerWorldResult) world->OpenWorldResult(window, score, player);
    });
    // open() shows the dialog and returns at once, unlike exec().
    end->open();
}

}  // namespace kavra
