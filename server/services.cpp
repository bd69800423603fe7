#include "services.h"

#include <sodium.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <optional>
#include <semaphore>
#include <stdexcept>

#include "records/cipher.h"
#include "records/field_checks.h"
#include "records/settings.h"
#include "request.h"

namespace kavra::server {

namespace {

constexpr std::size_t kShortText = 40;  // cities, countries, e-mail, free account fields
constexpr std::size_t kLongText = 500;  // the "about" text of a profile
constexpr std::size_t kMaxPassword = 64;

// The game reads a read-account or read-profile reply that holds "no" anywhere as a refusal, so
// such texts are refused when stored rather than becoming unreadable later.
bool HoldsRefusal(std::string_view text) { return text.find("no") != std::string_view::npos; }

// Space-separated records cannot carry a space inside a field.
std::string Field(std::string_view text) {
    std::string out(text);
    for (auto& c : out)
        if (c == ' ') c = '_';
    return out;
}

// One record: "$", the fields joined by `separator`, then `close` ("$" for a single record, "*"
// for a list record).
std::string Record(std::initializer_list<std::string> fields, char separator = ' ', char close = '$') {
    std::string out(1, '$');
    bool first = true;
    for (const auto& f : fields) {
        if (!first) out.push_back(separator);
        first = false;
        out.append(f);
    }
    out.push_back(close);
    return out;
}

std::string Number(std::int64_t n) { return Record({std::to_string(n)}, ' ', '*'); }

// An empty list is one record whose nick is the empty text "#": the game reads a reply without a
// record as a failed request, and a row whose nick is "#" as an empty row.
constexpr std::string_view kEmptyWorldList = "$0 0 0 # # # # # # #*";
constexpr std::string_view kEmptyAccountTopTen = "$0 # # # # # 0*";
constexpr std::string_view kEmptyOnlineTopTen = "$0 # # # # 0*";

// A checked view of a decoded request: every accessor records a failure instead of throwing, so a
// handler reads all its fields and then tests ok() once.
class Fields {
public:
    explicit Fields(const Request& r) : r_(r) {}
    bool ok() const { return ok_; }

    std::string Text(std::string_view name, std::size_t maxBytes, bool required = true) {
        const auto v = r_.get(name);
        if (!v) {
            if (required) ok_ = false;
            return {};
        }
        if (!IsValidText(*v, maxBytes)) ok_ = false;
        return *v;
    }
    std::string Nick(std::string_view name = "nick") {
        const auto v = r_.get(name);
        if (!v || !IsValidNick(*v)) ok_ = false;
        return v.value_or("");
    }
    std::string Password(std::string_view name = "pw") {
        const auto v = r_.get(name);
        if (!v || v->empty() || v->size() > kMaxPassword) ok_ = false;
        return v.value_or("");
    }
    std::int32_t Int(std::string_view name, std::int32_t low, std::int32_t high, bool required = true) {
        const auto v = r_.get(name);
        if (!v) {
            if (required) ok_ = false;
            return 0;
        }
        const auto n = ParseInt(*v);
        if (!n || *n < low || *n > high) {
            ok_ = false;
            return 0;
        }
        return *n;
    }
    // An integer field that the game may leave empty.
    std::int32_t OptionalInt(std::string_view name, std::int32_t low, std::int32_t high) {
        const auto v = r_.get(name);
        if (!v || v->empty()) return 0;
        return Int(name, low, high);
    }
    double Decimal(std::string_view name) {
        const auto v = r_.get(name);
        if (!v) {
            ok_ = false;
            return 0;
        }
        if (v->empty()) return 0;
        const auto d = ParseDecimal(*v);
        if (!d || std::fabs(*d) > 1e9) {
            ok_ = false;
            return 0;
        }
        return *d;
    }

private:
    const Request& r_;
    bool ok_ = true;
};

constexpr std::int32_t kMaxGid = 100000;

// The fields with which a transfer names its payer.
constexpr std::string_view kPayerField = "from";
constexpr std::string_view kPayerPasswordField = "frompw";
constexpr std::int32_t kMaxCount = 1000000000;

}  // namespace

namespace {

// Each hash or check takes 64 MB for a moment; at most two at a time keep a burst of logins from
// taking the memory of every request thread at once.
std::counting_semaphore<2> hashSlots(2);

struct HashSlot {
    HashSlot() { hashSlots.acquire(); }
    ~HashSlot() { hashSlots.release(); }
    HashSlot(const HashSlot&) = delete;
    HashSlot& operator=(const HashSlot&) = delete;
};

}  // namespace

std::string HashPassword(std::string_view password) {
    char hash[crypto_pwhash_STRBYTES];
    const HashSlot slot;
    if (crypto_pwhash_str(hash, password.data(), password.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        return {};
    return hash;
}

bool CheckPassword(const std::string& hash, std::string_view password) {
    if (hash.empty()) return false;
    const HashSlot slot;
    return crypto_pwhash_str_verify(hash.c_str(), password.data(), password.size()) == 0;
}

std::string FormatDecimal(double value) {
    if (!std::isfinite(value) || std::fabs(value) < 0.00001) return "0";
    char buffer[64];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    if (ec != std::errc()) return "0";
    return std::string(buffer, end);
}

Services::Services(ServiceStore& store, std::string baseUrl, std::string ftpUrl)
    : store_(store), baseUrl_(std::move(baseUrl)), ftpUrl_(std::move(ftpUrl)) {
    if (sodium_init() < 0) throw std::runtime_error("libsodium cannot start");
}

std::string Services::Account(std::string_view body) {
    const auto parsed = ParseBody(body);
    if (!parsed) return std::string(kFailure);
    const auto is = [&](std::string_view name) { return HasField(*parsed, name); };
    const bool game = parsed->gameKey;

    // Which request it is follows from its field names; that also fixes the body form.
    enum class Kind {
        Register,
        Read,
        TopTen,
        Place,
        Count,
        ReadPoints,
        AddPoints,
        ReadProfile,
        SaveProfile,
        ReadGame,
        SaveGame,
        Unknown
    };
    Kind kind = Kind::Unknown;
    if (game && is("kon") && is("nick")) kind = Kind::SaveGame;
    else if (game && is("kon")) kind = Kind::TopTen;
    else if (game && is("best") && is("nick")) kind = Kind::ReadGame;
    else if (game && is("rating")) kind = Kind::Place;
    else if (game) kind = Kind::Unknown;
    else if (is("label0")) kind = Kind::Read;
    else if (is("label1")) kind = Kind::Count;
    else if (is("labelzuzread")) kind = Kind::ReadPoints;
    else if (is("labelzuzsave")) kind = Kind::AddPoints;
    else if (is("labelinforead")) kind = Kind::ReadProfile;
    else if (is("labelinfosave")) kind = Kind::SaveProfile;
    else if (is("nick") && is("pw") && is("dater")) kind = Kind::Register;
    if (kind == Kind::Unknown) return std::string(kFailure);

    const bool formList = kind == Kind::Read || kind == Kind::TopTen || kind == Kind::ReadPoints ||
                          kind == Kind::ReadProfile || kind == Kind::ReadGame;
    const auto request = Request::Decode(*parsed, formList ? BodyForm::FormList : BodyForm::Text);
    if (!request) return std::string(kFailure);
    Fields f(*request);

    switch (kind) {
        case Kind::Register: {
            kavra::server::Account a;
            a.nick = f.Nick();
            const std::string password = f.Password();
            a.city = f.Text("city", kShortText);
            a.country1 = f.Text("country1", kShortText);
            a.country2 = f.Text("country2", kShortText);
            a.sex = f.Text("sex", 1);
            a.email = f.Text("email", 64);
            a.dateR = f.Text("dater", 10);
            a.r01 = f.Text("R01", kShortText);
            a.r02 = f.Text("R02", kShortText);
            a.r03 = f.Text("R03", kShortText);
            // The balance starts at zero whatever the request says: registering must not mint points.
            f.OptionalInt("R04", -kMaxCount, kMaxCount);
            a.r05 = f.OptionalInt("R05", -kMaxCount, kMaxCount);
            a.r06 = f.OptionalInt("R06", -kMaxCount, kMaxCount);
            if (!f.ok()) return std::string(kFailure);
            for (const auto* t :
                 {&a.city, &a.country1, &a.country2, &a.sex, &a.email, &a.dateR, &a.r01, &a.r02, &a.r03})
                if (HoldsRefusal(*t)) return std::string(kFailure);
            // The table server's computer players hold their names as if taken.
            if (IsBotNick(a.nick) || store_.FindAccount(a.nick)) return "is";
            a.passwordHash = HashPassword(password);
            if (a.passwordHash.empty()) return std::string(kFailure);
            return store_.CreateAccount(a) ? "ok" : "is";
        }
        case Kind::Read: {
            const std::string nick = f.Nick();
            const std::string password = f.Password();
            if (!f.ok()) return "no";
            const auto a = store_.FindAccount(nick);
            if (!a || !CheckPassword(a->passwordHash, password)) return "no";
            const std::string sex = a->sex.empty() ? std::string("-") : a->sex;
            return Record({Field(a->city), Field(a->country1), Field(a->country2), Field(sex), Field(a->email),
                           Field(a->dateR), Field(a->r01), Field(a->r02), Field(a->r03), std::to_string(a->r04),
                           std::to_string(a->r05), std::to_string(a->r06)});
        }
        case Kind::TopTen: {
            std::string reply;
            int n = 0;
            for (const auto& row : store_.AccountTopTen()) {
                const std::string sex = row.sex.empty() ? std::string("-") : row.sex;
                reply += Record({std::to_string(++n), Field(row.nick), Field(row.city), Field(row.country1),
                                 Field(row.country2), Field(sex), FormatDecimal(row.rating)},
                                ' ', '*');
            }
            return reply.empty() ? std::string(kEmptyAccountTopTen) : reply;
        }
        case Kind::Place: {
            const double rating = f.Decimal("rating");
            if (!f.ok()) return std::string(kFailure);
            return Number(store_.AccountPlace(rating));
        }
        case Kind::Count:
            return Number(store_.AccountCount());
        case Kind::ReadPoints: {
            const std::string nick = f.Nick();
            if (!f.ok()) return "no";
            const auto a = store_.FindAccount(nick);
            if (!a) return "no";
            return Record({std::to_string(a->r04)});
        }
        case Kind::AddPoints: {
            // Points are never added on the word of the request alone, since anyone could send it: only
            // a transfer that names its payer with the payer's password moves points, from the payer's
            // balance to the recipient's. Every refusal reads alike, so a reply does not tell a wrong
            // password from an unknown nick.
            const std::string nick = f.Nick();
            const std::int32_t points = f.Int("R04", 1, kMaxCount);
            const std::string payer = f.Nick(kPayerField);
            const std::string password = f.Password(kPayerPasswordField);
            if (!f.ok() || payer == nick) return std::string(kFailure);
            const auto a = store_.FindAccount(payer);
            if (!a || !CheckPassword(a->passwordHash, password)) return std::string(kFailure);
            return store_.TransferPoints(payer, nick, points) == TransferResult::Done ? "ok" : std::string(kFailure);
        }
        case Kind::ReadProfile: {
            const std::string nick = f.Nick();
            if (!f.ok()) return "no";
            const auto p = store_.ReadProfile(nick);
            if (!p) return "no";
            const Profile& q = *p;
            return Record({q[0], q[1], q[2], q[3], q[4], q[5], q[6], q[7], q[8], q[9], q[10], q[11], q[12], q[13]},
                          '~');
        }
        case Kind::SaveProfile: {
            const std::string nick = f.Nick();
            // The first name arrives as "namei" from the game; "name1" is accepted as well.
            static constexpr std::string_view names[kProfileFields] = {
                "namei", "name2", "about",    "telephone", "emailo",  "website",    "skype",
                "ok",    "vk",    "telegram", "facebook",  "twitter", "instagramm", "youtube"};
            Profile p;
            for (std::size_t i = 0; i < p.size(); ++i) {
                std::string_view name = names[i];
                if (i == 0 && !request->has("namei")) name = "name1";
                p[i] = f.Text(name, i == 2 ? kLongText : kShortText * 2, false);
            }
            if (!f.ok()) return std::string(kFailure);
            for (const auto& t : p)
                if (HoldsRefusal(t)) return std::string(kFailure);
            return store_.SaveProfile(nick, p) ? "ok" : std::string(kFailure);
        }
        case Kind::ReadGame: {
            const std::string nick = f.Nick();
            const std::string password = f.Password();
            if (!f.ok()) return "no";
            const auto a = store_.FindAccount(nick);
            if (!a || !CheckPassword(a->passwordHash, password)) return "no";
            const auto g = store_.ReadGameRecord(nick);
            if (!g) return "no";
            return Record({std::to_string(g->kon), std::to_string(g->best), FormatDecimal(g->rating),
                           std::to_string(g->sessions), std::to_string(g->konL), std::to_string(g->score),
                           std::to_string(g->r1), g->r2.empty() ? std::string("-") : Field(g->r2)});
        }
        case Kind::SaveGame: {
            const std::string nick = f.Nick();
            const std::string password = f.Password();
            GameRecord g;
            g.kon = f.Int("kon", 0, kMaxCount);
            g.best = f.OptionalInt("best", -kMaxCount, kMaxCount);
            g.rating = f.Decimal("rating");
            g.sessions = f.OptionalInt("ses", 0, kMaxCount);
            g.konL = f.OptionalInt("konl", 0, kMaxCount);
            g.score = f.OptionalInt("score", -kMaxCount, kMaxCount);
            g.r1 = f.OptionalInt("R1", -kMaxCount, kMaxCount);
            g.r2 = f.Text("R2", kShortText, false);
            if (!f.ok()) return std::string(kFailure);
            const auto a = store_.FindAccount(nick);
            if (!a || !CheckPassword(a->passwordHash, password)) return std::string(kFailure);
            return store_.SaveGameRecord(nick, g) ? "ok" : std::string(kFailure);
        }
        case Kind::Unknown:
            break;
    }
    return std::string(kFailure);
}

namespace {

std::string WorldList(const std::vector<WorldRow>& rows) {
    if (rows.empty()) return std::string(kEmptyWorldList);
    std::string reply;
    for (const auto& r : rows) {
        reply += Record({std::to_string(r.place), "0", std::to_string(r.score), Field(r.nick), Field(r.country),
                         Field(r.city), Field(r.r07), Field(r.r08), Field(r.r09), Field(r.r10)},
                        ' ', '*');
    }
    return reply;
}

}  // namespace

std::string Services::World(std::string_view body) {
    const auto parsed = ParseBody(body.ends_with('*') ? body.substr(0, body.size() - 1) : body);
    if (!parsed || parsed->gameKey) return std::string(kFailure);
    const auto is = [&](std::string_view name) { return HasField(*parsed, name); };

    if (is("rgid")) {
        const auto request = Request::Decode(*parsed, BodyForm::FormList);
        if (!request) return std::string(kFailure);
        Fields f(*request);
        const std::int32_t gid = f.Int("rgid", 0, kMaxGid);
        if (!f.ok()) return std::string(kFailure);
        return Number(store_.WorldCount(gid));
    }
    if (!is("gid")) return std::string(kFailure);
    if (is("score")) {
        const auto request = Request::Decode(*parsed, BodyForm::Text);
        if (!request) return std::string(kFailure);
        Fields f(*request);
        const std::int32_t gid = f.Int("gid", 0, kMaxGid);
        WorldRow row;
        row.nick = f.Nick();
        row.city = f.Text("city", kShortText);
        row.country = f.Text("country", kShortText);
        row.score = f.Int("score", -kMaxCount, kMaxCount);
        row.r07 = f.Text("R7", kShortText, false);
        row.r08 = f.Text("R8", kShortText, false);
        if (gid == kChatCategory) {
            // The number of a chat line is the server's to give; the line and its date text are
            // cut to their bounds and reduced to the characters every reader can show.
            const auto chatText = [&](std::string_view name, std::size_t maxBytes) {
                const std::string text = request->get(name).value_or("");
                return ReplaceDisallowed(std::string_view(text).substr(0, std::min(text.size(), maxBytes)));
            };
            row.r09 = chatText("R9", kChatLineBytes);
            row.r10 = chatText("R10", kChatDateBytes);
            if (!f.ok() || row.r09.empty() || row.r07.size() > 1) return std::string(kFailure);
            return Number(store_.AddChatLine(gid, row));
        }
        row.r09 = f.Text("R9", kShortText, false);
        row.r10 = f.Text("R10", kShortText, false);
        if (!f.ok()) return std::string(kFailure);
        if (gid == kAccountCycleCategory) {
            // This table pays points by place, so it takes only the result of a cycle that the
            // account completed with an authenticated save of its game record, one result a cycle.
            const auto place = store_.AddCycleResult(gid, row);
            return place ? Number(*place) : std::string(kFailure);
        }
        return Number(store_.AddWorldResult(gid, row));
    }
    if (is("nick")) {
        const auto request = Request::Decode(*parsed, BodyForm::Text);
        if (!request) return std::string(kFailure);
        Fields f(*request);
        const std::int32_t gid = f.Int("gid", 0, kMaxGid);
        const std::string nick = f.Nick();
        const std::string city = f.Text("city", kShortText);
        if (!f.ok()) return std::string(kFailure);
        return WorldList(store_.WorldAround(gid, nick, city));
    }
    const auto request = Request::Decode(*parsed, BodyForm::FormList);
    if (!request || request->fields().size() != 1) return std::string(kFailure);
    Fields f(*request);
    const std::int32_t gid = f.Int("gid", 0, kMaxGid);
    if (!f.ok()) return std::string(kFailure);
    return WorldList(store_.WorldTopTen(gid));
}

std::string Services::Statistics(std::string_view body) {
    const auto parsed = ParseBody(body);
    if (!parsed || parsed->gameKey || !HasField(*parsed, "gid")) return std::string(kFailure);
    const auto is = [&](std::string_view name) { return HasField(*parsed, name); };
    const bool read = parsed->fields.size() == 1;
    const auto request = Request::Decode(*parsed, read ? BodyForm::FormList : BodyForm::Text);
    if (!request) return std::string(kFailure);
    Fields f(*request);
    const std::int32_t gid = f.Int("gid", 0, kMaxGid);
    if (!f.ok()) return std::string(kFailure);

    if (read) {
        const auto s = store_.ReadStatistics(gid);
        const auto x = [&](std::size_t i) { return std::to_string(s.statX[i]); };
        return Record({std::to_string(s.stat1), std::to_string(s.stat2), std::to_string(s.stat3), Field(s.stat4), x(0),
                       x(1), x(2), x(3), x(4), x(5), x(6), x(7), x(8), x(9), x(10), x(11), "0", "-"});
    }
    // Reports add small counts; a bound keeps one request from distorting the totals.
    constexpr std::int32_t kMaxReport = 10000000;
    if (is("stat1")) {
        const std::int32_t s1 = f.Int("stat1", 0, 1);
        const std::int32_t s2 = f.Int("stat2", 0, 1);
        if (!f.ok()) return std::string(kFailure);
        return Number(store_.AddStart(gid, s1, s2).stat1);
    }
    if (is("stat3")) {
        const std::int32_t s3 = f.Int("stat3", 0, 1);
        const std::string nick = f.Nick("stat4");
        if (!f.ok()) return std::string(kFailure);
        return Number(store_.AddLike(gid, s3, nick).stat3);
    }
    static constexpr std::string_view kReportNames[12] = {"R1", "R2", "R3", "R4",  "R5",  "R6",
                                                          "R7", "R8", "R9", "R10", "R11", "R12"};
    if (is("R1")) {
        std::array<std::int32_t, 12> counters{};
        for (std::size_t i = 0; i < counters.size(); ++i) counters[i] = f.Int(kReportNames[i], 0, kMaxReport);
        if (!f.ok()) return std::string(kFailure);
        return Number(store_.AddGameReport(gid, counters).statX[0]);
    }
    return std::string(kFailure);
}

namespace {

// A text field of a tournament record; the lobby reads "X" as nothing.
std::string Shown(const std::string& text) { return text.empty() ? std::string("X") : Field(text); }

constexpr std::string_view kFreeSeatFields = "X 0 0 0 X X X X";
constexpr std::size_t kMaxAddress = 45;  // an IPv6 address in text

std::string SeatFieldsText(const TourSeat& s) {
    return Shown(s.nick) + ' ' + std::to_string(s.score) + ' ' + std::to_string(s.kon) + ' ' +
           std::to_string(s.rating) + ' ' + Shown(s.country) + ' ' + Shown(s.city) + ' ' + Shown(s.sex) + ' ' +
           Shown(s.ip);
}

// The table and seat of a request, from "num" and the digit in the first field's name.
std::optional<std::pair<std::int32_t, std::int32_t>> TableAndSeat(Fields& f, std::string_view seatDigit) {
    const std::int32_t table = f.Int("num", 1, kTourTables);
    const auto seat = ParseInt(seatDigit);
    if (!f.ok() || !seat || *seat < 1 || *seat > kTourSeats) return std::nullopt;
    return std::pair{table, *seat};
}

std::optional<TourCriterion> CriterionOf(char letter) {
    switch (letter) {
        case 's':
            return TourCriterion::Score;
        case 'r':
            return TourCriterion::Rating;
        case 'k':
            return TourCriterion::Deals;
        default:
            return std::nullopt;
    }
}

}  // namespace

void Services::SetTableServer(std::string address, int basePort) {
    tableAddress_ = std::move(address);
    tableBasePort_ = basePort;
}

std::string Services::Tournament(std::string_view body) {
    const auto parsed = ParseBody(body);
    if (!parsed || parsed->fields.empty() || parsed->gameKey) return std::string(kFailure);
    const std::string first = parsed->fields.front().name;
    const std::string gameDigits = std::to_string(kTourGame);

    if (first == "readtable410") {
        const auto request = Request::Decode(*parsed, BodyForm::FormList);
        if (!request) return std::string(kFailure);
        const auto seats = store_.TourSeats();
        std::string reply;
        for (std::int32_t t = 1; t <= kTourTables; ++t) {
            std::array<std::string, kTourSeats> fields;
            fields.fill(std::string(kFreeSeatFields));
            int free = kTourSeats;
            for (const auto& s : seats)
                if (s.table == t && s.seat >= 1 && s.seat <= kTourSeats) {
                    fields[static_cast<std::size_t>(s.seat - 1)] = SeatFieldsText(s);
                    --free;
                }
            // Each table names its own port; the lobby takes the first one minus one as the base.
            const int port = tableBasePort_ > 0 ? tableBasePort_ + t : 0;
            reply += "$0 " + Shown(tableAddress_) + ' ' + std::to_string(port) + ' ' + std::to_string(free) + ' ' +
                     std::to_string(t) + " X";
            for (const auto& f : fields) reply += ' ' + f;
            reply += '*';
        }
        return reply;
    }
    if (first.starts_with("client4on") || first.starts_with("client3on")) {
        if (first.size() != 10 || first[6] != '4') return std::string(kFailure);  // three-seat tables are not played
        const auto request = Request::Decode(*parsed, BodyForm::Text);
        if (!request) return std::string(kFailure);
        Fields f(*request);
        const auto where = TableAndSeat(f, std::string_view(first).substr(9));
        const std::int32_t can = f.Int("can", 0, 2);
        if (!where || !f.ok()) return std::string(kFailure);
        const std::string n = std::to_string(where->second);
        if (can != 1) return store_.ClearTourSeat(where->first, where->second) ? "ok" : std::string(kFailure);
        TourSeat seat;
        seat.table = where->first, seat.seat = where->second;
        seat.nick = f.Nick("nick" + n);
        seat.country = f.Text("country" + n, kShortText);
        seat.city = f.Text("city" + n, kShortText);
        seat.sex = f.Text("sex" + n, 1);
        seat.ip = f.Text("ip" + n, kMaxAddress);
        // The figures the lobby sends are only shown; the tournament's own are kept.
        f.OptionalInt("score" + n, -kMaxCount, kMaxCount);
        f.OptionalInt("kon" + n, -kMaxCount, kMaxCount);
        f.OptionalInt("rating" + n, -kMaxCount, kMaxCount);
        if (!f.ok()) return std::string(kFailure);
        switch (store_.TakeTourSeat(seat)) {
            case SeatResult::Done:
                return "ok";
            case SeatResult::Taken:
                return "is";
            case SeatResult::Refused:
                return std::string(kFailure);
        }
        return std::string(kFailure);
    }
    if (first.starts_with("readclient")) {
        const auto request = Request::Decode(*parsed, BodyForm::FormList);
        if (!request || first.size() != 11) return std::string(kFailure);
        Fields f(*request);
        const auto where = TableAndSeat(f, std::string_view(first).substr(10));
        if (!where) return std::string(kFailure);
        for (const auto& s : store_.TourSeats())
            if (s.table == where->first && s.seat == where->second) return '$' + SeatFieldsText(s) + '$';
        return '$' + std::string(kFreeSeatFields) + '$';
    }
    if (first == "serverinforead") {
        const bool on = tableBasePort_ > 0;
        return on ? "$Y Welcome_to_the_Kavra_online_tournament!$" : "$N The_tournament_tables_are_closed_now.$";
    }
    if (first == "readrating" + gameDigits) {
        const auto request = Request::Decode(*parsed, BodyForm::Text);
        if (!request) return std::string(kFailure);
        Fields f(*request);
        const std::string nick = f.Nick();
        if (!f.ok()) return std::string(kFailure);
        const auto record = store_.ReadTourRecord(nick).value_or(TourRecord{});
        return Record({std::to_string(record.score), std::to_string(record.kon), std::to_string(record.rating)});
    }
    if (first.starts_with("top10") && first.size() > 5 && first.substr(6) == gameDigits) {
        const auto criterion = CriterionOf(first[5]);
        if (!criterion || !Request::Decode(*parsed, BodyForm::FormList)) return std::string(kFailure);
        std::string reply;
        int n = 0;
        for (const auto& row : store_.TourTopTen(*criterion))
            reply += Record({std::to_string(++n), Shown(row.nick), Shown(row.city), Shown(row.country), Shown(row.sex),
                             std::to_string(row.value)},
                            ' ', '*');
        return reply.empty() ? std::string(kEmptyOnlineTopTen) : reply;
    }
    if (first.starts_with("place") && first.size() > 5 && first.substr(6) == gameDigits) {
        const auto criterion = CriterionOf(first[5]);
        const auto request = Request::Decode(*parsed, BodyForm::Text);
        if (!criterion || !request) return std::string(kFailure);
        Fields f(*request);
        const char* valueName = *criterion == TourCriterion::Score    ? "score1"
                                : *criterion == TourCriterion::Rating ? "rating1"
                                                                      : "kon1";
        const std::int32_t value = f.Int(valueName, -kMaxCount, kMaxCount);
        if (!f.ok()) return std::string(kFailure);
        return Number(store_.TourPlace(*criterion, value));
    }
    return std::string(kFailure);
}

std::string Services::Directory() const {
    // One entry a line: the key, one separator, the enciphered address, "#".
    std::string text;
    const auto entry = [&](std::string_view key, std::string_view path, std::uint16_t startKey = kPasswordKey,
                           const std::string& base = {}) {
        std::string url = base.empty() ? baseUrl_ : base;
        url.append(path);
        text.append(key);
        text.push_back('=');
        text.append(EncipherText(url, startKey));
        text.append("#\n");
    };
    if (worldPaused_) text.append("WTGamesPause#\n");
    entry("WTGamesPatt", kWorldPath);
    entry("StatPath", kStatisticsPath);
    entry("AccPath", kAccountPath);
    // The game's own additions: the other services move with the directory too.
    entry("PicPath", kPicturePrefix);
    entry("EchoPath", kEchoPath);
    entry("TourPath", kTournamentPath, kTournamentKey);
    entry("NewsPath", kNewsPath);
    // The picture upload lives on an FTP server of the operator's choice, user and password in the
    // address, enciphered like the rest.
    if (!ftpUrl_.empty()) entry("FtpPath", "", kPasswordKey, ftpUrl_);
    return text;
}

std::string HtmlEscape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&#39;";
                break;
            default:
                out.push_back(c);
        }
    }
    return out;
}

namespace {

// The length of the UTF-8 sequence starting at `text[i]`, or 0 when it is not a valid one
// (overlong forms, surrogates and values above U+10FFFF included).
std::size_t Utf8SequenceAt(std::string_view text, std::size_t i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    if (lead < 0x80) return 1;
    std::size_t length = 0;
    std::uint32_t value = 0;
    if ((lead & 0xE0) == 0xC0) length = 2, value = lead & 0x1F;
    else if ((lead & 0xF0) == 0xE0) length = 3, value = lead & 0x0F;
    else if ((lead & 0xF8) == 0xF0) length = 4, value = lead & 0x07;
    else return 0;
    if (i + length > text.size()) return 0;
    for (std::size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) return 0;
        value = (value << 6) | (byte(i + k) & 0x3F);
    }
    static constexpr std::uint32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (value < kSmallest[length] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return 0;
    return length;
}

}  // namespace

std::optional<std::string> CheckNewsText(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    if (text.empty() || text.size() > kNewsTextBytes) return std::nullopt;
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length = Utf8SequenceAt(text, i);
        if (length == 0) return std::nullopt;
        const auto c = static_cast<unsigned char>(text[i]);
        if (length == 1 && (c < 0x20 || c == 0x7F)) {
            if (c != '\n' && c != '\t' && c != '\r') return std::nullopt;
            if (c != '\r') out.push_back(c == '\t' ? ' ' : '\n');
        } else {
            out.append(text.substr(i, length));
        }
        i += length;
    }
    return out;
}

std::string Services::NewsPage() {
    const auto items = store_.LatestNews(kNewsOnPage);
    const std::int32_t latest = items.empty() ? 0 : std::min(items.front().number, kMaxNewsNumber);
    char marker[32];
    std::snprintf(marker, sizeof marker, "ZuZNews%05d", static_cast<int>(latest));
    std::string page =
        "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title>Kavra news</title>\n"
        "<style>body{font-family:sans-serif;max-width:44em;margin:2em auto;padding:0 1em;background:#fdfaf3;"
        "color:#222}h1{color:#7a1010}article{border-top:1px solid #d8cfbf;padding:.6em 0}"
        ".when{color:#7a5a20;font-size:.9em}.marker{color:#bbb;font-size:.7em}</style>\n</head>\n<body>\n"
        "<h1>Kavra news</h1>\n";
    if (items.empty()) page += "<p>No news yet.</p>\n";
    for (const auto& item : items) {
        page += "<article id=\"n" + std::to_string(item.number) + "\"><div class=\"when\">No. " +
                std::to_string(item.number) + " &middot; " + HtmlEscape(item.date) + "</div>\n<p>";
        // Line breaks of the item stay line breaks on the page.
        for (const char c : HtmlEscape(item.text)) {
            if (c == '\n') page += "<br>\n";
            else page.push_back(c);
        }
        page += "</p></article>\n";
    }
    page += "<p class=\"marker\">" + std::string(marker) + "</p>\n</body>\n</html>\n";
    return page;
}

}  // namespace kavra::server
