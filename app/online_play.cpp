/*
 * Turns each lobby and top-ten question into a Job: a callable taking a stop token that runs one
 * exchange with the tournament service on its own transport. Url() is read when the job is made,
 * and the job keeps the address and account values by copy. It can therefore run off the UI thread
 * after the call that made it returns. The table connection and the bad-address check share the
 * noGame_ flag, which TakeNoGame reads and clears. The lobby is held as a QPointer so that one
 * lobby exists at a time.
 */
#include "app/online_play.h"

#include <chrono>
#include <condition_variable>
#include <mutex>

#include "app/web_services.h"
#include "net/web/requests.h"
#include "ui/jobs/background_job.h"

namespace kavra {

namespace {

TourSeat SeatOf(const std::string& nick, int score, const std::string& ip) { return {nick, score, ip}; }

// Nothing is returned when the request fails; the figures are then left unused.
std::optional<web::OnlineRating> ReadRating(web::WebTransport& net, const std::string& url, const std::string& nick) {
    web::OnlineRating rating;
    if (!web::ReadOnlineRating(net, url, web::kGameNumber, nick, rating)) return std::nullopt;
    return rating;
}

// How often and how far apart the figures are read while the service has not yet recorded a game.
constexpr int kRecordedRatingReads = 20;
// Twenty reads with a pause before all but the first give at most 19 pauses, about 4.75 seconds
// plus the request times.
constexpr std::chrono::milliseconds kRecordedRatingPause{250};

// Waits `pause`, or less when the job is stopped; true when it may go on.
bool PauseUnlessStopped(std::stop_token stop, std::chrono::milliseconds pause) {
    // Nothing else notifies this local condition variable and the predicate is always false. The
    // wait ends only at the timeout or when the token's stop is requested.
    std::mutex mutex;
    std::condition_variable_any wake;
    std::unique_lock lock(mutex);
    wake.wait_for(lock, stop, pause, [] { return false; });
    return !stop.stop_requested();
}

// A job of one exchange with the tournament service at `url`.
template <typename Result, typename Exchange>
Job<Result> TournamentJob(const std::string& url, Exchange exchange) {
    // The transport is made inside the job with the job's own stop token, so stopping the job
    // reaches the request in flight.
    return [url, exchange](std::stop_token stop) {
        const auto net = WebServices::MakeTransport(std::move(stop));
        return exchange(*net, url);
    };
}

}  // namespace

TourTable TourTableOf(const web::TZuZTable_4& row) {
    TourTable t;
    t.ip = row.IP;
    t.port = row.Port;
    t.classic = web::DealsClassic(row);
    // The seats go in service order 1 to 4, each with its nick, score and address.
    t.seats = {SeatOf(row.Nick1, row.Score1, row.IP1), SeatOf(row.Nick2, row.Score2, row.IP2),
               SeatOf(row.Nick3, row.Score3, row.IP3), SeatOf(row.Nick4, row.Score4, row.IP4)};
    return t;
}

OnlinePlay::OnlinePlay(Game& game, Setup setup, QObject* parent)
    : QObject(parent), setup_(std::move(setup)), table_(std::make_unique<online::OnlineTable>(game)) {
    // A failed connection only raises the flag; the lobby learns of it through TakeNoGame.
    connect(table_.get(), &online::OnlineTable::connectionFailed, this, [this] { noGame_ = true; });
}

OnlinePlay::~OnlinePlay() = default;

Job<std::optional<web::OnlineRating>> OnlinePlay::OwnRatingJob() const {
    return TournamentJob<std::optional<web::OnlineRating>>(
        Url(),
        [nick = setup_.nick](web::WebTransport& net, const std::string& url) { return ReadRating(net, url, nick); });
}

Job<std::optional<web::OnlineRating>> OnlinePlay::RecordedRatingJob(int dealsBefore) const {
    return [url = Url(), nick = setup_.nick, dealsBefore](std::stop_token stop) {
        const auto net = WebServices::MakeTransport(stop);
        std::optional<web::OnlineRating> last;
        for (int read = 0; read < kRecordedRatingReads; ++read) {
            // A requested stop ends the loop at once, and the figures read so far are returned.
            if (read > 0 && !PauseUnlessStopped(stop, kRecordedRatingPause)) break;
            if (auto rating = ReadRating(*net, url, nick)) {
                last = rating;
                // With dealsBefore 40, a read with Kon 40 keeps polling and a read with Kon 41
                // stops it. A failed read leaves the previous figures in `last`.
                if (rating->Kon > dealsBefore) break;
            }
        }
        return last;
    };
}

Job<std::array<std::string, 4>> OnlinePlay::TableNicksJob(int table) const {
    return TournamentJob<std::array<std::string, 4>>(Url(), [table](web::WebTransport& net, const std::string& url) {
        std::array<std::string, 4> nicks;
        web::Rows<web::TZuZTable_4> rows;
        // Tables are numbered from 1. A table below 1, beyond the listed rows or an unreadable
        // list gives four empty nicks.
        if (table < 1 || !web::OnlineTables(net, url, web::kGameNumber, rows) || static_cast<int>(rows.size()) < table)
            return nicks;
        const TourTable t = TourTableOf(rows[static_cast<std::size_t>(table - 1)]);
        for (std::size_t s = 0; s < nicks.size(); ++s) {
            // Free seats keep an empty nick, so the caller can name them itself.
            if (!t.seats[s].IsFree()) nicks[s] = t.seats[s].nick;
        }
        return nicks;
    });
}

Job<std::optional<std::vector<TourTable>>> OnlinePlay::ReadTablesJob() {
    return TournamentJob<std::optional<std::vector<TourTable>>>(
        Url(), [](web::WebTransport& net, const std::string& url) -> std::optional<std::vector<TourTable>> {
            web::Rows<web::TZuZTable_4> rows;
            if (!web::OnlineTables(net, url, web::kGameNumber, rows)) return std::nullopt;
            std::vector<TourTable> tables;
            // At most kTourTables rows are kept, even when the service lists more.
            for (int t = 0; t < kTourTables && t < static_cast<int>(rows.size()); ++t) {
                tables.push_back(TourTableOf(rows[static_cast<std::size_t>(t)]));
            }
            return tables;
        });
}

Job<std::optional<TourWelcome>> OnlinePlay::ReadWelcomeJob() {
    return TournamentJob<std::optional<TourWelcome>>(
        Url(), [](web::WebTransport& net, const std::string& url) -> std::optional<TourWelcome> {
            web::ServerState state;
            if (!web::ReadServerState(net, url, web::kGameNumber, state)) return std::nullopt;
            // The welcome counts as open only when the state letter is 'Y'; its text is passed on
            // as given.
            return TourWelcome{state.State == 'Y', state.Text};
        });
}

Job<std::optional<TourSeat>> OnlinePlay::ReadSeatJob(int table, int seat) {
    return TournamentJob<std::optional<TourSeat>>(
        Url(), [table, seat](web::WebTransport& net, const std::string& url) -> std::optional<TourSeat> {
            web::TZuZClient c;
            // ReadSeat takes the seat before the table.
            if (!web::ReadSeat(net, url, web::kGameNumber, seat, table, c)) return std::nullopt;
            return SeatOf(c.Nick, c.Score, c.IP);
        });
}

Job<std::optional<std::string>> OnlinePlay::TakeSeatJob(int table, int seat) {
    web::SeatRequest request;
    request.table = table;
    request.seat = seat;
    request.password = setup_.password;
    // The own record: the account, and its online figures read just before.
    web::TZuZClient own;
    own.Nick = setup_.nick;
    own.Country = setup_.country;
    own.City = setup_.city;
    own.Sex = setup_.sex;
    own.IP = setup_.ip;
    return TournamentJob<std::optional<std::string>>(
        Url(), [request, own](web::WebTransport& net, const std::string& url) -> std::optional<std::string> {
            web::TZuZClient record = own;
            // If the figures cannot be read, the seat is still asked for with the record's default
            // score, deals and rating.
            if (const auto rating = ReadRating(net, url, own.Nick)) {
                record.Score = rating->Score;
                record.Kon = rating->Kon;
                record.Rating = rating->Rating;
            }
            std::string secret;
            // The secret is returned only on a Done reply; any other reply gives nothing.
            if (web::TakeOrLeaveSeat(net, url, request, record, &secret) != web::TokenReply::Done)
                return std::nullopt;
            return secret;
        });
}

Job<bool> OnlinePlay::WriteSeatJob(int table, int seat, SeatWrite) {
    web::SeatRequest request;
    request.table = table;
    request.seat = seat;
    // Marks the request as a release rather than a take.
    request.take = false;
    request.password = setup_.password;
    // Leaving and clearing both write the empty record, under the account that asks: the
    // service frees only the asker's own seat (and the seats after it).
    web::TZuZClient record;
    record.Nick = setup_.nick;
    return TournamentJob<bool>(Url(), [request, record](web::WebTransport& net, const std::string& url) {
        return web::TakeOrLeaveSeat(net, url, request, record) == web::TokenReply::Done;
    });
}

Job<std::optional<TourFigures>> OnlinePlay::ReadFiguresJob() {
    return TournamentJob<std::optional<TourFigures>>(
        Url(), [nick = setup_.nick](web::WebTransport& net, const std::string& url) -> std::optional<TourFigures> {
            const auto rating = ReadRating(net, url, nick);
            if (!rating) return std::nullopt;
            return TourFigures{rating->Score, rating->Rating, rating->Kon};
        });
}

Job<std::optional<int>> OnlinePlay::ReadPlaceJob() {
    return TournamentJob<std::optional<int>>(
        Url(), [nick = setup_.nick](web::WebTransport& net, const std::string& url) -> std::optional<int> {
            const auto rating = ReadRating(net, url, nick);
            int place = 0;
            // The place needs the score from a first request, so either request failing gives
            // nothing.
            if (!rating ||
                !web::OnlinePlace(net, url, web::kGameNumber, web::OnlineCriterion::Score, rating->Score, place)) {
                return std::nullopt;
            }
            return place;
        });
}

void OnlinePlay::ConnectTable(const std::string& address, int port, int table, int seat, const std::string& secret) {
    QHostAddress host;
    if (!host.setAddress(QString::fromStdString(address))) {
        noGame_ = true;
        return;
    }
    // The connection port is the listed port minus the table number; for example, port 7003 at
    // table 3 connects to 7000.
    table_->Connect(host, static_cast<quint16>(port - table), table, seat, secret);
}

// Reads and clears the flag, so each raise is reported once.
bool OnlinePlay::TakeNoGame() {
    const bool was = noGame_;
    noGame_ = false;
    return was;
}

TourTopTenService OnlinePlay::TopTenService(const TourFigures& own) {
    TourTopTenService s;
    // The criterion letter is cast straight to OnlineCriterion.
    s.readTop = [this](char letter) {
        return TournamentJob<std::optional<std::vector<TourTopRow>>>(
            Url(), [letter](web::WebTransport& net, const std::string& url) -> std::optional<std::vector<TourTopRow>> {
                web::Rows<web::OnlineTopRow> rows;
                if (!web::OnlineTopTen(net, url, web::kGameNumber, static_cast<web::OnlineCriterion>(letter), rows))
                    return std::nullopt;
                std::vector<TourTopRow> out;
                for (const web::OnlineTopRow& r : rows) {
                    // At most kTourTopRows rows are kept; an empty row shows "#" in place of a
                    // nick, and the sex letter becomes a one-character string.
                    if (out.size() == static_cast<std::size_t>(kTourTopRows)) break;
                    out.push_back({r.Place, web::IsEmptyRow(r) ? std::string("#") : r.Nick, r.Country, r.City,
                                   std::string(1, r.Sex), r.Value});
                }
                return out;
            });
    };
    s.readPlace = [this](char letter, int value) {
        return TournamentJob<std::optional<int>>(
            Url(), [letter, value](web::WebTransport& net, const std::string& url) -> std::optional<int> {
                int place = 0;
                if (!web::OnlinePlace(net, url, web::kGameNumber, static_cast<web::OnlineCriterion>(letter), value,
                                      place))
                    return std::nullopt;
                return place;
            });
    };
    s.own = own;
    return s;
}

TourLobbyWindow* OnlinePlay::OpenLobby(const Words& words, const AuxLook& look, QWidget* parent, int& criterion) {
    // While the lobby exists, the same window is returned. The QPointer becomes null once the
    // window is deleted on close, so a later call builds a new one.
    if (lobby_) return lobby_;
    lobby_ = new TourLobbyWindow(words, Player(), *this, look, parent);
    lobby_->setAttribute(Qt::WA_DeleteOnClose);
    connect(lobby_, &TourLobbyWindow::TableChosen, this, &OnlinePlay::ConnectTable);
    connect(lobby_, &TourLobbyWindow::TableLeft, table_.get(), &online::OnlineTable::LeaveSeat);
    // `words` and `criterion` are captured by reference, so the caller must keep them alive as
    // long as the lobby. The check skips the request if the lobby has already gone.
    connect(lobby_, &TourLobbyWindow::TopTenWanted, this, [this, &words, look, &criterion] {
        if (lobby_) OpenTopTen(words, look, lobby_, criterion);
    });
    // The first deal at the table tells the lobby that the game has started.
    connect(table_.get(), &online::OnlineTable::firstDeal, lobby_, &TourLobbyWindow::GameStarted);
    // Modal over the window: nothing else starts on the menu while the player waits at a table.
    lobby_->open();
    return lobby_;
}

void OnlinePlay::OpenTopTen(const Words& words, const AuxLook& look, QWidget* parent, int& criterion) {
    // The figures are read for the window's parent: when it goes, the top ten does not open.
    QObject* receiver = parent ? static_cast<QObject*>(parent) : this;
    const QPointer<QWidget> owner(parent);
    topTen_.Run<std::optional<web::OnlineRating>>(
        receiver, OwnRatingJob(), [this, &words, look, owner, &criterion](std::optional<web::OnlineRating> rating) {
            TourFigures own;
            // Without the service's figures, the top ten opens with default own figures.
            if (rating) own = {rating->Score, rating->Rating, rating->Kon};
            // `owner` is null here if the parent was deleted meanwhile.
            auto* top = new TourTopTenWindow(words, criterion, TopTenService(own), look, owner);
            top->setAttribute(Qt::WA_DeleteOnClose);
            top->show();
            emit TopTenOpened(top);
        });
}

}  // namespace kavra
