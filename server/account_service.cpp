#include "account_service.h"

#include "protocol/profile_links.h"
#include "protocol/web_numbers.h"
#include "protocol/web_replies.h"

namespace kavra::server {

namespace {

namespace web = protocol::web;
namespace request = protocol::web::request;
using web::RecordWriter;

const std::string kDone(web::kDoneToken);
const std::string kTaken(web::kTakenToken);
const std::string kRefused(web::kRefusedToken);

std::string EmptyAccountTopTen() {
    using namespace web::account_top_row;
    RecordWriter w(kFields);
    w.Integer(kPlace, 0);
    for (const std::size_t text : {kNick, kCity, kCountry1, kCountry2, kSex}) w.Text(text, web::kEmptyText);
    w.Rating(kRating, 0);
    return w.ListRecord();
}

// What the game shows for a one-letter field the account left empty.
std::string Shown(const std::string& text) { return text.empty() ? std::string("-") : text; }

}  // namespace

std::string AccountService::Answer(std::string_view body, std::string_view address) {
    using S = AccountService;
    static constexpr Route<S> kRoutes[] = {
        RouteTo<S, request::RegisterAccount, &S::Register>(),  RouteTo<S, request::ReadAccount, &S::ReadAccount>(),
        RouteTo<S, request::AccountTopTen, &S::TopTen>(),      RouteTo<S, request::AccountPlace, &S::Place>(),
        RouteTo<S, request::AccountCount, &S::Count>(),        RouteTo<S, request::ReadPoints, &S::ReadPoints>(),
        RouteTo<S, request::AddPoints, &S::AddPoints>(),       RouteTo<S, request::ReadProfile, &S::ReadProfile>(),
        RouteTo<S, request::SaveProfile, &S::SaveProfile>(),   RouteTo<S, request::ReadGameRecord, &S::ReadGame>(),
        RouteTo<S, request::SaveGameRecord, &S::SaveGame>(),
    };
    return Dispatch(*this, kRoutes, body, address);
}

// Any text a player may type is taken as it is (within its bound): a city "Brno" or an e-mail
// "nora@example.org" holds the letters of a refusal, which the game reads only outside a record.
std::string AccountService::Register(const request::RegisterAccount& r, Address address) {
    const web::TZuZUser& u = r.user;
    Account a;
    a.nick = u.Nick, a.city = u.City, a.country1 = u.Country1, a.country2 = u.Country2, a.sex = LetterText(u.Sex);
    a.email = u.EMail, a.dateR = u.DateR, a.r01 = u.R01, a.r02 = u.R02, a.r03 = u.R03, a.r05 = u.R05, a.r06 = u.R06;
    ValueCheck check;
    check.Nick(a.nick).Password(u.Pw).Text(a.email, 64).Text(a.dateR, 10).Text(a.sex, 1);
    for (const std::string* text : {&a.city, &a.country1, &a.country2, &a.r01, &a.r02, &a.r03})
        check.Text(*text, kShortText);
    // The balance starts at zero whatever the request says: registering must not mint points.
    for (const int number : {u.R04, u.R05, u.R06}) check.Within(number, -kMaxCount, kMaxCount);
    if (!check.ok()) return Failure();
    // The table server's computer players hold their names as if taken.
    if (IsBotNick(a.nick) || store_.FindAccount(a.nick)) return kTaken;
    // A new account is a write like a world result, limited per address, where its hash is made.
    HashingTurn();
    if (auto refusal = OverWriteLimit(writes_, address)) return std::move(*refusal);
    a.passwordHash = HashPassword(u.Pw);
    if (a.passwordHash.empty()) return Failure();
    if (!store_.CreateAccount(a)) return kTaken;
    // A new player logs in next: the password was hashed just now, so that needs no second full
    // check (a crowd registering together would otherwise queue all of them again).
    owners_.RememberNew(a, u.Pw, address);
    return kDone;
}

std::string AccountService::ReadAccount(const request::ReadAccount& r, Address address) {
    if (!ValueCheck().Nick(r.nick).Password(r.password).ok()) return kRefused;
    const auto owner = owners_.CheckOwner(r.nick, r.password, address);
    if (owner.result != Owners::Check::Right) return Refused(kRefused, owner);
    const Account& a = *owner.account;
    using namespace web::account_record;
    RecordWriter w(kFields);
    w.Text(kCity, a.city), w.Text(kCountry1, a.country1), w.Text(kCountry2, a.country2), w.Text(kSex, Shown(a.sex));
    w.Text(kEMail, a.email), w.Text(kDateR, a.dateR), w.Text(kR01, a.r01), w.Text(kR02, a.r02);
    w.Text(kR03, a.r03), w.Integer(kR04, a.r04), w.Integer(kR05, a.r05), w.Integer(kR06, a.r06);
    return w.Single();
}

std::string AccountService::TopTen(const request::AccountTopTen&, Address) {
    using namespace web::account_top_row;
    std::string reply;
    int n = 0;
    for (const auto& row : store_.AccountTopTen()) {
        RecordWriter w(kFields);
        w.Integer(kPlace, ++n), w.Text(kNick, row.nick), w.Text(kCity, row.city);
        w.Text(kCountry1, row.country1), w.Text(kCountry2, row.country2), w.Text(kSex, Shown(row.sex));
        w.Rating(kRating, row.rating);
        reply += w.ListRecord();
    }
    return reply.empty() ? EmptyAccountTopTen() : reply;
}

std::string AccountService::Place(const request::AccountPlace& r, Address) {
    if (!ValueCheck().Decimal(r.rating).ok()) return Failure();
    return web::NumberReply(store_.AccountPlace(r.rating));
}

std::string AccountService::Count(const request::AccountCount&, Address) {
    return web::NumberReply(store_.AccountCount());
}

// A balance is read only by its owner.
std::string AccountService::ReadPoints(const request::ReadPoints& r, Address address) {
    if (!ValueCheck().Nick(r.nick).Password(r.password).ok()) return kRefused;
    const auto owner = owners_.CheckOwner(r.nick, r.password, address);
    if (owner.result != Owners::Check::Right) return Refused(kRefused, owner);
    return web::PointsReply(owner.account->r04);
}

// Points are never added on the word of the request alone, since anyone could send it: only a
// transfer that names its payer with the payer's password moves points, from the payer's balance to
// the recipient's. Every refusal reads alike, so a reply does not tell a wrong password from an
// unknown nick.
std::string AccountService::AddPoints(const request::AddPoints& r, Address address) {
    ValueCheck check;
    check.Nick(r.nick).Within(r.points, 1, kMaxCount).Nick(r.payer).Password(r.payerPassword);
    if (!check.ok() || r.payer == r.nick) return Failure();
    const auto owner = owners_.CheckOwner(r.payer, r.payerPassword, address);
    if (owner.result != Owners::Check::Right) return Refused(Failure(), owner);
    return store_.TransferPoints(r.payer, r.nick, r.points) == TransferResult::Done ? kDone : Failure();
}

std::string AccountService::ReadProfile(const request::ReadProfile& r, Address) {
    if (!ValueCheck().Nick(r.nick).ok()) return kRefused;
    const auto p = store_.ReadProfile(r.nick);
    if (!p) return kRefused;
    // The profile is kept in the order of the reply.
    RecordWriter w(web::profile_record::kFields, web::kProfileSeparator);
    for (std::size_t i = 0; i < p->size(); ++i) w.Text(i + 1, (*p)[i]);
    return w.Single();
}

// Only the account's owner may change its profile.
std::string AccountService::SaveProfile(const request::SaveProfile& r, Address address) {
    if (!ValueCheck().Nick(r.nick).Password(r.password).ok()) return Failure();
    const auto owner = owners_.CheckOwner(r.nick, r.password, address);
    if (owner.result != Owners::Check::Right) return Refused(Failure(), owner);
    const web::TInfo14& i = r.info;
    Profile p{i.Name1, i.Name2, i.About,    i.Telephone, i.EMailO,  i.WebSite,    i.Skype,
                    i.OK,    i.VK,    i.Telegram, i.FaceBook,  i.Twitter, i.Instagramm, i.YouTube};
    ValueCheck check;
    for (std::size_t n = 0; n < p.size(); ++n)
        check.Text(p[n], n + 1 == web::profile_record::kAbout ? kLongText : kShortText * 2);
    if (!check.ok()) return Failure();
    // A link of another scheme than the web's (file:, smb:, ...) is dropped rather than refused, so a
    // game that sends one still saves the rest of the profile.
    for (std::size_t n = 0; n < p.size(); ++n)
        if (web::IsProfileLinkField(n) && !web::IsWebLink(p[n])) p[n].clear();
    return store_.SaveProfile(r.nick, p) ? kDone : Failure();
}

std::string AccountService::ReadGame(const request::ReadGameRecord& r, Address address) {
    if (!ValueCheck().Nick(r.nick).Password(r.password).ok()) return kRefused;
    const auto owner = owners_.CheckOwner(r.nick, r.password, address);
    if (owner.result != Owners::Check::Right) return Refused(kRefused, owner);
    const auto g = store_.ReadGameRecord(r.nick);
    if (!g) return kRefused;
    using namespace web::game_record;
    RecordWriter w(kFields);
    w.Integer(kGames, g->kon), w.Integer(kBest, g->best), w.Rating(kRating, g->rating);
    w.Integer(kSessions, g->sessions), w.Integer(kCycleGames, g->konL), w.Integer(kScore, g->score);
    w.Integer(kR1, g->r1), w.Text(kR2, Shown(g->r2));
    return w.Single();
}

std::string AccountService::SaveGame(const request::SaveGameRecord& r, Address address) {
    const web::TZuZGame& game = r.game;
    ValueCheck check;
    check.Nick(r.nick).Password(r.password).Within(game.Kon, 0, kMaxCount).Within(game.Best, -kMaxCount, kMaxCount);
    check.Decimal(game.Rating).Within(game.Sessions, 0, kMaxCount).Within(game.KonL, 0, kMaxCount);
    check.Within(game.Score, -kMaxCount, kMaxCount).Within(game.R1, -kMaxCount, kMaxCount).Text(game.R2, kShortText);
    if (!check.ok()) return Failure();
    const auto owner = owners_.CheckOwner(r.nick, r.password, address);
    if (owner.result != Owners::Check::Right) return Refused(Failure(), owner);
    GameRecord g;
    g.kon = game.Kon, g.best = game.Best, g.rating = game.Rating, g.sessions = game.Sessions, g.konL = game.KonL;
    g.score = game.Score, g.r1 = game.R1, g.r2 = game.R2;
    return store_.SaveGameRecord(r.nick, g) ? kDone : Failure();
}

}  // namespace kavra::server
