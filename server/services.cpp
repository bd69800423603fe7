#include "services.h"

#include <sodium.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <iostream>
#include <optional>
#include <semaphore>
#include <stdexcept>

#include "protocol/seat_secret.h"
#include "protocol/web_body.h"
#include "protocol/web_fields.h"
#include "protocol/web_news.h"
#include "protocol/web_numbers.h"
#include "protocol/web_replies.h"
#include "protocol/web_wait.h"
#include "records/cipher.h"
#include "records/field_checks.h"
#include "records/service_directory.h"
#include "records/settings.h"
#include "request.h"
#include "web_front/page.h"

namespace kavra::server {

namespace {

// The request bodies, their field names and the replies are the protocol's.
namespace web = protocol::web;
namespace field = protocol::web::field;
using web::BodyForm;
using web::HasField;
using web::ParseBody;
using web::RecordWriter;
using web::Request;

constexpr std::size_t kShortText = 40;  // cities, countries, e-mail, free account fields
constexpr std::size_t kLongText = 500;  // the "about" text of a profile
constexpr std::size_t kMaxPassword = 64;

const std::string kDone(web::kDoneToken);
const std::string kTaken(web::kTakenToken);
const std::string kRefused(web::kRefusedToken);
std::string Failure() { return std::string(kFailure); }

// The game reads a read-account or read-profile reply that holds "no" anywhere as a refusal, so
// such texts are refused when stored rather than becoming unreadable later.
bool HoldsRefusal(std::string_view text) { return web::HasToken(text, web::kRefusedToken); }

// An empty list is one record whose nick is the empty text "#": the game reads a reply without a
// record as a failed request, and a row whose nick is "#" as an empty row.
std::string EmptyWorldList() {
    using namespace web::world_row;
    RecordWriter w(kFields);
    w.Integer(kPlace, 0), w.Integer(kRecordNumber, 0), w.Integer(kScore, 0);
    for (const std::size_t text : {kNick, kCountry, kCity, kR07, kR08, kR09, kR10}) w.Text(text, web::kEmptyText);
    return w.ListRecord();
}

std::string EmptyAccountTopTen() {
    using namespace web::account_top_row;
    RecordWriter w(kFields);
    w.Integer(kPlace, 0);
    for (const std::size_t text : {kNick, kCity, kCountry1, kCountry2, kSex}) w.Text(text, web::kEmptyText);
    w.Rating(kRating, 0);
    return w.ListRecord();
}

std::string EmptyOnlineTopTen() {
    using namespace web::online_top_row;
    RecordWriter w(kFields);
    w.Integer(kPlace, 0);
    for (const std::size_t text : {kNick, kCity, kCountry, kSex}) w.Text(text, web::kEmptyText);
    w.Integer(kValue, 0);
    return w.ListRecord();
}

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
    std::string Nick(std::string_view name = field::kNick) {
        const auto v = r_.get(name);
        if (!v || !IsValidNick(*v)) ok_ = false;
        return v.value_or("");
    }
    std::string Password(std::string_view name = field::kPassword) {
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
        const auto d = web::ParseDecimal(*v);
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

Services::Services(ServiceStore& store, std::string baseUrl, std::string ftpUrl)
    : store_(store), baseUrl_(std::move(baseUrl)), ftpUrl_(std::move(ftpUrl)) {
    if (sodium_init() < 0) throw std::runtime_error("libsodium cannot start");
}

namespace {

// A request that met a failing database (a full disk, a read-only folder, a lost connection) is
// answered as a failure: the store changed nothing. The operator hears of it at most every ten
// seconds, so a flood of requests on a full disk does not fill the log as well.
template <class Answer>
std::string Guarded(Answer&& answer) {
    try {
        return answer();
    } catch (const std::exception& e) {
        static std::atomic<std::int64_t> lastReport{0};
        const std::int64_t now =
            std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now().time_since_epoch())
                .count();
        std::int64_t last = lastReport.load();
        if (now - last >= 10 && lastReport.compare_exchange_strong(last, now))
            std::cerr << "kavra-server: a request failed: " << e.what() << std::endl;
        return Failure();
    }
}

}  // namespace

std::string Services::Account(std::string_view body, std::string_view address) {
    return Guarded([&] { return AnswerAccount(body, address); });
}
std::string Services::World(std::string_view body, std::string_view address) {
    return Guarded([&] { return AnswerWorld(body, address); });
}
std::string Services::Statistics(std::string_view body, std::string_view) {
    return Guarded([&] { return AnswerStatistics(body); });
}
std::string Services::Tournament(std::string_view body, std::string_view address) {
    return Guarded([&] { return AnswerTournament(body, address); });
}

bool Services::PasswordMatches(const kavra::server::Account& account, std::string_view password) {
    if (credentials_.Recent(account.nick, account.passwordHash, password)) return true;
    if (!CheckPassword(account.passwordHash, password)) return false;
    credentials_.Remember(account.nick, account.passwordHash, password);
    return true;
}

Services::Owner Services::CheckOwner(const std::string& nick, std::string_view password, std::string_view address) {
    Owner owner;
    const std::string from(address);
    owner.wait = attempts_.Wait(nick, from);
    if (owner.wait.count() > 0) {
        owner.result = OwnerCheck::Waiting;
        return owner;
    }
    auto account = store_.FindAccount(nick);
    if (account && PasswordMatches(*account, password)) {
        attempts_.Succeeded(nick, from);
        owner.result = OwnerCheck::Right;
        owner.account = std::move(account);
        return owner;
    }
    attempts_.Failed(nick, from);
    return owner;
}

namespace {

// The refusal of an attempt that must wait: the request's usual refusal (what every copy of the game
// reads as a wrong password) followed by the wait in whole seconds, which the game shows.
std::string Refused(const std::string& refusal, const Services::Owner& owner) {
    if (owner.result != Services::OwnerCheck::Waiting) return refusal;
    return web::WaitRefusal(refusal, owner.wait);
}

}  // namespace

std::string Services::AnswerAccount(std::string_view body, std::string_view address) {
    const auto parsed = ParseBody(body);
    if (!parsed) return Failure();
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
    if (game && is(field::kGames) && is(field::kNick)) kind = Kind::SaveGame;
    else if (game && is(field::kGames)) kind = Kind::TopTen;
    else if (game && is(field::kBest) && is(field::kNick)) kind = Kind::ReadGame;
    else if (game && is(field::kRating)) kind = Kind::Place;
    else if (game) kind = Kind::Unknown;
    else if (is(field::kReadAccount)) kind = Kind::Read;
    else if (is(field::kAccountCount)) kind = Kind::Count;
    else if (is(field::kReadPoints)) kind = Kind::ReadPoints;
    else if (is(field::kAddPoints)) kind = Kind::AddPoints;
    else if (is(field::kReadProfile)) kind = Kind::ReadProfile;
    else if (is(field::kSaveProfile)) kind = Kind::SaveProfile;
    else if (is(field::kNick) && is(field::kPassword) && is(field::kDateR)) kind = Kind::Register;
    if (kind == Kind::Unknown) return Failure();

    const bool formList = kind == Kind::Read || kind == Kind::TopTen || kind == Kind::ReadPoints ||
                          kind == Kind::ReadProfile || kind == Kind::ReadGame;
    const auto request = Request::Decode(*parsed, formList ? BodyForm::FormList : BodyForm::Text);
    if (!request) return Failure();
    Fields f(*request);

    switch (kind) {
        case Kind::Register: {
            kavra::server::Account a;
            a.nick = f.Nick();
            const std::string password = f.Password();
            a.city = f.Text(field::kCity, kShortText);
            a.country1 = f.Text(field::kCountry1, kShortText);
            a.country2 = f.Text(field::kCountry2, kShortText);
            a.sex = f.Text(field::kSex, 1);
            a.email = f.Text(field::kEMail, 64);
            a.dateR = f.Text(field::kDateR, 10);
            a.r01 = f.Text(field::kR01, kShortText);
            a.r02 = f.Text(field::kR02, kShortText);
            a.r03 = f.Text(field::kR03, kShortText);
            // The balance starts at zero whatever the request says: registering must not mint points.
            f.OptionalInt(field::kR04, -kMaxCount, kMaxCount);
            a.r05 = f.OptionalInt(field::kR05, -kMaxCount, kMaxCount);
            a.r06 = f.OptionalInt(field::kR06, -kMaxCount, kMaxCount);
            if (!f.ok()) return Failure();
            for (const auto* t :
                 {&a.city, &a.country1, &a.country2, &a.sex, &a.email, &a.dateR, &a.r01, &a.r02, &a.r03})
                if (HoldsRefusal(*t)) return Failure();
            // The table server's computer players hold their names as if taken.
            if (IsBotNick(a.nick) || store_.FindAccount(a.nick)) return kTaken;
            a.passwordHash = HashPassword(password);
            if (a.passwordHash.empty()) return Failure();
            if (!store_.CreateAccount(a)) return kTaken;
            // A new player logs in next: the password was hashed just now, so that needs no second
            // full check (a crowd registering together would otherwise queue all of them again).
            credentials_.Remember(a.nick, a.passwordHash, password);
            return kDone;
        }
        case Kind::Read: {
            const std::string nick = f.Nick();
            const std::string password = f.Password();
            if (!f.ok()) return kRefused;
            const auto owner = CheckOwner(nick, password, address);
            if (owner.result != OwnerCheck::Right) return Refused(kRefused, owner);
            const auto& a = owner.account;
            using namespace web::account_record;
            RecordWriter w(kFields);
            w.Text(kCity, a->city);
            w.Text(kCountry1, a->country1);
            w.Text(kCountry2, a->country2);
            w.Text(kSex, a->sex.empty() ? std::string("-") : a->sex);
            w.Text(kEMail, a->email);
            w.Text(kDateR, a->dateR);
            w.Text(kR01, a->r01);
            w.Text(kR02, a->r02);
            w.Text(kR03, a->r03);
            w.Integer(kR04, a->r04);
            w.Integer(kR05, a->r05);
            w.Integer(kR06, a->r06);
            return w.Single();
        }
        case Kind::TopTen: {
            using namespace web::account_top_row;
            std::string reply;
            int n = 0;
            for (const auto& row : store_.AccountTopTen()) {
                RecordWriter w(kFields);
                w.Integer(kPlace, ++n);
                w.Text(kNick, row.nick);
                w.Text(kCity, row.city);
                w.Text(kCountry1, row.country1);
                w.Text(kCountry2, row.country2);
                w.Text(kSex, row.sex.empty() ? std::string("-") : row.sex);
                w.Rating(kRating, row.rating);
                reply += w.ListRecord();
            }
            return reply.empty() ? EmptyAccountTopTen() : reply;
        }
        case Kind::Place: {
            const double rating = f.Decimal(field::kRating);
            if (!f.ok()) return Failure();
            return web::NumberReply(store_.AccountPlace(rating));
        }
        case Kind::Count:
            return web::NumberReply(store_.AccountCount());
        case Kind::ReadPoints: {
            // A balance is read only by its owner.
            const std::string nick = f.Nick();
            const std::string password = f.Password();
            if (!f.ok()) return kRefused;
            const auto owner = CheckOwner(nick, password, address);
            if (owner.result != OwnerCheck::Right) return Refused(kRefused, owner);
            return web::PointsReply(owner.account->r04);
        }
        case Kind::AddPoints: {
            // Points are never added on the word of the request alone, since anyone could send it: only
            // a transfer that names its payer with the payer's password moves points, from the payer's
            // balance to the recipient's. Every refusal reads alike, so a reply does not tell a wrong
            // password from an unknown nick.
            const std::string nick = f.Nick();
            const std::int32_t points = f.Int(field::kR04, 1, kMaxCount);
            const std::string payer = f.Nick(field::kPayer);
            const std::string password = f.Password(field::kPayerPassword);
            if (!f.ok() || payer == nick) return Failure();
            const auto owner = CheckOwner(payer, password, address);
            if (owner.result != OwnerCheck::Right) return Refused(Failure(), owner);
            return store_.TransferPoints(payer, nick, points) == TransferResult::Done ? kDone : Failure();
        }
        case Kind::ReadProfile: {
            const std::string nick = f.Nick();
            if (!f.ok()) return kRefused;
            const auto p = store_.ReadProfile(nick);
            if (!p) return kRefused;
            // The profile is kept in the order of the reply.
            RecordWriter w(web::profile_record::kFields, web::kProfileSeparator);
            for (std::size_t i = 0; i < p->size(); ++i) w.Text(i + 1, (*p)[i]);
            return w.Single();
        }
        case Kind::SaveProfile: {
            const std::string nick = f.Nick();
            // Only the account's owner may change its profile.
            const std::string password = f.Password();
            if (!f.ok()) return Failure();
            const auto owner = CheckOwner(nick, password, address);
            if (owner.result != OwnerCheck::Right) return Refused(Failure(), owner);
            Profile p;
            for (std::size_t i = 0; i < p.size(); ++i) {
                std::string_view name = field::kProfile[i];
                if (i == 0 && !request->has(name)) name = field::kProfileFirstNameAlias;
                p[i] = f.Text(name, i + 1 == web::profile_record::kAbout ? kLongText : kShortText * 2, false);
            }
            if (!f.ok()) return Failure();
            for (const auto& t : p)
                if (HoldsRefusal(t)) return Failure();
            return store_.SaveProfile(nick, p) ? kDone : Failure();
        }
        case Kind::ReadGame: {
            const std::string nick = f.Nick();
            const std::string password = f.Password();
            if (!f.ok()) return kRefused;
            const auto owner = CheckOwner(nick, password, address);
            if (owner.result != OwnerCheck::Right) return Refused(kRefused, owner);
            const auto g = store_.ReadGameRecord(nick);
            if (!g) return kRefused;
            using namespace web::game_record;
            RecordWriter w(kFields);
            w.Integer(kGames, g->kon);
            w.Integer(kBest, g->best);
            w.Rating(kRating, g->rating);
            w.Integer(kSessions, g->sessions);
            w.Integer(kCycleGames, g->konL);
            w.Integer(kScore, g->score);
            w.Integer(kR1, g->r1);
            w.Text(kR2, g->r2.empty() ? std::string("-") : g->r2);
            return w.Single();
        }
        case Kind::SaveGame: {
            const std::string nick = f.Nick();
            const std::string password = f.Password();
            GameRecord g;
            g.kon = f.Int(field::kGames, 0, kMaxCount);
            g.best = f.OptionalInt(field::kBest, -kMaxCount, kMaxCount);
            g.rating = f.Decimal(field::kRating);
            g.sessions = f.OptionalInt(field::kSessions, 0, kMaxCount);
            g.konL = f.OptionalInt(field::kCycleGames, 0, kMaxCount);
            g.score = f.OptionalInt(field::kScore, -kMaxCount, kMaxCount);
            g.r1 = f.OptionalInt(field::kR1, -kMaxCount, kMaxCount);
            g.r2 = f.Text(field::kR2, kShortText, false);
            if (!f.ok()) return Failure();
            const auto owner = CheckOwner(nick, password, address);
            if (owner.result != OwnerCheck::Right) return Refused(Failure(), owner);
            return store_.SaveGameRecord(nick, g) ? kDone : Failure();
        }
        case Kind::Unknown:
            break;
    }
    return Failure();
}

namespace {

std::string WorldList(const std::vector<WorldRow>& rows) {
    if (rows.empty()) return EmptyWorldList();
    using namespace web::world_row;
    std::string reply;
    for (const auto& r : rows) {
        RecordWriter w(kFields);
        w.Integer(kPlace, r.place);
        w.Integer(kRecordNumber, 0);
        w.Integer(kScore, r.score);
        w.Text(kNick, r.nick);
        w.Text(kCountry, r.country);
        w.Text(kCity, r.city);
        w.Text(kR07, r.r07);
        w.Text(kR08, r.r08);
        w.Text(kR09, r.r09);
        w.Text(kR10, r.r10);
        reply += w.ListRecord();
    }
    return reply;
}

}  // namespace

std::string Services::AnswerWorld(std::string_view body, std::string_view address) {
    const auto parsed = ParseBody(body.ends_with(field::kWorldResultEnd) ? body.substr(0, body.size() - 1) : body);
    if (!parsed || parsed->gameKey) return Failure();
    const auto is = [&](std::string_view name) { return HasField(*parsed, name); };

    if (is(field::kTableSize)) {
        const auto request = Request::Decode(*parsed, BodyForm::FormList);
        if (!request) return Failure();
        Fields f(*request);
        const std::int32_t gid = f.Int(field::kTableSize, 0, kMaxGid);
        if (!f.ok()) return Failure();
        return web::NumberReply(store_.WorldCount(gid));
    }
    if (!is(field::kCategory)) return Failure();
    if (is(field::kScore)) {
        // Anyone may write here without an account: a flood from one address is refused.
        if (const auto wait = writes_ ? writes_->Take(std::string(address)) : std::chrono::milliseconds::zero();
            wait.count() > 0)
            return web::WaitRefusal(kFailure, wait);
        const auto request = Request::Decode(*parsed, BodyForm::Text);
        if (!request) return Failure();
        Fields f(*request);
        const std::int32_t gid = f.Int(field::kCategory, 0, kMaxGid);
        WorldRow row;
        row.nick = f.Nick();
        row.city = f.Text(field::kCity, kShortText);
        row.country = f.Text(field::kCountry, kShortText);
        row.score = f.Int(field::kScore, -kMaxCount, kMaxCount);
        row.r07 = f.Text(field::kR7, kShortText, false);
        row.r08 = f.Text(field::kR8, kShortText, false);
        if (gid == kChatCategory || gid == kGuestBookCategory) {
            // The guest book keeps its comments as the chat keeps its lines. The number of a line
            // is the server's to give; the line and its date text are
            // cut to their bounds and reduced to the characters every reader can show.
            const auto chatText = [&](std::string_view name, std::size_t maxBytes) {
                const std::string text = request->get(name).value_or("");
                return ReplaceDisallowed(std::string_view(text).substr(0, std::min(text.size(), maxBytes)));
            };
            row.r09 = chatText(field::kR9, kChatLineBytes);
            row.r10 = chatText(field::kR10, kChatDateBytes);
            if (!f.ok() || row.r09.empty() || row.r07.size() > 1) return Failure();
            return web::NumberReply(store_.AddChatLine(gid, row));
        }
        row.r09 = f.Text(field::kR9, kShortText, false);
        row.r10 = f.Text(field::kR10, kShortText, false);
        if (!f.ok()) return Failure();
        if (gid == kAccountCycleCategory) {
            // This table pays points by place, so it takes only the result of a cycle that the
            // account completed with an authenticated save of its game record, one result a cycle.
            const auto place = store_.AddCycleResult(gid, row);
            return place ? web::NumberReply(*place) : Failure();
        }
        return web::NumberReply(store_.AddWorldResult(gid, row));
    }
    if (is(field::kNick)) {
        const auto request = Request::Decode(*parsed, BodyForm::Text);
        if (!request) return Failure();
        Fields f(*request);
        const std::int32_t gid = f.Int(field::kCategory, 0, kMaxGid);
        const std::string nick = f.Nick();
        const std::string city = f.Text(field::kCity, kShortText);
        if (!f.ok()) return Failure();
        return WorldList(store_.WorldAround(gid, nick, city));
    }
    const auto request = Request::Decode(*parsed, BodyForm::FormList);
    if (!request || request->fields().size() != 1) return Failure();
    Fields f(*request);
    const std::int32_t gid = f.Int(field::kCategory, 0, kMaxGid);
    if (!f.ok()) return Failure();
    return WorldList(store_.WorldTopTen(gid));
}

std::string Services::AnswerStatistics(std::string_view body) {
    const auto parsed = ParseBody(body);
    if (!parsed || parsed->gameKey || !HasField(*parsed, field::kCategory)) return Failure();
    const auto is = [&](std::string_view name) { return HasField(*parsed, name); };
    const bool read = parsed->fields.size() == 1;
    const auto request = Request::Decode(*parsed, read ? BodyForm::FormList : BodyForm::Text);
    if (!request) return Failure();
    Fields f(*request);
    const std::int32_t gid = f.Int(field::kCategory, 0, kMaxGid);
    if (!f.ok()) return Failure();

    if (read) {
        using namespace web::statistics_record;
        const auto s = store_.ReadStatistics(gid);
        RecordWriter w(kFields);
        w.Integer(kStat1, s.stat1);
        w.Integer(kStat2, s.stat2);
        w.Integer(kStat3, s.stat3);
        w.Text(kStat4, s.stat4);
        for (std::size_t i = 0; i < kCounters; ++i) w.Integer(kFirstCounter + i, s.statX[i]);
        w.Integer(kStatY, 0);
        w.Text(kStatZ, "-");
        return w.Single();
    }
    // Reports add small counts; a bound keeps one request from distorting the totals.
    constexpr std::int32_t kMaxReport = 10000000;
    if (is(field::kStat1)) {
        const std::int32_t s1 = f.Int(field::kStat1, 0, 1);
        const std::int32_t s2 = f.Int(field::kStat2, 0, 1);
        if (!f.ok()) return Failure();
        return web::NumberReply(store_.AddStart(gid, s1, s2).stat1);
    }
    if (is(field::kStat3)) {
        const std::int32_t s3 = f.Int(field::kStat3, 0, 1);
        const std::string nick = f.Nick(field::kStat4);
        if (!f.ok()) return Failure();
        return web::NumberReply(store_.AddLike(gid, s3, nick).stat3);
    }
    if (is(field::ReportCounter(0))) {
        std::array<std::int32_t, field::kReportCounters> counters{};
        for (std::size_t i = 0; i < counters.size(); ++i) counters[i] = f.Int(field::ReportCounter(i), 0, kMaxReport);
        if (!f.ok()) return Failure();
        return web::NumberReply(store_.AddGameReport(gid, counters).statX[0]);
    }
    return Failure();
}

namespace {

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

// The table and seat of a request, from the table field and the seat digit of the first field's name.
std::optional<std::pair<std::int32_t, std::int32_t>> TableAndSeat(Fields& f, std::string_view seatDigit) {
    const std::int32_t table = f.Int(field::kTable, 1, kTourTables);
    const auto seat = ParseInt(seatDigit);
    if (!f.ok() || !seat || *seat < 1 || *seat > kTourSeats) return std::nullopt;
    return std::pair{table, *seat};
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

// The value field of a place request by the store's criterion.
std::string PlaceValue(TourCriterion criterion) {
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

void Services::SetTableServer(std::string, int) {}

std::string Services::AnswerTournament(std::string_view body, std::string_view address) {
    const auto parsed = ParseBody(body);
    if (!parsed || parsed->fields.empty() || parsed->gameKey) return Failure();
    const std::string first = parsed->fields.front().name;
    const std::string gameDigits = std::to_string(kTourGame);
    // Where the seat digit or the criterion letter stands in the first field's name.
    const std::string takeSeatHead =
        field::Numbered(field::kTakeSeatWord, kTourSeats) + std::string(field::kTakeSeatOnWord);
    const std::string takeSeatHeadOfThree =
        field::Numbered(field::kTakeSeatWord, 3) + std::string(field::kTakeSeatOnWord);
    const std::size_t readSeatDigitAt = field::kReadSeatWord.size();

    if (first == field::kReadTables) {
        const auto request = Request::Decode(*parsed, BodyForm::FormList);
        if (!request) return Failure();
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
    if (first.starts_with(takeSeatHead) || first.starts_with(takeSeatHeadOfThree)) {
        // Three-seat tables are not played.
        if (first.size() != takeSeatHead.size() + 1 || !first.starts_with(takeSeatHead)) return Failure();
        const auto request = Request::Decode(*parsed, BodyForm::Text);
        if (!request) return Failure();
        Fields f(*request);
        const auto where = TableAndSeat(f, std::string_view(first).substr(takeSeatHead.size()));
        const std::int32_t can = f.Int(field::kTake, 0, 2);
        if (!where || !f.ok()) return Failure();
        const int n = where->second;
        // Only the account itself takes or frees its seat.
        const std::string nick = f.Nick(field::Numbered(field::kNick, n));
        const std::string password = f.Password(field::Numbered(field::kSeatPassword, n));
        if (can != 1) {
            // A free seat has free seats after it: there is nothing to free, and nobody to ask.
            if (!store_.ReadTourSeat(where->first, n)) return kDone;
            if (!f.ok()) return Failure();
            const auto owner = CheckOwner(nick, password, address);
            if (owner.result != OwnerCheck::Right) return Refused(Failure(), owner);
            return store_.ClearOwnTourSeat(where->first, n, nick) ? kDone : Failure();
        }
        TourSeat seat;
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
        const auto owner = CheckOwner(nick, password, address);
        if (owner.result != OwnerCheck::Right) return Refused(Failure(), owner);
        seat.secret = NewSeatSecret();
        switch (store_.TakeTourSeat(seat)) {
            case SeatResult::Done: {
                // A repeated request gets the secret of the first: its connection may be on its way.
                const auto held = store_.ReadTourSeat(seat.table, seat.seat);
                if (!held || held->nick != nick) return Failure();
                return web::TakeSeatDoneReply(held->secret);
            }
            case SeatResult::Taken:
                return kTaken;
            case SeatResult::Refused:
                return Failure();
        }
        return Failure();
    }
    if (first.starts_with(field::kReadSeatWord)) {
        const auto request = Request::Decode(*parsed, BodyForm::FormList);
        if (!request || first.size() != readSeatDigitAt + 1) return Failure();
        Fields f(*request);
        const auto where = TableAndSeat(f, std::string_view(first).substr(readSeatDigitAt));
        if (!where) return Failure();
        const auto held = store_.ReadTourSeat(where->first, where->second);
        RecordWriter w(web::seat_record::kFields);
        WriteSeat(w, 0, held ? &*held : nullptr);
        return w.Single();
    }
    if (first == field::kServerState) {
        using namespace web::server_state_record;
        const bool on = !store_.TourTableOwners().empty();
        RecordWriter w(kFields);
        w.Letter(kState, on ? 'Y' : 'N');
        w.Text(kText, on ? "Welcome to the Kavra online tournament!" : "The tournament tables are closed now.");
        return w.Single();
    }
    if (first == field::Numbered(field::kOnlineRatingWord, kTourGame)) {
        const auto request = Request::Decode(*parsed, BodyForm::Text);
        if (!request) return Failure();
        Fields f(*request);
        const std::string nick = f.Nick();
        if (!f.ok()) return Failure();
        const auto record = store_.ReadTourRecord(nick).value_or(TourRecord{});
        using namespace web::online_rating_record;
        RecordWriter w(kFields);
        w.Integer(kScore, record.score);
        w.Integer(kGames, record.kon);
        w.Integer(kRating, record.rating);
        return w.Single();
    }
    // "top10" or "place", the criterion letter, the game number.
    const auto byCriterion = [&](std::string_view word) {
        return first.starts_with(word) && first.size() > word.size() && first.substr(word.size() + 1) == gameDigits;
    };
    if (byCriterion(field::kTopTenWord)) {
        const auto criterion = CriterionOf(first[field::kTopTenWord.size()]);
        if (!criterion || !Request::Decode(*parsed, BodyForm::FormList)) return Failure();
        using namespace web::online_top_row;
        std::string reply;
        int n = 0;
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
        return reply.empty() ? EmptyOnlineTopTen() : reply;
    }
    if (byCriterion(field::kPlaceWord)) {
        const auto criterion = CriterionOf(first[field::kPlaceWord.size()]);
        const auto request = Request::Decode(*parsed, BodyForm::Text);
        if (!criterion || !request) return Failure();
        Fields f(*request);
        const std::int32_t value = f.Int(PlaceValue(*criterion), -kMaxCount, kMaxCount);
        if (!f.ok()) return Failure();
        return web::NumberReply(store_.TourPlace(*criterion, value));
    }
    return Failure();
}

std::string Services::Directory() const {
    std::string text;
    const auto entry = [&](std::string_view key, std::string_view path, std::uint16_t startKey = kPasswordKey,
                           const std::string& base = {}) {
        std::string url = base.empty() ? baseUrl_ : base;
        url.append(path);
        text.append(DirectoryLine(key, EncipherText(url, startKey)));
    };
    if (worldPaused_) text.append(DirectoryLine(kDirectoryWorldPaused));
    entry(kDirectoryWorldTopTen, kWorldPath);
    entry(kDirectoryStatistics, kStatisticsPath);
    entry(kDirectoryAccount, kAccountPath);
    // The game's own additions: the other services move with the directory too.
    entry(kDirectoryPictureStore, kPicturePrefix);
    entry(kDirectoryAddressEcho, kEchoPath);
    entry(kDirectoryTournament, kTournamentPath, kTournamentKey);
    entry(kDirectoryNews, kNewsPath);
    entry(kDirectoryPicturePost, kPictureUploadPath);
    // The picture upload lives on an FTP server of the operator's choice, user and password in the
    // address, enciphered like the rest.
    if (!ftpUrl_.empty()) entry(kDirectoryPictureUpload, "", kPasswordKey, ftpUrl_);
    if (const auto points = PointsPageAddress()) entry(kDirectoryPointsPage, "", kPasswordKey, *points);
    return text;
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
    const std::string marker = web::NewsMarker(latest);
    std::string page =
        "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title>Kavra news</title>\n"
        "<style>body{font-family:sans-serif;max-width:44em;margin:2em auto;padding:0 1em;background:#fdfaf3;"
        "color:#222}h1{color:#7a1010}article{border-top:1px solid #d8cfbf;padding:.6em 0}"
        ".when{color:#7a5a20;font-size:.9em}.marker{color:#bbb;font-size:.7em}</style>\n</head>\n<body>\n"
        "<h1>Kavra news</h1>\n";
    if (items.empty()) page += "<p>No news yet.</p>\n";
    for (const auto& item : items) {
        page += "<article id=\"n" + std::to_string(item.number) + "\"><div class=\"when\">No. " +
                std::to_string(item.number) + " &middot; " + web_front::Escape(item.date) + "</div>\n<p>";
        // Line breaks of the item stay line breaks on the page.
        for (const char c : web_front::Escape(item.text)) {
            if (c == '\n') page += "<br>\n";
            else page.push_back(c);
        }
        page += "</p></article>\n";
    }
    page += "<p class=\"marker\">" + marker + "</p>\n</body>\n</html>\n";
    return page;
}

}  // namespace kavra::server
