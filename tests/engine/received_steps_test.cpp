// Steps received from other copies: taken only where the table can take them, an action only for a
// chair played elsewhere, and anything else dropped with the table unchanged.
#include <gtest/gtest.h>

#include <functional>

#include "engine/received_steps.h"
#include "engine/shuffle.h"
#include "engine/table_configuration.h"

namespace kavra {
namespace {

// A check or call, the one action every received step in these cases carries.
constexpr int C = kActionCheckCall;

// What a dropped step must leave as it was.
struct Snapshot {
    // Only these fields are compared, so a dropped step is checked for changes to phase, turn,
    // street, chips and round bets.
    HandPhase phase;
    int turn, street;
    OneBased<std::int32_t, kSeats> chips, bets;
    explicit Snapshot(const TableState& t)
        : phase(t.Phase), turn(t.Turn), street(t.Street), chips(t.Chips), bets(t.RoundBet) {}
    friend bool operator==(const Snapshot&, const Snapshot&) = default;
};

// Plays the betting round to its end: the own chair checks or calls here, the others as received.
void CallAround(Game& game) {
    // The guard caps the loop at 16 turns, so a table whose turn never leaves the seats cannot
    // hang the test.
    for (int guard = 0; guard < 16 && game.table.Turn >= 1 && game.table.Turn <= kSeats; ++guard) {
        if (game.table.Turn == kOwnSeat) {
            game.ApplyAction(C, false);
        } else {
            // A failed ASSERT here returns only from CallAround. The caller checks HasFatalFailure
            // before going on.
            ASSERT_TRUE(ApplyReceivedStep(game, TableStep::kAction, C));
        }
    }
}

TEST(ReceivedSteps, AStepIsTakenOnlyWhereItCanHappen) {
    using Setup = std::function<void(Game&)>;
    // With this seat as seat 2, the received step at hand start belongs to the chair at turn,
    // which is played elsewhere.
    const Setup lanClient = [](Game& g) { ConfigureLanClient(g, 2); };  // hand 1 opens with seat 3
    const Setup lanHost = [](Game& g) { ConfigureLanHost(g, 1); };      // ... which is a free chair here
    const Setup dealt = [](Game&) {};
    const Setup started = [](Game& g) { g.StartHand(); };
    // One received action moves the turn to the own chair, so a further received action there must
    // be refused.
    const Setup ownTurn = [&](Game& g) {
        started(g);
        ASSERT_TRUE(ApplyReceivedStep(g, TableStep::kAction, C));
        ASSERT_EQ(g.table.Turn, kOwnSeat);
    };
    const Setup roundDone = [&](Game& g) {
        started(g);
        CallAround(g);
        ASSERT_EQ(g.table.Turn, kTurnRoundComplete);
    };
    // Clearing TableActive after configuration makes every kind of step a no-op, even a start that
    // would otherwise be taken.
    const Setup stopped = [](Game& g) { g.table.TableActive = false; };
    struct Case {
        const char* what;
        Setup configure, before;
        TableStep step;
        int code;
        bool taken;
    } const cases[] = {
        {"the start of a dealt hand", lanClient, dealt, TableStep::kHandStart, 0, true},
        {"a second start", lanClient, started, TableStep::kHandStart, 0, false},
        {"an action before the start", lanClient, dealt, TableStep::kAction, C, false},
        {"the action of the remote chair at turn", lanClient, started, TableStep::kAction, C, true},
        {"a code the computer would decide", lanClient, started, TableStep::kAction, kActionComputer, false},
        {"a code out of range", lanClient, started, TableStep::kAction, 7, false},
        {"an action for the own chair", lanClient, ownTurn, TableStep::kAction, C, false},
        {"an action for a computer chair", lanHost, started, TableStep::kAction, C, false},
        {"a round closed early", lanClient, started, TableStep::kRoundComplete, 0, false},
        {"a round closed when complete", lanClient, roundDone, TableStep::kRoundComplete, 0, true},
        {"the last seat while all play", lanClient, started, TableStep::kLastSeat, 0, false},
        {"any step at a stopped table", lanClient, stopped, TableStep::kHandStart, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a fresh game on the same clock seed, so all cases see the same deal. The
        // order matters: configure, then shuffle and deal, then the case's setup.
        SteppingClock clock(3);
        Game game(clock);
        c.configure(game);
        Shuffle(game.deck, game.random);
        game.NewHand(false);
        c.before(game);
        // A fatal failure inside a setup lambda leaves the game in an unknown state, so the whole
        // test stops rather than judging it.
        if (testing::Test::HasFatalFailure()) return;
        const Snapshot before(game.table);
        const int turn = game.table.Turn;
        int acted = 0;
        // acted receives the seat whose action was taken, which must be the seat that held the
        // turn before the step.
        EXPECT_EQ(ApplyReceivedStep(game, c.step, c.code, &acted), c.taken);
        if (!c.taken) {
            EXPECT_TRUE(Snapshot(game.table) == before) << "a dropped step changes nothing";
        } else if (c.step == TableStep::kAction) {
            EXPECT_EQ(acted, turn);
        }
    }
}

}  // namespace
}  // namespace kavra
