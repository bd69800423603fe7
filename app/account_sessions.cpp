/*
 * Runs a rated session's exchanges with the account service as background jobs, whose answers come
 * back to this object's callbacks. Start reads the game record, keeps it as atStart_ and in the
 * shared account data, derives the booking with BookedSession, and saves it through TrySave, which
 * retries on timers. End settles the session: it reads the service's record again, combines it
 * with atStart_ in SettleSession and saves the result. When a cycle is completed, SendCycle posts
 * the cycle score to the world table and credits place points. Start must have run before End,
 * because Settle works from atStart_. Failures are put to the player in message boxes, where Yes
 * repeats the step.
 */
#include "app/account_sessions.h"

#include <QTimer>

#include "app/web_services.h"
#include "ui/jobs/background_job.h"

namespace kavra {

namespace {

// The world-table category that cycle rows are sent under.
constexpr int kAccountCategory = web::kWorldCategoryAccount;

// Who the requests are made for, copied for a job.
struct Login {
    std::string url, nick, password;
};

struct SettleAnswer {
    bool saved = false;
    web::TZuZGame record;
    SettledSession settled;
};

// `place` stays 0 when the row was not sent. `balance` stays empty when no reward applied or the
// balance could not be read.
struct CycleAnswer {
    bool sent = false;
    int place = 0;
    std::optional<int> balance;  // the points after the place's reward
};

}  // namespace

AccountSessions::AccountSessions(AccountData& account, Hooks hooks, QObject* parent)
    : QObject(parent), account_(account), hooks_(std::move(hooks)) {}

void AccountSessions::SetRetryWaits(int firstMs, int secondMs) {
    firstWaitMs_ = firstMs;
    secondWaitMs_ = secondMs;
}

void AccountSessions::Start(std::function<void(bool)> done) {
    // Used both when the record cannot be read and when every booking attempt fails, and logs the
    // account out in either case.
    const auto fail = [this, done] {
        hooks_.message(MessageKind::Notice, hooks_.word("Could not connect to server!"), {});
        account_.AccountState = kNotLoggedIn;
        done(false);
    };
    const Login login{hooks_.accountUrl(), account_.user.Nick, account_.user.Pw};
    RunInBackground<std::optional<web::TZuZGame>>(
        this,
        [login](std::stop_token stop) -> std::optional<web::TZuZGame> {
            const auto net = WebServices::MakeTransport(std::move(stop));
            web::TZuZGame read;
            if (!web::ReadGameRecord(*net, login.url, login.nick, login.password, read)) return std::nullopt;
            return read;
        },
        [this, done, fail](std::optional<web::TZuZGame> read) {
            if (!read) {
                fail();
                return;
            }
            // The local copy keeps what was read; the service holds the booking.
            atStart_ = *read;
            account_.game = *read;
            account_.gameRead = true;
            // The booking is derived from the record just read; TrySave copies it into each
            // attempt.
            booked_ = BookedSession(*read);
            TrySave(1, [done, fail](bool saved) {
                if (saved) {
                    done(true);
                } else {
                    fail();
                }
            });
        },
        Waiting::Player);
}

void AccountSessions::TrySave(int attempt, std::function<void(bool)> done) {
    const Login login{hooks_.accountUrl(), account_.user.Nick, account_.user.Pw};
    RunInBackground<bool>(
        this,
        [login, booked = booked_](std::stop_token stop) {
            const auto net = WebServices::MakeTransport(std::move(stop));
            return web::SaveGameRecord(*net, login.url, login.nick, login.password, booked);
        },
        [this, attempt, done](bool saved) {
            if (saved) {
                done(true);
                return;
            }
            hooks_.playEffect(QStringLiteral("WWrongs"));
            // Three attempts in all. A failed first attempt waits firstWaitMs_ (2000 by default)
            // and a failed second waits secondWaitMs_ (3000). A third failure ends with
            // done(false). The effect plays on every failure.
            if (attempt >= 3) {
                done(false);
                return;
            }
            // Passing `this` as the timer's context means a pending retry does not run if this
            // object has been destroyed.
            QTimer::singleShot(attempt == 1 ? firstWaitMs_ : secondWaitMs_, this,
                               [this, attempt, done] { TrySave(attempt + 1, done); });
        },
        Waiting::Player);
}

void AccountSessions::End(int chips, int finalScore, std::function<void(double)> done) {
    Settle(chips, finalScore, std::move(done));
}

void AccountSessions::Settle(int chips, int finalScore, std::function<void(double)> done) {
    const Login login{hooks_.accountUrl(), account_.user.Nick, account_.user.Pw};
    RunInBackground<SettleAnswer>(
        this,
        [login, atStart = atStart_, chips, finalScore](std::stop_token stop) {
            const auto net = WebServices::MakeTransport(std::move(stop));
            SettleAnswer answer;
            web::TZuZGame booked;
            // A failed read returns with `saved` false, so it is handled the same way as a failed
            // save.
            if (!web::ReadGameRecord(*net, login.url, login.nick, login.password, booked)) return answer;
            answer.settled = SettleSession(atStart, booked, chips, finalScore);
            answer.saved = web::SaveGameRecord(*net, login.url, login.nick, login.password, answer.settled.record);
            return answer;
        },
        [this, chips, finalScore, done](SettleAnswer answer) {
            // A Yes reruns the whole settlement, including the read. A No reports the rating of
            // the local record, which has not been changed.
            if (!answer.saved) {
                hooks_.message(MessageKind::Confirmation,
                               hooks_.word("Could not connect to server!") + "\n" + hooks_.word("Repeat?"),
                               [this, chips, finalScore, done](MessageAnswer reply) {
                                   if (reply == MessageAnswer::Yes) {
                                       // Asked from the box's answer, so the next try starts after the box is gone.
                                       QTimer::singleShot(0, this, [this, chips, finalScore, done] {
                                           Settle(chips, finalScore, done);
                                       });
                                   } else {
                                       done(account_.game.Rating);
                                   }
                               });
                return;
            }
            // The local record is replaced only after the service has saved the settled one.
            account_.game = answer.settled.record;
            const double rating = answer.settled.record.Rating;
            if (!answer.settled.cycleCompleted) {
                done(rating);
                return;
            }
            // The rating is reported only after the cycle's send has finished or the player has
            // given up on it.
            SendCycle(answer.settled.cycleScore, [done, rating] { done(rating); });
        },
        Waiting::Player);
}

void AccountSessions::SendCycle(int score, std::function<void()> done) {
    web::TZuZRecord row;
    row.GID = kAccountCategory;
    row.Nick = account_.user.Nick;
    row.City = account_.user.City;
    row.Country = account_.user.Country1;
    row.Score = score;
    // The player's sex is sent as one-character text.
    row.R07 = std::string(1, account_.user.Sex);
    // R09 keeps its empty default; the last field is sent as the empty text too.
    row.R10 = std::string(web::kEmptyText);
    RunInBackground<CycleAnswer>(
        this,
        [row, password = account_.user.Pw, worldUrl = hooks_.worldUrl(),
         accountUrl = hooks_.accountUrl()](std::stop_token stop) {
            const auto net = WebServices::MakeTransport(std::move(stop));
            CycleAnswer answer;
            answer.sent = web::WorldResult(*net, worldUrl, row, answer.place);
            if (!answer.sent) return answer;
            // A reward is given only when PlacePoints is positive. The add's result is ignored,
            // and the balance is then read back with the password.
            if (const int points = PlacePoints(answer.place); points > 0) {
                web::AddPoints(*net, accountUrl, row.Nick, points);
                int balance = 0;
                if (web::ReadPoints(*net, accountUrl, row.Nick, password, balance)) answer.balance = balance;
            }
            return answer;
        },
        [this, score, done](CycleAnswer answer) {
            if (!answer.sent) {
                hooks_.message(MessageKind::Confirmation,
                               hooks_.word("Unable to write the result of the game!") + " " + hooks_.word("Repeat?"),
                               [this, score, done](MessageAnswer reply) {
                                   if (reply == MessageAnswer::Yes) {
                                       // A repeat sends the same score again as a whole new
                                       // request.
                                       QTimer::singleShot(0, this, [this, score, done] { SendCycle(score, done); });
                                   } else {
                                       done();
                                   }
                               });
                return;
            }
            // When the player gives up, cyclePlace_ and the balance keep their earlier values.
            cyclePlace_ = answer.place;
            if (answer.balance) account_.user.R04 = *answer.balance;
            done();
        },
        Waiting::Player);
}

}  // namespace kavra
