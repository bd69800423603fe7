#include "app/account_sessions.h"

#include <QTimer>

namespace kavra {

namespace {

constexpr int kAccountCategory = web::kWorldCategoryAccount;

}  // namespace

AccountSessions::AccountSessions(AccountData& account, web::WebTransport& net, Hooks hooks, QObject* parent)
    : QObject(parent), account_(account), net_(net), hooks_(std::move(hooks)) {}

void AccountSessions::SetRetryWaits(int firstMs, int secondMs) {
    firstWaitMs_ = firstMs;
    secondWaitMs_ = secondMs;
}

void AccountSessions::Start(std::function<void(bool)> done) {
    const auto fail = [this, done] {
        hooks_.message(MessageKind::Information, hooks_.word("Could not connect to server!"), {});
        account_.AccountState = kNotLoggedIn;
        done(false);
    };
    web::TZuZGame read;
    if (!web::ReadGameRecord(net_, hooks_.accountUrl(), account_.user.Nick, account_.user.Pw, read)) {
        fail();
        return;
    }
    // The local copy keeps what was read; the service holds the booking.
    atStart_ = read;
    account_.game = read;
    account_.gameRead = true;
    booked_ = BookedSession(read);
    TrySave(1, [done, fail](bool saved) {
        if (saved) {
            done(true);
        } else {
            fail();
        }
    });
}

void AccountSessions::TrySave(int attempt, std::function<void(bool)> done) {
    if (web::SaveGameRecord(net_, hooks_.accountUrl(), account_.user.Nick, account_.user.Pw, booked_)) {
        done(true);
        return;
    }
    hooks_.playEffect(QStringLiteral("WWrongs"));
    if (attempt >= 3) {
        done(false);
        return;
    }
    QTimer::singleShot(attempt == 1 ? firstWaitMs_ : secondWaitMs_, this,
                       [this, attempt, done] { TrySave(attempt + 1, done); });
}

void AccountSessions::End(int chips, int finalScore, std::function<void(double)> done) {
    Settle(chips, finalScore, std::move(done));
}

void AccountSessions::Settle(int chips, int finalScore, std::function<void(double)> done) {
    const web::TZuZGame before = account_.game;
    web::TZuZGame booked;
    bool ok = web::ReadGameRecord(net_, hooks_.accountUrl(), account_.user.Nick, account_.user.Pw, booked);
    SettledSession settled;
    if (ok) {
        settled = SettleSession(atStart_, booked, chips, finalScore);
        account_.game = settled.record;
        ok = web::SaveGameRecord(net_, hooks_.accountUrl(), account_.user.Nick, account_.user.Pw, settled.record);
    }
    if (!ok) {
        account_.game = before;
        hooks_.message(
            MessageKind::Confirmation, hooks_.word("Could not connect to server!") + "\n" + hooks_.word("Repeat?"),
            [this, chips, finalScore, done](MessageAnswer answer) {
                if (answer == MessageAnswer::Yes) {
                    // Asked from the box's answer, so the next try starts after the box is gone.
                    QTimer::singleShot(0, this, [this, chips, finalScore, done] { Settle(chips, finalScore, done); });
                } else {
                    done(account_.game.Rating);
                }
            });
        return;
    }
    const double rating = settled.record.Rating;
    if (!settled.cycleCompleted) {
        done(rating);
        return;
    }
    SendCycle(settled.cycleScore, [done, rating] { done(rating); });
}

void AccountSessions::SendCycle(int score, std::function<void()> done) {
    web::TZuZRecord row;
    row.GID = kAccountCategory;
    row.Nick = account_.user.Nick;
    row.City = account_.user.City;
    row.Country = account_.user.Country1;
    row.Score = score;
    row.R07 = std::string(1, account_.user.Sex);
    // R09 keeps its empty default; the last field is sent as the empty text too.
    row.R10 = std::string(web::kEmptyText);
    int place = 0;
    if (!web::WorldResult(net_, hooks_.worldUrl(), row, place)) {
        hooks_.message(MessageKind::Confirmation,
                       hooks_.word("Unable to write the result of the game!") + " " + hooks_.word("Repeat?"),
                       [this, score, done](MessageAnswer answer) {
                           if (answer == MessageAnswer::Yes) {
                               QTimer::singleShot(0, this, [this, score, done] { SendCycle(score, done); });
                           } else {
                               done();
                           }
                       });
        return;
    }
    cyclePlace_ = place;
    if (const int points = PlacePoints(place); points > 0) {
        web::AddPoints(net_, hooks_.accountUrl(), account_.user.Nick, points);
        int balance = 0;
        if (web::ReadPoints(net_, hooks_.accountUrl(), account_.user.Nick, balance)) account_.user.R04 = balance;
    }
    done();
}

}  // namespace kavra
