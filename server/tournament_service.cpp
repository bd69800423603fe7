#include "tournament_service.h"

#include <sodium.h>

#include <array>
#include <optional>
#include <utility>

#include "protocol/seat_secret.h"
#include "protocol/web_replies.h"
#include "services.h"

namespace kavra::server {

namespace {

namespace web = protocol::web;
namespace field = protocol::web::field;
namespace request = protocol::web::request;
using web::RecordWriter;

const std::string kDone(web::kDoneToken);
const std::string kTaken(web::kTakenToken);

std::string EmptyOnlineTopTen() {
    using namespace web::online_top_row;
    RecordWriter w(kFields);
    w.Integer(kPlace, 0);
    for (const std::size_t text : {kNick, kCity, kCountry, kSex}) w.Text(text, web::kEmptyText);
    w.Integer(kValue, 0);
    return w.ListRecord();
}

// A text field of a tournament record; the lobby reads "X" as nothing.
std::string Shown(const std::string& text) { return text.empty() ? std::string("X") : text; }

constexpr std::size_t kMaxAddress = 45;  // an IPv6 address in text

// The fields of a seat holder, at `first` + the seat_record numbers (first = 0 for a lone record).
void WriteSeat(RecordWriter& w, std::size_t first, const TourSeat* s) {
    using namespace web::seat_record;
    w.Text(first + kNick, s ? Shown(s->nick) : "X");
    w.Integer(first + kScore, s ? s->score : 0);
    w.Integer(first + kGames, s ? s->kon : 0);
    w.Integer(first + kRating, s ? s->rating : 0);
    w.Text(first + kCountry, s ? Shown(s->country) : "X");
    w.Text(first + kCity, s ? Shown(s->city) : "X");
    w.Text(first + kSex, s ? Shown(s->sex) : "X");
    w.Text(first + kAddress, s ? Shown(s->ip) : "X");
}

std::string NewSeatSecret() {
    protocol::SeatSecretBytes bytes{};
    randombytes_buf(bytes.data(), bytes.size());
    return protocol::SeatSecretText(bytes);
}

// A seat of a table the tournament has.
bool IsTourSeat(int table, int seat) {
    return table >= 1 && table <= kTourTables && seat >= 1 && seat <= kTourSeats;
}

std::optional<TourCriterion> CriterionOf(char letter) {
    switch (static_cast<web::OnlineCriterion>(letter)) {
        case web::OnlineCriterion::Score:
            return TourCriterion::Score;
        case web::OnlineCriterion::Rating:
            return TourCriterion::Rating;
        case web::OnlineCriterion::Games:
            return TourCriterion::Deals;
    }
    return std::nullopt;
}

}  // namespace

std::string TournamentService::Answer(std::string_view body, std::string_view address) {
    using S = TournamentService;
    static constexpr Route<S> kRoutes[] = {
        RouteTo<S, request::OnlineTables, &S::Tables>(),     RouteTo<S, request::TakeOrLeaveSeat, &S::TakeOrLeave>(),
        RouteTo<S, request::ReadSeat, &S::ReadSeat>(),       RouteTo<S, request::ReadServerState, &S::State>(),
        RouteTo<S, request::ReadOnlineRating, &S::Rating>(), RouteTo<S, request::OnlineTopTen, &S::TopTen>(),
        RouteTo<S, request::OnlinePlace, &S::Place>(),
    };
    return Dispatch(*this, kRoutes, body, address);
}

std::string TournamentService::Tables(const request::OnlineTables&, Address) {
    const auto seats = store_.TourSeats();
    const auto owners = store_.TourTableOwners();
    std::string reply;
    for (std::int32_t t = 1; t <= kTourTables; ++t) {
        std::array<const TourSeat*, kTourSeats> held{};
        int free = kTourSeats;
        for (const auto& s : seats)
            if (s.table == t && s.seat >= 1 && s.seat <= kTourSeats) {
                held[static_cast<std::size_t>(s.seat - 1)] = &s;
                --free;
            }
        // Each table names the process that serves it; a table nobody serves has port 0.
        const TourTableOwner* owner = nullptr;
        for (const auto& o : owners)
            if (o.table == t) owner = &o;
        using namespace web::table_row;
        RecordWriter w(kFields);
        w.Integer(kRecordNumber, 0);
        w.Text(kAddress, Shown(owner ? owner->address : std::string()));
        w.Integer(kPort, owner ? owner->port : 0);
        w.Integer(kFree, free);
        w.Integer(kR1, t);
        w.Text(kR2, owner ? std::string(owner->classic ? kClassicDeal : kFairDeal) : std::string("X"));
        for (std::size_t seat = 1; seat <= held.size(); ++seat) WriteSeat(w, SeatField(seat, 0), held[seat - 1]);
        reply += w.ListRecord();
    }
    return reply;
}

// Three-seat tables are not played. Only the account itself takes or frees its seat.
std::string TournamentService::TakeOrLeave(const request::TakeOrLeaveSeat& r, Address address) {
    if (r.seats != kTourSeats || !IsTourSeat(r.table, r.seat) || !ValueCheck().Within(r.take, 0, 2).ok())
        return Failure();
    if (r.take == 1) return Take(r, address);
    // A free seat has free seats after it: there is nothing to free, and nobody to ask.
    if (!store_.ReadTourSeat(r.table, r.seat)) return kDone;
    if (!ValueCheck().Nick(r.client.Nick).Password(r.password).ok()) return Failure();
    const auto owner = owners_.CheckOwner(r.client.Nick, r.password, address);
    if (owner.result != Owners::Check::Right) return Refused(Failure(), owner);
    return store_.ClearOwnTourSeat(r.table, r.seat, r.client.Nick) ? kDone : Failure();
}

std::string TournamentService::Take(const request::TakeOrLeaveSeat& r, Address address) {
    const web::TZuZClient& c = r.client;
    TourSeat seat;
    seat.table = r.table, seat.seat = r.seat, seat.nick = c.Nick, seat.country = c.Country, seat.city = c.City;
    seat.sex = LetterText(c.Sex), seat.ip = c.IP;
    // The figures the lobby sends are only shown; the tournament's own are kept.
    ValueCheck check;
    check.Nick(seat.nick).Password(r.password).Text(seat.country, kShortText).Text(seat.city, kShortText);
    check.Text(seat.sex, 1).Text(seat.ip, kMaxAddress);
    for (const int figure : {c.Score, c.Kon, c.Rating}) check.Within(figure, -kMaxCount, kMaxCount);
    // A table no table server serves cannot be played.
    if (!check.ok() || !store_.ReadTourTableOwner(seat.table)) return Failure();
    const auto owner = owners_.CheckOwner(seat.nick, r.password, address);
    if (owner.result != Owners::Check::Right) return Refused(Failure(), owner);
    seat.secret = NewSeatSecret();
    switch (store_.TakeTourSeat(seat)) {
        case SeatResult::Done: {
            // A repeated request gets the secret of the first: its connection may be on its way.
            const auto held = store_.ReadTourSeat(seat.table, seat.seat);
            if (!held || held->nick != seat.nick) return Failure();
            return web::TakeSeatDoneReply(held->secret);
        }
        case SeatResult::Taken:
            return kTaken;
        case SeatResult::Refused:
            return Failure();
    }
    return Failure();
}

std::string TournamentService::ReadSeat(const request::ReadSeat& r, Address) {
    if (!IsTourSeat(r.table, r.seat)) return Failure();
    const auto held = store_.ReadTourSeat(r.table, r.seat);
    RecordWriter w(web::seat_record::kFields);
    WriteSeat(w, 0, held ? &*held : nullptr);
    return w.Single();
}

std::string TournamentService::State(const request::ReadServerState&, Address) {
    using namespace web::server_state_record;
    const bool on = !store_.TourTableOwners().empty();
    RecordWriter w(kFields);
    w.Letter(kState, on ? 'Y' : 'N');
    w.Text(kText, on ? "Welcome to the Kavra online tournament!" : "The tournament tables are closed now.");
    return w.Single();
}

std::string TournamentService::Rating(const request::ReadOnlineRating& r, Address) {
    if (r.game != kTourGame || !ValueCheck().Nick(r.nick).ok()) return Failure();
    const auto record = store_.ReadTourRecord(r.nick).value_or(TourRecord{});
    using namespace web::online_rating_record;
    RecordWriter w(kFields);
    w.Integer(kScore, record.score), w.Integer(kGames, record.kon), w.Integer(kRating, record.rating);
    return w.Single();
}

std::string TournamentService::TopTen(const request::OnlineTopTen& r, Address) {
    const auto criterion = CriterionOf(r.criterion);
    if (!criterion || r.game != kTourGame) return Failure();
    using namespace web::online_top_row;
    std::string reply;
    int n = 0;
    for (const auto& row : store_.TourTopTen(*criterion)) {
        RecordWriter w(kFields);
        w.Integer(kPlace, ++n), w.Text(kNick, Shown(row.nick)), w.Text(kCity, Shown(row.city));
        w.Text(kCountry, Shown(row.country)), w.Text(kSex, Shown(row.sex)), w.Integer(kValue, row.value);
        reply += w.ListRecord();
    }
    return reply.empty() ? EmptyOnlineTopTen() : reply;
}

std::string TournamentService::Place(const request::OnlinePlace& r, Address) {
    const auto criterion = CriterionOf(r.criterion);
    if (!criterion || r.game != kTourGame || !ValueCheck().Within(r.value, -kMaxCount, kMaxCount).ok())
        return Failure();
    return web::NumberReply(store_.TourPlace(*criterion, r.value));
}

}  // namespace kavra::server
