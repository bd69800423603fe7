/*
 * Answers the lobby's tournament requests. Answer parses the body, picks a handler by the first
 * field's name, and decodes the rest in the form that handler expects. Each handler returns either
 * a reply built with RecordWriter or a fixed token. Seats, table owners, records and places all
 * come from the shared ServiceStore. Seat changes also pass through Owners, which checks the nick,
 * password and caller address. A seat that is taken gets a fresh random secret, and the reply
 * carries whichever secret the store holds for that seat. Any malformed or refused request ends in
 * Failure().
 */
#include "tournament_service.h"

#include <sodium.h>

#include <array>
#include <optional>
#include <utility>

#include "protocol/seat_secret.h"
#include "protocol/web_replies.h"
#include "request.h"
#include "services.h"

namespace kavra::server {

namespace {

namespace web = protocol::web;
namespace field = protocol::web::field;
using web::BodyForm;
using web::RecordWriter;
using web::Request;

// Built once from the protocol tokens, so handlers can return them as std::string without building
// them again each time.
const std::string kDone(web::kDoneToken);
const std::string kTaken(web::kTakenToken);

// The reply for an empty top ten is one row with place 0, kEmptyText in every text field and value
// 0, so the lobby still gets a row to read.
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
    // A null seat writes "X" for every text and 0 for every figure. For texts this is the same as
    // Shown gives for empty fields, so an empty seat and a seat with blank texts read alike.
    w.Text(first + kNick, s ? Shown(s->nick) : "X");
    w.Integer(first + kScore, s ? s->score : 0);
    w.Integer(first + kGames, s ? s->kon : 0);
    w.Integer(first + kRating, s ? s->rating : 0);
    w.Text(first + kCountry, s ? Shown(s->country) : "X");
    w.Text(first + kCity, s ? Shown(s->city) : "X");
    w.Text(first + kSex, s ? Shown(s->sex) : "X");
    w.Text(first + kAddress, s ? Shown(s->ip) : "X");
}

// Fills a SeatSecretBytes buffer from libsodium's random source and returns its text form, so each
// call gives a new secret.
std::string NewSeatSecret() {
    protocol::SeatSecretBytes bytes{};
    randombytes_buf(bytes.data(), bytes.size());
    return protocol::SeatSecretText(bytes);
}

// The table and seat of a request, from the table field and the seat digit of the first field's name.
std::optional<std::pair<std::int32_t, std::int32_t>> TableAndSeat(CheckedFields& f, std::string_view seatDigit) {
    // The table is read before the ok() test below. A table outside 1..kTourTables therefore fails
    // the same check as a bad seat digit.
    const std::int32_t table = f.Int(field::kTable, 1, kTourTables);
    // A seat digit that does not parse, or lies outside 1..kTourSeats, gives nothing.
    const auto seat = ParseInt(seatDigit);
    if (!f.ok() || !seat || *seat < 1 || *seat > kTourSeats) return std::nullopt;
    return std::pair{table, *seat};
}

std::optional<TourCriterion> CriterionOf(char letter) {
    // Any letter that is not one of the three OnlineCriterion values falls out of the switch and
    // gives nothing. Both callers answer that with Failure().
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

// The value field of a place request by the store's criterion.
std::string PlaceValue(TourCriterion criterion) {
    // Deals breaks out of the switch and shares the final return, so every criterion has a field
    // name.
    switch (criterion) {
        case TourCriterion::Score:
            return field::PlaceValue(web::OnlineCriterion::Score);
        case TourCriterion::Rating:
            return field::PlaceValue(web::OnlineCriterion::Rating);
        case TourCriterion::Deals:
            break;
    }
    return field::PlaceValue(web::OnlineCriterion::Games);
}

}  // namespace

// The body must parse, have at least one field and carry no game key. After that, the first
// field's name alone chooses the handler, and each branch decodes the request in its own form
// (list or text) before it touches the store.
std::string TournamentService::Answer(std::string_view body, std::string_view address) {
    const auto parsed = web::ParseBody(body);
    if (!parsed || parsed->fields.empty() || parsed->gameKey) return Failure();
    const std::string first = parsed->fields.front().name;
    // The game number as text, compared against the tail of top-ten and place field names.
    const std::string gameDigits = std::to_string(kTourGame);
    // Where the seat digit or the criterion letter stands in the first field's name.
    const std::string takeSeatHead =
        field::Numbered(field::kTakeSeatWord, kTourSeats) + std::string(field::kTakeSeatOnWord);
    // Recognised so that a three-seat request ends in Failure right here instead of reaching the
    // later tests.
    const std::string takeSeatHeadOfThree =
        field::Numbered(field::kTakeSeatWord, 3) + std::string(field::kTakeSeatOnWord);
    const std::size_t readSeatDigitAt = field::kReadSeatWord.size();
    // "top10" or "place", the criterion letter, the game number.
    const auto byCriterion = [&](std::string_view word) {
        // For a word W, the name must be W, then exactly one letter, then the game digits.
        // substr(W.size() + 1) skips that letter, and the size test keeps the substr start within
        // the string.
        return first.starts_with(word) && first.size() > word.size() && first.substr(word.size() + 1) == gameDigits;
    };
    const auto decoded = [&](BodyForm form) { return Request::Decode(*parsed, form); };

    // The table list needs no fields beyond the first, but the body must still decode as a form
    // list.
    if (first == field::kReadTables) return decoded(BodyForm::FormList) ? Tables() : Failure();
    if (first.starts_with(takeSeatHead) || first.starts_with(takeSeatHeadOfThree)) {
        // Three-seat tables are not played.
        if (first.size() != takeSeatHead.size() + 1 || !first.starts_with(takeSeatHead)) return Failure();
        const auto request = decoded(BodyForm::Text);
        if (!request) return Failure();
        CheckedFields f(*request);
        return TakeOrLeave(f, std::string_view(first).substr(takeSeatHead.size()), address);
    }
    if (first.starts_with(field::kReadSeatWord)) {
        const auto request = decoded(BodyForm::FormList);
        // The name must be the read word plus exactly one seat digit; a failed decode is caught
        // first.
        if (!request || first.size() != readSeatDigitAt + 1) return Failure();
        CheckedFields f(*request);
        return ReadSeat(f, std::string_view(first).substr(readSeatDigitAt));
    }
    // The state needs nothing but the name, so the body is not decoded.
    if (first == field::kServerState) return State();
    if (first == field::Numbered(field::kOnlineRatingWord, kTourGame)) {
        const auto request = decoded(BodyForm::Text);
        if (!request) return Failure();
        CheckedFields f(*request);
        return Rating(f);
    }
    if (byCriterion(field::kTopTenWord)) {
        if (!decoded(BodyForm::FormList)) return Failure();
        // The letter right after the word is the criterion; byCriterion has already made sure it
        // exists.
        return TopTen(first[field::kTopTenWord.size()]);
    }
    if (byCriterion(field::kPlaceWord)) {
        const auto request = decoded(BodyForm::Text);
        if (!request) return Failure();
        CheckedFields f(*request);
        return Place(f, first[field::kPlaceWord.size()]);
    }
    return Failure();
}

// Reads all seats and table owners once, then writes one list record per table from 1 to
// kTourTables.
std::string TournamentService::Tables() {
    const auto seats = store_.TourSeats();
    const auto owners = store_.TourTableOwners();
    std::string reply;
    for (std::int32_t t = 1; t <= kTourTables; ++t) {
        std::array<const TourSeat*, kTourSeats> held{};
        // Every seat starts free and one is subtracted for each seat row of this table. Rows whose
        // seat number is outside 1..kTourSeats are skipped entirely. held keeps each seat at its
        // position, null where the seat is empty.
        int free = kTourSeats;
        for (const auto& s : seats)
            if (s.table == t && s.seat >= 1 && s.seat <= kTourSeats) {
                held[static_cast<std::size_t>(s.seat - 1)] = &s;
                --free;
            }
        // Each table names the process that serves it; a table nobody serves has port 0.
        const TourTableOwner* owner = nullptr;
        // If several owners name the same table, the last one in the store's list is shown.
        for (const auto& o : owners)
            if (o.table == t) owner = &o;
        using namespace web::table_row;
        RecordWriter w(kFields);
        w.Integer(kRecordNumber, 0);
        w.Text(kAddress, Shown(owner ? owner->address : std::string()));
        w.Integer(kPort, owner ? owner->port : 0);
        w.Integer(kFree, free);
        w.Integer(kR1, t);
        w.Text(kR2, "X");
        // Seats are written in order 1..kTourSeats at SeatField(seat, 0). An empty seat goes out
        // through WriteSeat as "X" texts and zero figures.
        for (std::size_t seat = 1; seat <= held.size(); ++seat) WriteSeat(w, SeatField(seat, 0), held[seat - 1]);
        reply += w.ListRecord();
    }
    return reply;
}

// kTake 1 takes the seat; 0 or 2 frees it. Both paths need the nick and password fields numbered
// with the seat, and an owner check that includes the caller's address.
std::string TournamentService::TakeOrLeave(CheckedFields& f, std::string_view seatDigit, std::string_view address) {
    const auto where = TableAndSeat(f, seatDigit);
    // Read before the ok() test, so a missing or out-of-range take value fails together with the
    // table and seat.
    const std::int32_t can = f.Int(field::kTake, 0, 2);
    if (!where || !f.ok()) return Failure();
    const int n = where->second;
    // Only the account itself takes or frees its seat.
    const std::string nick = f.Nick(field::Numbered(field::kNick, n));
    const std::string password = f.Password(field::Numbered(field::kSeatPassword, n));
    if (can != 1) {
        // A free seat has free seats after it: there is nothing to free, and nobody to ask.
        if (!store_.ReadTourSeat(where->first, n)) return kDone;
        // ok() is tested only after the empty-seat check. Freeing an already empty seat therefore
        // answers done even when the nick or password fields are bad.
        if (!f.ok()) return Failure();
        const auto owner = owners_.CheckOwner(nick, password, address);
        if (owner.result != Owners::Check::Right) return Refused(Failure(), owner);
        // A false answer from ClearOwnTourSeat, which is given this nick, becomes Failure.
        return store_.ClearOwnTourSeat(where->first, n, nick) ? kDone : Failure();
    }
    TourSeat seat;
    // Only table, seat, nick and the texts below are set from the request; score, kon and rating
    // are not filled in here.
    seat.table = where->first, seat.seat = n, seat.nick = nick;
    seat.country = f.Text(field::Numbered(field::kCountry, n), kShortText);
    seat.city = f.Text(field::Numbered(field::kCity, n), kShortText);
    seat.sex = f.Text(field::Numbered(field::kSex, n), 1);
    seat.ip = f.Text(field::Numbered(field::kSeatAddress, n), kMaxAddress);
    // The figures the lobby sends are only shown; the tournament's own are kept.
    f.OptionalInt(field::Numbered(field::kSeatScore, n), -kMaxCount, kMaxCount);
    f.OptionalInt(field::Numbered(field::kSeatGames, n), -kMaxCount, kMaxCount);
    f.OptionalInt(field::Numbered(field::kSeatRating, n), -kMaxCount, kMaxCount);
    // A table no table server serves cannot be played.
    if (!f.ok() || !store_.ReadTourTableOwner(seat.table)) return Failure();
    const auto owner = owners_.CheckOwner(nick, password, address);
    if (owner.result != Owners::Check::Right) return Refused(Failure(), owner);
    // A fresh secret is made on every attempt, before the store decides whether the seat can be
    // taken.
    seat.secret = NewSeatSecret();
    switch (store_.TakeTourSeat(seat)) {
        case SeatResult::Done: {
            // A repeated request gets the secret of the first: its connection may be on its way.
            const auto held = store_.ReadTourSeat(seat.table, seat.seat);
            // The stored holder must be this nick; otherwise the reply is Failure rather than
            // another account's secret.
            if (!held || held->nick != nick) return Failure();
            return web::TakeSeatDoneReply(held->secret);
        }
        case SeatResult::Taken:
            // The seat is held by someone else, and the lobby gets the taken token.
            return kTaken;
        case SeatResult::Refused:
            return Failure();
    }
    return Failure();
}

// An empty seat still gets one record of "X" texts and zeros; only a bad table or seat number
// fails.
std::string TournamentService::ReadSeat(CheckedFields& f, std::string_view seatDigit) {
    const auto where = TableAndSeat(f, seatDigit);
    if (!where) return Failure();
    const auto held = store_.ReadTourSeat(where->first, where->second);
    RecordWriter w(web::seat_record::kFields);
    WriteSeat(w, 0, held ? &*held : nullptr);
    return w.Single();
}

std::string TournamentService::State() {
    using namespace web::server_state_record;
    // The tournament counts as open when at least one table has an owner.
    const bool on = !store_.TourTableOwners().empty();
    RecordWriter w(kFields);
    w.Letter(kState, on ? 'Y' : 'N');
    w.Text(kText, on ? "Welcome to the Kavra online tournament!" : "The tournament tables are closed now.");
    return w.Single();
}

std::string TournamentService::Rating(CheckedFields& f) {
    const std::string nick = f.Nick();
    if (!f.ok()) return Failure();
    // A nick with no tournament record is answered with the figures of a default TourRecord.
    const auto record = store_.ReadTourRecord(nick).value_or(TourRecord{});
    using namespace web::online_rating_record;
    RecordWriter w(kFields);
    w.Integer(kScore, record.score);
    w.Integer(kGames, record.kon);
    w.Integer(kRating, record.rating);
    return w.Single();
}

std::string TournamentService::TopTen(char letter) {
    const auto criterion = CriterionOf(letter);
    if (!criterion) return Failure();
    using namespace web::online_top_row;
    std::string reply;
    int n = 0;
    // Places are numbered 1, 2, ... in the order the store returns the rows.
    for (const auto& row : store_.TourTopTen(*criterion)) {
        RecordWriter w(kFields);
        w.Integer(kPlace, ++n);
        w.Text(kNick, Shown(row.nick));
        w.Text(kCity, Shown(row.city));
        w.Text(kCountry, Shown(row.country));
        w.Text(kSex, Shown(row.sex));
        w.Integer(kValue, row.value);
        reply += w.ListRecord();
    }
    // An empty result becomes the single place-0 row.
    return reply.empty() ? EmptyOnlineTopTen() : reply;
}

std::string TournamentService::Place(CheckedFields& f, char letter) {
    const auto criterion = CriterionOf(letter);
    if (!criterion) return Failure();
    // The value is read from the field named for this criterion, in the range
    // -kMaxCount..kMaxCount. The store's place for that value then goes back as a number reply.
    const std::int32_t value = f.Int(PlaceValue(*criterion), -kMaxCount, kMaxCount);
    if (!f.ok()) return Failure();
    return web::NumberReply(store_.TourPlace(*criterion, value));
}

}  // namespace kavra::server
