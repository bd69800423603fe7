#include "account_service.h"

#include "protocol/profile_links.h"
#include "protocol/web_numbers.h"
#include "protocol/web_replies.h"

namespace kavra::server {

namespace {

namespace web = protocol::web;
namespace field = protocol::web::field;
using web::BodyForm;
using web::RecordWriter;
using web::Request;

const std::string kDone(web::kDoneToken);
const std::string kTaken(web::kTakenToken);
const std::string kRefused(web::kRefusedToken);

// The game reads a read-account or read-profile reply that holds "no" anywhere as a refusal, so
// such texts are refused when stored rather than becoming unreadable later.
bool HoldsRefusal(std::string_view text) { return web::HasToken(text, web::kRefusedToken); }

std::string EmptyAccountTopTen() {
    using namespace web::account_top_row;
    RecordWriter w(kFields);
    w.Integer(kPlace, 0);
    for (const std::size_t text : {kNick, kCity, kCountry1, kCountry2, kSex}) w.Text(text, web::kEmptyText);
    w.Rating(kRating, 0);
    return w.ListRecord();
}

}  // namespace

std::string AccountService::Answer(std::string_view body, std::string_view address) {
    const auto parsed = web::ParseBody(body);
    if (!parsed) return Failure();
    const auto is = [&](std::string_view name) { return web::HasField(*parsed, name); };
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
    CheckedFields f(*request);

    switch (kind) {
        case Kind::Register:
            return Register(f, address);
        case Kind::Read:
            return ReadAccount(f, address);
        case Kind::TopTen:
            return TopTen();
        case Kind::Place: {
            const double rating = f.Decimal(field::kRating);
            if (!f.ok()) return Failure();
            return web::NumberReply(store_.AccountPlace(rating));
        }
        case Kind::Count:
            return web::NumberReply(store_.AccountCount());
        case Kind::ReadPoints:
            return ReadPoints(f, address);
        case Kind::AddPoints:
            return AddPoints(f, address);
        case Kind::ReadProfile:
            return ReadProfile(f);
        case Kind::SaveProfile:
            return SaveProfile(f, address);
        case Kind::ReadGame:
            return ReadGame(f, address);
        case Kind::SaveGame:
            return SaveGame(f, address);
        case Kind::Unknown:
            break;
    }
    return Failure();
}

std::string AccountService::Register(CheckedFields& f, std::string_view address) {
    Account a;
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
    for (const auto* t : {&a.city, &a.country1, &a.country2, &a.sex, &a.email, &a.dateR, &a.r01, &a.r02, &a.r03})
        if (HoldsRefusal(*t)) return Failure();
    // The table server's computer players hold their names as if taken.
    if (IsBotNick(a.nick) || store_.FindAccount(a.nick)) return kTaken;
    // A new account is a write like a world result, limited per address, where its hash is made.
    HashingTurn();
    if (auto refusal = OverWriteLimit(writes_, address)) return std::move(*refusal);
    a.passwordHash = HashPassword(password);
    if (a.passwordHash.empty()) return Failure();
    if (!store_.CreateAccount(a)) return kTaken;
    // A new player logs in next: the password was hashed just now, so that needs no second full
    // check (a crowd registering together would otherwise queue all of them again).
    owners_.RememberNew(a, password, address);
    return kDone;
}

std::string AccountService::ReadAccount(CheckedFields& f, std::string_view address) {
    const std::string nick = f.Nick();
    const std::string password = f.Password();
    if (!f.ok()) return kRefused;
    const auto owner = owners_.CheckOwner(nick, password, address);
    if (owner.result != Owners::Check::Right) return Refused(kRefused, owner);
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

std::string AccountService::TopTen() {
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

// A balance is read only by its owner.
std::string AccountService::ReadPoints(CheckedFields& f, std::string_view address) {
    const std::string nick = f.Nick();
    const std::string password = f.Password();
    if (!f.ok()) return kRefused;
    const auto owner = owners_.CheckOwner(nick, password, address);
    if (owner.result != Owners::Check::Right) return Refused(kRefused, owner);
    return web::PointsReply(owner.account->r04);
}

// Points are never added on the word of the request alone, since anyone could send it: only a
// transfer that names its payer with the payer's password moves points, from the payer's balance to
// the recipient's. Every refusal reads alike, so a reply does not tell a wrong password from an
// unknown nick.
std::string AccountService::AddPoints(CheckedFields& f, std::string_view address) {
    const std::string nick = f.Nick();
    const std::int32_t points = f.Int(field::kR04, 1, kMaxCount);
    const std::string payer = f.Nick(field::kPayer);
    const std::string password = f.Password(field::kPayerPassword);
    if (!f.ok() || payer == nick) return Failure();
    const auto owner = owners_.CheckOwner(payer, password, address);
    if (owner.result != Owners::Check::Right) return Refused(Failure(), owner);
    return store_.TransferPoints(payer, nick, points) == TransferResult::Done ? kDone : Failure();
}

std::string AccountService::ReadProfile(CheckedFields& f) {
    const std::string nick = f.Nick();
    if (!f.ok()) return kRefused;
    const auto p = store_.ReadProfile(nick);
    if (!p) return kRefused;
    // The profile is kept in the order of the reply.
    RecordWriter w(web::profile_record::kFields, web::kProfileSeparator);
    for (std::size_t i = 0; i < p->size(); ++i) w.Text(i + 1, (*p)[i]);
    return w.Single();
}

// Only the account's owner may change its profile.
std::string AccountService::SaveProfile(CheckedFields& f, std::string_view address) {
    const std::string nick = f.Nick();
    const std::string password = f.Password();
    if (!f.ok()) return Failure();
    const auto owner = owners_.CheckOwner(nick, password, address);
    if (owner.result != Owners::Check::Right) return Refused(Failure(), owner);
    Profile p;
    for (std::size_t i = 0; i < p.size(); ++i) {
        std::string_view name = field::kProfile[i];
        if (i == 0 && !f.request().has(name)) name = field::kProfileFirstNameAlias;
        p[i] = f.Text(name, i + 1 == web::profile_record::kAbout ? kLongText : kShortText * 2, false);
    }
    if (!f.ok()) return Failure();
    for (const auto& t : p)
        if (HoldsRefusal(t)) return Failure();
    // A link of another scheme than the web's (file:, smb:, ...) is dropped rather than refused, so a
    // game that sends one still saves the rest of the profile.
    for (std::size_t i = 0; i < p.size(); ++i)
        if (web::IsProfileLinkField(i) && !web::IsWebLink(p[i])) p[i].clear();
    return store_.SaveProfile(nick, p) ? kDone : Failure();
}

std::string AccountService::ReadGame(CheckedFields& f, std::string_view address) {
    const std::string nick = f.Nick();
    const std::string password = f.Password();
    if (!f.ok()) return kRefused;
    const auto owner = owners_.CheckOwner(nick, password, address);
    if (owner.result != Owners::Check::Right) return Refused(kRefused, owner);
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

std::string AccountService::SaveGame(CheckedFields& f, std::string_view address) {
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
    const auto owner = owners_.CheckOwner(nick, password, address);
    if (owner.result != Owners::Check::Right) return Refused(Failure(), owner);
    return store_.SaveGameRecord(nick, g) ? kDone : Failure();
}

}  // namespace kavra::server
