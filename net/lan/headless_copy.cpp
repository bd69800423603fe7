#include "headless_copy.h"

#include <QTimer>
#include <sstream>

#include "engine/hand_report.h"
#include "engine/seat_numbering.h"
#include "engine/simulation.h"

namespace kavra::lan {

namespace {

std::string JsonString(const std::string& utf8) {
    std::string out = "\"";
    for (unsigned char c : utf8) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
            out += escaped;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

std::string SecondsText(int ms) {
    char text[32];
    std::snprintf(text, sizeof text, ms % 1000 == 0 ? "%.0f s" : "%.1f s", ms / 1000.0);
    return text;
}

}  // namespace

HeadlessCopy::HeadlessCopy(HeadlessOptions options, QObject* parent)
    : QObject(parent),
      options_(std::move(options)),
      clock_(options_.seed),
      game_(clock_),
      driver_(game_),
      signature_(Fnv1a("")) {
    game_.player.name = options_.name;
    game_.runner = this;
}

HeadlessCopy::~HeadlessCopy() {
    // The peers detach from the game before it goes.
    host_.reset();
    client_.reset();
}

int HeadlessCopy::ownPlayer() const {
    if (host_) return kHostPlayer;
    return client_ ? client_->ownPlayer() : 0;
}

QString HeadlessCopy::Host(quint16 port, const QHostAddress& address) {
    host_ = std::make_unique<LanHost>(game_, OwnChair::kComputer);
    host_->SetStallTimeout(options_.stallTimeoutMs);
    connect(host_.get(), &LanHost::clientAdmitted, this, [this] {
        if (!sessionStarted_ && host_->clientsSeated() >= options_.clients && host_->CanStartGame()) StartSession();
    });
    connect(host_.get(), &LanHost::actionApplied, this, &HeadlessCopy::NoteAction);
    connect(host_.get(), &LanHost::clientInterrupted, this, [this] {
        // A client that left is named by clientLeft, which follows.
        if (host_->interruption() != LanHost::Interruption::kNoProgress) return;
        Finish(kSessionAborted, "no step from a client for " + SecondsText(host_->stallWait()) + " " +
                                    WhereInSession() + "; the game was aborted");
    });
    // Between hands nothing stops, but the player who left would never act again.
    connect(host_.get(), &LanHost::clientLeft, this, [this](int player) {
        if (finished_) return;
        host_->SendAbort();
        Finish(kSessionAborted,
               "player " + std::to_string(player) + " left " + WhereInSession() + "; the game was aborted");
    });
    return host_->Start(port, address);
}

JoinCheck HeadlessCopy::Join(const QString& address, const QString& port) {
    client_ = std::make_unique<LanClient>(game_, OwnChair::kComputer);
    client_->SetStallTimeout(options_.stallTimeoutMs);
    connect(client_.get(), &LanClient::seated, this, [this] {
        // Opening the table counts the first hand; the first deal then does not count it again.
        sessionStarted_ = true;
        driver_.StartSession();
    });
    connect(client_.get(), &LanClient::dealApplied, this, [this] {
        dealt_ = true;
        actions_.clear();
        handRecorded_ = false;
    });
    connect(client_.get(), &LanClient::actionApplied, this, &HeadlessCopy::NoteAction);
    // No one to wait for: a window would keep waiting for Cancel, a headless copy gives up.
    const std::string where = address.toStdString() + ":" + port.toStdString();
    connect(client_.get(), &LanClient::connectionFailed, this,
            [this, where] { Finish(kSessionAborted, "no game to join at " + where); });
    connect(client_.get(), &LanClient::aborted, this, [this, where] {
        if (client_->stalled() && !sessionStarted_) {
            Finish(kSessionAborted,
                   "no seat from the host at " + where + " within " + SecondsText(options_.stallTimeoutMs));
        } else if (client_->stalled()) {
            Finish(kSessionAborted, "no step from the host for " + SecondsText(client_->stallWait()) + " " +
                                        WhereInSession() + "; the game was aborted");
        } else {
            Finish(kSessionAborted, "the host aborted the game " + WhereInSession());
        }
    });
    // A host ends the session after a whole game, or between two hands when it said so first; gone
    // at any other moment, it has interrupted the game, also between two hands.
    connect(client_.get(), &LanClient::hostGone, this, [this] {
        if (client_->hostEndedSession() && game_.table.Turn == kTurnHandOver) {
            Finish(kSessionFinished, "the host ended the session " + WhereInSession());
        } else {
            Finish(kSessionAborted, "lost the connection to the host " + WhereInSession());
        }
    });
    connect(client_.get(), &LanClient::closed, this, [this] {
        if (sessionStarted_ && game_.table.MayEndGame) {
            Finish(kSessionFinished, "the host ended the session");
        } else {
            Finish(kSessionAborted, "the host closed the connection " + WhereInSession());
        }
    });
    return client_->Join(address, port, options_.name);
}

void HeadlessCopy::StartSession() {
    sessionStarted_ = true;
    dealt_ = true;
    actions_.clear();
    handRecorded_ = false;
    driver_.StartSession();  // deals and sends the first deal; joins are no longer answered
    ScheduleAdvance();
}

void HeadlessCopy::Run(std::function<void()> step) {
    if (options_.stepDelayMs <= 0) {
        RunStep(step);
        return;
    }
    queuedSteps_.push_back(std::move(step));
    if (queuedSteps_.size() == 1) QTimer::singleShot(options_.stepDelayMs, this, &HeadlessCopy::RunQueuedStep);
}

void HeadlessCopy::RunQueuedStep() {
    if (queuedSteps_.empty()) return;
    const std::function<void()> step = std::move(queuedSteps_.front());
    queuedSteps_.pop_front();
    if (!finished_) RunStep(step);
    if (!queuedSteps_.empty()) QTimer::singleShot(options_.stepDelayMs, this, &HeadlessCopy::RunQueuedStep);
}

void HeadlessCopy::RunStep(const std::function<void()>& step) {
    step();
    // The next deal may already wait in the same read: the hand is written before it runs.
    if (sessionStarted_ && game_.table.Turn == kTurnHandOver && !handRecorded_) RecordHand();
    ScheduleAdvance();
}

void HeadlessCopy::ScheduleAdvance() {
    if (advanceQueued_ || finished_) return;
    advanceQueued_ = true;
    // One step per turn of the event loop, so sockets are served between steps.
    QTimer::singleShot(0, this, &HeadlessCopy::Advance);
}

PlayerChips HeadlessCopy::ChipsByPlayer() const {
    const int own = ownPlayer();
    PlayerChips chips{};
    for (int player = 1; player <= kSeats; ++player)
        chips[static_cast<std::size_t>(player - 1)] = game_.table.Chips[own ? LocalSeatOfPlayer(own, player) : player];
    return chips;
}

void HeadlessCopy::NoteAction(int seat, int code) { actions_.push_back({PlayerAtLocalSeat(ownPlayer(), seat), code}); }

void HeadlessCopy::Advance() {
    advanceQueued_ = false;
    // Received steps come first; the copy's own next step depends on them.
    if (finished_ || !sessionStarted_ || !queuedSteps_.empty()) return;
    TableState& t = game_.table;
    if (!t.TableActive) return;
    if (t.Turn == kTurnHandOver && !handRecorded_) RecordHand();
    if (host_) {
        if (t.Turn == kTurnHandOver) {
            if (handsPlayed_ >= options_.hands) {
                Finish(kSessionFinished, "the session is over");
                return;
            }
            actions_.clear();
            handRecorded_ = false;
            game_.NewHand(true);
            ScheduleAdvance();
            return;
        }
        if (t.Phase == HandPhase::kDealt) {
            game_.StartHand();
            ScheduleAdvance();
            return;
        }
    }
    // The own chair and the host's free chairs act on the tick; the host also closes the rounds.
    const int seat = t.Turn;
    const TickStep step = driver_.Tick();
    if (step == TickStep::kComputerAction) NoteAction(seat, game_.lastAppliedAction);
    if (step != TickStep::kNothing) ScheduleAdvance();
}

void HeadlessCopy::RecordHand() {
    handRecorded_ = true;
    ++handsPlayed_;
    const TableState& t = game_.table;
    const int own = ownPlayer();
    std::ostringstream names;
    names << '{';
    for (int player = 1; player <= kSeats; ++player)
        names << (player > 1 ? "," : "") << '"' << player
              << "\":" << JsonString(t.SeatName[LocalSeatOfPlayer(own, player)]);
    names << '}';
    // Names may differ between copies (a place refilled while admitting); the signature leaves them out.
    const std::string shared = HandReport(handsPlayed_, t, actions_, ChipsByPlayer());
    signature_ = SignHand(shared, signature_);
    Emit(shared + ",\"names\":" + names.str() + "}");
}

std::string HeadlessCopy::WhereInSession() const {
    if (!sessionStarted_ || !dealt_) return "before the first deal";
    const int hand = game_.table.HandsInSession;
    if (game_.table.Turn == kTurnHandOver) {
        return "after hand " + std::to_string(hand);
    }
    return "in hand " + std::to_string(hand);
}

void HeadlessCopy::Finish(int exitCode, const std::string& reason) {
    if (finished_) return;
    finished_ = true;
    exitCode_ = exitCode;
    reason_ = reason;
    Emit(SummaryReport(handsPlayed_, ChipsByPlayer(), signature_));
    if (host_ && exitCode == kSessionFinished) host_->EndSession();
    if (host_) host_->Close();
    if (client_) client_->Leave();
    emit finished(exitCode);
}

void HeadlessCopy::Emit(const std::string& line) {
    lines_.push_back(line);
    if (onLine) onLine(line);
}

}  // namespace kavra::lan
