#pragma once
// Every web request, described once: its service, its name, its body form, its fields in wire order
// (web_wire.h) and the reader of its reply (web_replies.h). The game fills a request and encodes it
// from here; the services classify a body by these descriptions and decode it into the same request;
// a fuzz target round-trips every one. Values are UTF-8 in the game, Windows-1251 in the services.
//
// A new field of a request touches its description below, the code that fills it and the service
// that answers it.
#include <array>
#include <string>
#include <string_view>
#include <tuple>

#include "protocol/web_fields.h"
#include "protocol/web_records.h"
#include "protocol/web_replies.h"
#include "protocol/web_wire.h"

namespace kavra::protocol::web::request {

using enum Presence;

// How a reply is read: each request names one of these as its Answer, whose Read fills its Reply and
// says whether the reply satisfied its rule.

// A reply read as a number ("place", "count", "number").
struct NumberAnswer {
    using Reply = int;
    static bool Read(std::string_view text, int& number) {
        const auto read = ReplyNumber(text);
        if (read) number = *read;
        return read.has_value();
    }
};
// A reply that says "ok" when done.
struct DoneAnswer {
    using Reply = bool;
    static bool Read(std::string_view text, bool& done) { return done = ReadDoneReply(text); }
};
// A reply read by the token rule: "ok" done, "is" taken (wins), neither failed.
struct TokenAnswer {
    using Reply = TokenReply;
    static bool Read(std::string_view text, TokenReply& reply) {
        reply = ReadTokenReply(text);
        return reply != TokenReply::Failed;
    }
};
template <typename Row, bool (*Reader)(std::string_view, Rows<Row>&)>
struct RowsAnswer {
    using Reply = Rows<Row>;
    static bool Read(std::string_view text, Reply& rows) { return Reader(text, rows); }
};
template <typename Record, bool (*Reader)(std::string_view, Record&)>
struct RecordAnswer {
    using Reply = Record;
    static bool Read(std::string_view text, Record& record) { return Reader(text, record); }
};

// --- Account service -----------------------------------------------------------------------------

struct RegisterAccount {
    using Answer = TokenAnswer;
    static constexpr RequestInfo kInfo{Service::Account, "register account", BodyForm::Text};
    TZuZUser user;
    template <class W, class R> static void Wire(W& w, R& r) {
        using namespace field;
        TZuZUser& u = r.user;
        w.Text(kNick, u.Nick), w.Text(kPassword, u.Pw), w.Text(kCity, u.City), w.Text(kCountry1, u.Country1);
        w.Text(kCountry2, u.Country2), w.Letter(kSex, u.Sex), w.Text(kEMail, u.EMail), w.Text(kDateR, u.DateR);
        w.Text(kR01, u.R01), w.Text(kR02, u.R02), w.Text(kR03, u.R03);
        w.Integer(kR04, u.R04, MayLack), w.Integer(kR05, u.R05, MayLack), w.Integer(kR06, u.R06, MayLack);
    }
};

// On success the record holds the stored fields; the nick and password are the caller's.
struct ReadAccount {
    using Answer = RecordAnswer<TZuZUser, ReadAccountReply>;
    static constexpr RequestInfo kInfo{Service::Account, "read account", BodyForm::FormList};
    std::string nick, password;
    template <class W, class R> static void Wire(W& w, R& r) {
        w.Text(field::kNick, r.nick), w.Text(field::kPassword, r.password), w.Fixed(field::kReadAccount, kMarker);
    }
};

struct AccountTopTen {
    using Answer = RowsAnswer<TZuZTop10, AccountTopTenReply>;
    static constexpr RequestInfo kInfo{Service::Account, "account top ten", BodyForm::FormList};
    template <class W, class R> static void Wire(W& w, R&) { w.Fixed(Name(field::kGames).Keyed(), kMarker); }
};

struct AccountPlace {
    using Answer = NumberAnswer;
    static constexpr RequestInfo kInfo{Service::Account, "account place", BodyForm::Text};
    double rating = 0;
    template <class W, class R> static void Wire(W& w, R& r) { w.Decimal(Name(field::kRating).Keyed(), r.rating); }
};

struct AccountCount {
    using Answer = NumberAnswer;
    static constexpr RequestInfo kInfo{Service::Account, "account count", BodyForm::Text};
    template <class W, class R> static void Wire(W& w, R&) { w.Fixed(field::kAccountCount, kMarker); }
};

// The balance is the account's own business: the request carries the account's password.
struct ReadPoints {
    using Answer = RecordAnswer<int, ReadPointsReply>;
    static constexpr RequestInfo kInfo{Service::Account, "read points", BodyForm::FormList};
    std::string nick, password;
    template <class W, class R> static void Wire(W& w, R& r) {
        w.Text(field::kNick, r.nick), w.Text(field::kPassword, r.password), w.Fixed(field::kReadPoints, kMarker);
    }
};

// Without a payer the plain add; with one, a transfer from the payer, whose nick and password follow
// (web_fields.h).
struct AddPoints {
    using Answer = DoneAnswer;
    static constexpr RequestInfo kInfo{Service::Account, "add points", BodyForm::Text};
    std::string nick;
    int points = 0;
    std::string payer, payerPassword;
    template <class W, class R> static void Wire(W& w, R& r) {
        using namespace field;
        w.Text(kNick, r.nick), w.Fixed(kAddPoints, kMarker), w.Integer(kR04, r.points);
        w.Text(kPayer, r.payer, WhenSet), w.Text(kPayerPassword, r.payerPassword, WhenSet);
    }
};

struct ReadProfile {
    using Answer = RecordAnswer<TInfo14, ReadProfileReply>;
    static constexpr RequestInfo kInfo{Service::Account, "read profile", BodyForm::FormList};
    std::string nick;
    template <class W, class R> static void Wire(W& w, R& r) {
        w.Text(field::kNick, r.nick), w.Fixed(field::kReadProfile, kMarker);
    }
};

struct SaveProfile {
    using Answer = DoneAnswer;
    static constexpr RequestInfo kInfo{Service::Account, "save profile", BodyForm::Text};
    std::string nick, password;
    TInfo14 info;
    template <class W, class R> static void Wire(W& w, R& r) {
        using namespace field;
        w.Text(kNick, r.nick), w.Text(kPassword, r.password), w.Fixed(kSaveProfile, kMarker);
        TInfo14& i = r.info;
        std::string* const values[kProfileFields] = {&i.Name1, &i.Name2, &i.About,    &i.Telephone, &i.EMailO,
                                                     &i.WebSite, &i.Skype, &i.OK,    &i.VK,        &i.Telegram,
                                                     &i.FaceBook, &i.Twitter, &i.Instagramm, &i.YouTube};
        w.Text(Name(kProfile[0]).Or(kProfileFirstNameAlias), *values[0], MayLack);
        for (std::size_t n = 1; n < kProfileFields; ++n) w.Text(kProfile[n], *values[n], MayLack);
    }
};

struct ReadGameRecord {
    using Answer = RecordAnswer<TZuZGame, GameRecordReply>;
    static constexpr RequestInfo kInfo{Service::Account, "read game record", BodyForm::FormList};
    std::string nick, password;
    template <class W, class R> static void Wire(W& w, R& r) {
        w.Text(field::kNick, r.nick), w.Text(field::kPassword, r.password);
        w.Fixed(Name(field::kBest).Keyed(), kMarker);
    }
};

struct SaveGameRecord {
    using Answer = DoneAnswer;
    static constexpr RequestInfo kInfo{Service::Account, "save game record", BodyForm::Text};
    std::string nick, password;
    TZuZGame game;
    template <class W, class R> static void Wire(W& w, R& r) {
        using namespace field;
        TZuZGame& g = r.game;
        w.Text(kNick, r.nick), w.Text(kPassword, r.password), w.Integer(Name(kGames).Keyed(), g.Kon);
        w.Integer(kBest, g.Best, MayLack), w.Decimal(kRating, g.Rating), w.Integer(kSessions, g.Sessions, MayLack);
        w.Integer(kCycleGames, g.KonL, MayLack), w.Integer(kScore, g.Score, MayLack), w.Integer(kR1, g.R1, MayLack);
        w.Text(kR2, g.R2, MayLack);
    }
};

// --- World top ten -------------------------------------------------------------------------------

struct WorldTableSize {
    using Answer = NumberAnswer;
    static constexpr RequestInfo kInfo{Service::World, "world table size", BodyForm::FormList};
    int category = 0;
    template <class W, class R> static void Wire(W& w, R& r) { w.Integer(field::kTableSize, r.category); }
};

struct WorldTopTen {
    using Answer = RowsAnswer<TZuZRecord, WorldRowsReply>;
    static constexpr RequestInfo kInfo{Service::World, "world top ten", BodyForm::FormList, true};
    int category = 0;
    template <class W, class R> static void Wire(W& w, R& r) { w.Integer(field::kCategory, r.category); }
};

struct WorldOwnPlace {
    using Answer = RowsAnswer<TZuZRecord, WorldRowsReply>;
    static constexpr RequestInfo kInfo{Service::World, "world own place", BodyForm::Text, true};
    int category = 0;
    std::string nick, city;
    template <class W, class R> static void Wire(W& w, R& r) {
        w.Integer(field::kCategory, r.category), w.Text(field::kNick, r.nick), w.Text(field::kCity, r.city);
    }
};

// Sends row.GID, Nick, City, Country, Score, the sex letter in R07, R09 and R10 with the closing
// "*"; R08 is the version text, whatever the row holds.
struct WorldResult {
    using Answer = NumberAnswer;
    static constexpr RequestInfo kInfo{Service::World, "world result", BodyForm::Text, false, true};
    TZuZRecord row;
    template <class W, class R> static void Wire(W& w, R& r) {
        using namespace field;
        TZuZRecord& row = r.row;
        if constexpr (std::is_same_v<W, FieldWriter>) row.R08 = std::string(kVersionText);
        w.Integer(kCategory, row.GID), w.Text(kNick, row.Nick), w.Text(kCity, row.City);
        w.Text(kCountry, row.Country), w.Integer(kScore, row.Score), w.Text(kR7, row.R07, MayLack);
        w.Text(kR8, row.R08, MayLack), w.Text(kR9, row.R09, MayLack), w.Text(kR10, row.R10, MayLack);
    }
};

// --- Online tournament ---------------------------------------------------------------------------

struct OnlineTables {
    using Answer = RowsAnswer<TZuZTable_4, OnlineTablesReply>;
    static constexpr RequestInfo kInfo{Service::Tournament, "online tables", BodyForm::FormList, true};
    int game = kGameNumber;
    template <class W, class R> static void Wire(W& w, R& r) {
        w.Integer(field::kReadTables, r.game), w.Integer(field::kCategory, r.game);
    }
};

// Take or leave a seat. A take that is done gives the seat's secret (empty from a service that
// gives none); the table connection presents it.
struct TakeSeatAnswer {
    TokenReply outcome = TokenReply::Failed;
    std::string secret;
};
bool ReadTakeSeatAnswer(std::string_view reply, TakeSeatAnswer& answer);

struct TakeOrLeaveSeat {
    using Answer = RecordAnswer<TakeSeatAnswer, ReadTakeSeatAnswer>;
    static constexpr RequestInfo kInfo{Service::Tournament, "take or leave seat", BodyForm::Text};
    int seats = 4;  // seats at the table, 3 or 4
    int seat = 1;
    int game = kGameNumber;
    int table = 1;
    int take = 1;  // 0 leaves the seat
    TZuZClient client;
    // The account's password (web_fields.h: kSeatPassword); left out when empty.
    std::string password;
    template <class W, class R> static void Wire(W& w, R& r) {
        using namespace field;
        TZuZClient& c = r.client;
        const auto seatField = [&r](std::string_view name) { return Name(name).Number(r.seat); };
        w.Fixed(Name(kTakeSeatWord).Number(r.seats).Then(kTakeSeatOnWord).Number(r.seat), kMarker);
        w.Integer(kCategory, r.game), w.Integer(kTable, r.table), w.Integer(kTake, r.take);
        w.Text(seatField(kNick), c.Nick), w.Integer(seatField(kSeatScore), c.Score, MayLack);
        w.Integer(seatField(kSeatGames), c.Kon, MayLack), w.Integer(seatField(kSeatRating), c.Rating, MayLack);
        w.Text(seatField(kCountry), c.Country), w.Text(seatField(kCity), c.City), w.Letter(seatField(kSex), c.Sex);
        w.Text(seatField(kSeatAddress), c.IP), w.Text(seatField(kSeatPassword), r.password, WhenSet);
    }
};

struct ReadSeat {
    using Answer = RecordAnswer<TZuZClient, ReadSeatReply>;
    static constexpr RequestInfo kInfo{Service::Tournament, "read seat", BodyForm::FormList};
    int seat = 1;
    int game = kGameNumber;
    int table = 1;
    template <class W, class R> static void Wire(W& w, R& r) {
        w.Fixed(Name(field::kReadSeatWord).Number(r.seat), kMarker);
        w.Integer(field::kCategory, r.game), w.Integer(field::kTable, r.table);
    }
};

struct ReadServerState {
    using Answer = RecordAnswer<ServerState, ServerStateReply>;
    static constexpr RequestInfo kInfo{Service::Tournament, "server state", BodyForm::FormList};
    int game = kGameNumber;
    template <class W, class R> static void Wire(W& w, R& r) {
        w.Fixed(field::kServerState, kMarker), w.Integer(field::kCategory, r.game);
    }
};

struct ReadOnlineRating {
    using Answer = RecordAnswer<OnlineRating, OnlineRatingReply>;
    static constexpr RequestInfo kInfo{Service::Tournament, "online rating", BodyForm::Text};
    int game = kGameNumber;
    std::string nick;
    template <class W, class R> static void Wire(W& w, R& r) {
        w.Fixed(Name(field::kOnlineRatingWord).Number(r.game), kMarker), w.Text(field::kNick, r.nick);
    }
};

struct OnlineTopTen {
    using Answer = RowsAnswer<OnlineTopRow, OnlineTopTenReply>;
    static constexpr RequestInfo kInfo{Service::Tournament, "online top ten", BodyForm::FormList};
    char criterion = static_cast<char>(OnlineCriterion::Score);  // an OnlineCriterion letter
    int game = kGameNumber;
    template <class W, class R> static void Wire(W& w, R& r) {
        w.Fixed(Name(field::kTopTenWord).Letter(r.criterion).Number(r.game), kMarker);
        w.Fixed(field::kNick, field::kTopTenNick);
    }
};

struct OnlinePlace {
    using Answer = NumberAnswer;
    static constexpr RequestInfo kInfo{Service::Tournament, "online place", BodyForm::Text};
    char criterion = static_cast<char>(OnlineCriterion::Score);
    int game = kGameNumber;
    int value = 0;
    template <class W, class R> static void Wire(W& w, R& r) {
        w.Fixed(Name(field::kPlaceWord).Letter(r.criterion).Number(r.game), kMarker);
        // The value's field follows from the criterion just read.
        w.Integer(Name(field::PlaceValue(static_cast<OnlineCriterion>(r.criterion))), r.value);
    }
};

// --- Statistics ----------------------------------------------------------------------------------

struct ReadStatistics {
    using Answer = RecordAnswer<TZuZStat, StatisticsReply>;
    static constexpr RequestInfo kInfo{Service::Statistics, "read statistics", BodyForm::FormList};
    int category = kWorldCategory;
    template <class W, class R> static void Wire(W& w, R& r) { w.Integer(field::kCategory, r.category); }
};

struct StartReport {
    using Answer = NumberAnswer;
    static constexpr RequestInfo kInfo{Service::Statistics, "start report", BodyForm::Text};
    int category = kWorldCategory;
    int stat1 = 0, stat2 = 0;
    template <class W, class R> static void Wire(W& w, R& r) {
        w.Integer(field::kCategory, r.category), w.Integer(field::kStat1, r.stat1), w.Integer(field::kStat2, r.stat2);
    }
};

// The vote carries the voter's nick, which the service keeps as the last like.
struct Like {
    using Answer = NumberAnswer;
    static constexpr RequestInfo kInfo{Service::Statistics, "like", BodyForm::Text};
    int category = kWorldCategory;
    int stat3 = 0;
    std::string nick;
    template <class W, class R> static void Wire(W& w, R& r) {
        w.Integer(field::kCategory, r.category), w.Integer(field::kStat3, r.stat3), w.Text(field::kStat4, r.nick);
    }
};

struct GameReport {
    using Answer = NumberAnswer;
    static constexpr RequestInfo kInfo{Service::Statistics, "game report", BodyForm::Text};
    int category = kWorldCategory;
    std::array<int, field::kReportCounters> counters{};
    template <class W, class R> static void Wire(W& w, R& r) {
        w.Integer(field::kCategory, r.category);
        for (std::size_t i = 0; i < r.counters.size(); ++i) w.Integer(Name(field::ReportCounter(i)), r.counters[i]);
    }
};

// Every request, for the services' dispatch tables and the round-trip checks.
using All = std::tuple<RegisterAccount, ReadAccount, AccountTopTen, AccountPlace, AccountCount, ReadPoints,
                       AddPoints, ReadProfile, SaveProfile, ReadGameRecord, SaveGameRecord, WorldTableSize,
                       WorldTopTen, WorldOwnPlace, WorldResult, OnlineTables, TakeOrLeaveSeat, ReadSeat,
                       ReadServerState, ReadOnlineRating, OnlineTopTen, OnlinePlace, ReadStatistics, StartReport,
                       Like, GameReport>;

}  // namespace kavra::protocol::web::request
