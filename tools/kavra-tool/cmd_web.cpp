// kavra-tool web [--url URL] REQUEST [FIELD=VALUE ...]: one request of the web services. Prints
// result=ok|taken|refused|failed, then one JSON object per record read.
#include <functional>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "command_registry.h"
#include "net/web/curl_transport.h"
#include "net/web/requests.h"
#include "protocol/web_fields.h"
#include "protocol/web_numbers.h"
#include "text_output.h"
#include "web_addresses.h"

namespace kavra::tool {
namespace {

using namespace kavra::web;
// The request fields and reply rules are the protocol's; the tool's FIELD=VALUE arguments are named
// after the fields.
using namespace kavra::protocol::web;

// Thrown while a command reads its FIELD=VALUE arguments. Each command below reads its fields
// before calling the service, so nothing is sent; RunWeb turns this into a usage error.
struct BadUsage : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The FIELD=VALUE arguments.
class FieldArgs {
public:
    // Keyed by field name. std::less<> lets find take a string_view without building a string. A
    // field given twice keeps its last value.
    std::map<std::string, std::string, std::less<>> values;
    // A missing field gives the fallback; a field given as "name=" gives an empty string.
    std::string Value(std::string_view name, const std::string& fallback = kEmptyText) const {
        auto it = values.find(name);
        return it == values.end() ? fallback : it->second;
    }
    // A missing field gives the fallback; a present value that does not parse as an integer throws
    // BadUsage.
    int Int(std::string_view name, int fallback = 0) const {
        auto it = values.find(name);
        if (it == values.end()) return fallback;
        auto value = ParseInteger(it->second);
        if (!value) throw BadUsage(std::string(name) + " must be an integer, got '" + Escaped(it->second) + "'");
        return *value;
    }
    // A missing field gives 0.0; a present value is parsed by ParseRating, and no BadUsage is
    // thrown here.
    double Decimal(std::string_view name) const {
        auto it = values.find(name);
        return it == values.end() ? 0.0 : ParseRating(it->second);
    }
    // The first character of the value; '#' when the field is missing or empty.
    char Letter(std::string_view name) const {
        std::string text = Value(name);
        return text.empty() ? '#' : text[0];
    }
};

// Keeps the last reply so a refusal ("no") can be told from other failures.
class RecordingTransport : public WebTransport {
public:
    // Each call is forwarded, and its reply (or nullopt) replaces `last`, so `last` always holds
    // the reply of the most recent call.
    explicit RecordingTransport(WebTransport& inner) : inner_(inner) {}
    std::optional<std::string> last;
    std::optional<std::string> PostText(const std::string& u, const std::string& b, ReadTimeout t) override {
        return last = inner_.PostText(u, b, t);
    }
    std::optional<std::string> PostForm(const std::string& u, const std::vector<FormEntry>& e, ReadTimeout t) override {
        return last = inner_.PostForm(u, e, t);
    }
    std::optional<std::string> GetBytes(const std::string& u, ReadTimeout t) override {
        return last = inner_.GetBytes(u, t);
    }

private:
    WebTransport& inner_;
};

// One JSON object on one line, fields in the order added.
class Json {
public:
    // The overload sets the JSON form: strings and chars are quoted through JsonString, ints are
    // plain digits, and doubles go through FormatDecimal.
    Json& Add(const char* name, const std::string& value) { return Raw(name, JsonString(value)); }
    Json& Add(const char* name, int value) { return Raw(name, std::to_string(value)); }
    Json& Add(const char* name, char value) { return Raw(name, JsonString(std::string(1, value))); }
    Json& Add(const char* name, double value) { return Raw(name, FormatDecimal(value)); }
    // With no fields added, this gives "{}".
    std::string Text() const { return "{" + body_ + "}"; }
    // `value` is already JSON (an array).
    Json& Raw(const char* name, const std::string& value) {
        // A comma goes only between fields, never before the first.
        if (!body_.empty()) body_ += ",";
        body_ += JsonString(name) + ":" + value;
        return *this;
    }

private:
    std::string body_;
};

// The order matters: RunWeb indexes its result names with this enum's value.
enum class Outcome { Ok, Taken, Refused, Failed };

// Shared by every command: net is what the service calls use, recorded reads back the last reply,
// and records collects the output lines in order.
struct Context {
    WebTransport& net;
    RecordingTransport& recorded;
    std::string url;
    const FieldArgs& args;
    std::vector<std::string> records;

    Outcome Check(bool ok, bool mayRefuse = false) const {
        if (ok) return Outcome::Ok;
        // A failure counts as refused only when the command allows it and the last reply exists
        // and IsRefusal accepts it; otherwise it is failed.
        if (mayRefuse && recorded.last && IsRefusal(*recorded.last)) return Outcome::Refused;
        return Outcome::Failed;
    }
    Outcome Tokens(TokenReply reply) const {
        // Done gives ok, Taken gives taken, and any other reply gives failed.
        return reply == TokenReply::Done ? Outcome::Ok : reply == TokenReply::Taken ? Outcome::Taken : Outcome::Failed;
    }
    // Runs one call that yields a single integer. On success it adds {"name":value}; on failure it
    // adds no record.
    Outcome Number(const char* name, const std::function<bool(int&)>& request) {
        int value = 0;
        if (!request(value)) return Outcome::Failed;
        records.push_back(Json().Add(name, value).Text());
        return Outcome::Ok;
    }
    template <typename Row, typename ToJson>
    void Rows(const web::Rows<Row>& rows, ToJson toJson) {
        for (const Row& row : rows)
            if (!IsEmptyRow(row)) records.push_back(toJson(row).Text());
    }
};

// The password field is not printed.
Json UserJson(const TZuZUser& u) {
    return Json()
        .Add("Nick", u.Nick)
        .Add("City", u.City)
        .Add("Country1", u.Country1)
        .Add("Country2", u.Country2)
        .Add("Sex", u.Sex)
        .Add("EMail", u.EMail)
        .Add("DateR", u.DateR)
        .Add("R01", u.R01)
        .Add("R02", u.R02)
        .Add("R03", u.R03)
        .Add("R04", u.R04)
        .Add("R05", u.R05)
        .Add("R06", u.R06);
}

Json InfoJson(const TInfo14& i) {
    return Json()
        .Add("Name1", i.Name1)
        .Add("Name2", i.Name2)
        .Add("About", i.About)
        .Add("Telephone", i.Telephone)
        .Add("EMailO", i.EMailO)
        .Add("Skype", i.Skype)
        .Add("WebSite", i.WebSite)
        .Add("OK", i.OK)
        .Add("VK", i.VK)
        .Add("Telegram", i.Telegram)
        .Add("FaceBook", i.FaceBook)
        .Add("Twitter", i.Twitter)
        .Add("Instagramm", i.Instagramm)
        .Add("YouTube", i.YouTube);
}

Json GameJson(const TZuZGame& g) {
    return Json()
        .Add("Kon", g.Kon)
        .Add("Score", g.Score)
        .Add("Sessions", g.Sessions)
        .Add("Rating", g.Rating)
        .Add("PlayNow", g.PlayNow)
        .Add("R1", g.R1)
        .Add("R2", g.R2)
        .Add("Best", g.Best)
        .Add("KonL", g.KonL);
}

Json WorldJson(const TZuZRecord& r) {
    return Json()
        .Add("Place", r.Place)
        .Add("Score", r.Score)
        .Add("Nick", r.Nick)
        .Add("Country", r.Country)
        .Add("City", r.City)
        .Add("R07", r.R07)
        .Add("R08", r.R08)
        .Add("R09", r.R09)
        .Add("R10", r.R10);
}

Json ClientJson(const TZuZClient& c) {
    return Json()
        .Add("Nick", c.Nick)
        .Add("Score", c.Score)
        .Add("Kon", c.Kon)
        .Add("Rating", c.Rating)
        .Add("Country", c.Country)
        .Add("City", c.City)
        .Add("Sex", c.Sex)
        .Add("IP", c.IP);
}

// The table's own fields come first, then four seats in order, each with its suffix 1 to 4.
Json TableJson(const TZuZTable_4& t) {
    Json json;
    json.Add("IP", t.IP).Add("Port", t.Port).Add("Free", t.Free).Add("R1", t.R1).Add("R2", t.R2);
    json.Add("Nick1", t.Nick1)
        .Add("Score1", t.Score1)
        .Add("Kon1", t.Kon1)
        .Add("Rating1", t.Rating1)
        .Add("Country1", t.Country1)
        .Add("City1", t.City1)
        .Add("Sex1", t.Sex1)
        .Add("IP1", t.IP1);
    json.Add("Nick2", t.Nick2)
        .Add("Score2", t.Score2)
        .Add("Kon2", t.Kon2)
        .Add("Rating2", t.Rating2)
        .Add("Country2", t.Country2)
        .Add("City2", t.City2)
        .Add("Sex2", t.Sex2)
        .Add("IP2", t.IP2);
    json.Add("Nick3", t.Nick3)
        .Add("Score3", t.Score3)
        .Add("Kon3", t.Kon3)
        .Add("Rating3", t.Rating3)
        .Add("Country3", t.Country3)
        .Add("City3", t.City3)
        .Add("Sex3", t.Sex3)
        .Add("IP3", t.IP3);
    json.Add("Nick4", t.Nick4)
        .Add("Score4", t.Score4)
        .Add("Kon4", t.Kon4)
        .Add("Rating4", t.Rating4)
        .Add("Country4", t.Country4)
        .Add("City4", t.City4)
        .Add("Sex4", t.Sex4)
        .Add("IP4", t.IP4);
    return json;
}

// A missing criterion means "s". For example, criterion=r gives Rating; any other letter throws
// BadUsage.
OnlineCriterion Criterion(const FieldArgs& a) {
    const std::string c = a.Value("criterion", "s");
    if (c == "s") return OnlineCriterion::Score;
    if (c == "r") return OnlineCriterion::Rating;
    if (c == "k") return OnlineCriterion::Games;
    throw BadUsage("criterion must be s, r or k");
}

using Service = WebService;

// The service picks the default URL when --url is not given.
struct WebCommand {
    Service service;
    std::function<Outcome(Context&)> run;
};

// The request name maps to its service and its handler. Each handler builds its request from the
// FIELD=VALUE arguments, makes the call, adds records, and returns the outcome. The map is built
// once, on the first call.
const std::map<std::string, WebCommand>& WebCommands() {
    using S = Service;
    static const std::map<std::string, WebCommand> commands{
        {"register-account",
         {S::Account,
          [](Context& c) {
              const FieldArgs& a = c.args;
              TZuZUser u;
              // The comma operator chains several assignments in one statement.
              u.Nick = a.Value(field::kNick), u.Pw = a.Value(field::kPassword), u.City = a.Value(field::kCity);
              u.Country1 = a.Value(field::kCountry1), u.Country2 = a.Value(field::kCountry2),
              u.Sex = a.Letter(field::kSex);
              // DateR falls back to the value TZuZUser already holds when the field is missing.
              u.EMail = a.Value(field::kEMail), u.DateR = a.Value(field::kDateR, u.DateR);
              u.R01 = a.Value(field::kR01), u.R02 = a.Value(field::kR02), u.R03 = a.Value(field::kR03);
              u.R04 = a.Int(field::kR04), u.R05 = a.Int(field::kR05), u.R06 = a.Int(field::kR06);
              return c.Tokens(RegisterAccount(c.net, c.url, u));
          }}},
        {"read-account",
         {S::Account,
          [](Context& c) {
              TZuZUser u;
              // The second argument, true, lets a refusal reply be reported as refused instead of
              // failed.
              Outcome o = c.Check(
                  ReadAccount(c.net, c.url, c.args.Value(field::kNick), c.args.Value(field::kPassword), u), true);
              if (o == Outcome::Ok) c.records.push_back(UserJson(u).Text());
              return o;
          }}},
        {"read-account-top-ten",
         {S::Account,
          [](Context& c) {
              web::Rows<TZuZTop10> rows;
              Outcome o = c.Check(ReadAccountTopTen(c.net, c.url, rows));
              // Rows runs whatever Check returned, so any rows left in `rows` are printed even
              // after result=failed.
              c.Rows(rows, [](const TZuZTop10& r) {
                  return Json()
                      .Add("Nick", r.Nick)
                      .Add("City", r.City)
                      .Add("Country", r.Country)
                      .Add("Sex", r.Sex)
                      .Add("Rating", r.Rating);
              });
              return o;
          }}},
        {"account-place-for-a-rating",
         {S::Account,
          [](Context& c) {
              double rating = c.args.Decimal(field::kRating);
              return c.Number("place", [&](int& v) { return AccountPlace(c.net, c.url, rating, v); });
          }}},
        {"read-account-count",
         {S::Account,
          [](Context& c) { return c.Number("count", [&](int& v) { return ReadAccountCount(c.net, c.url, v); }); }}},
        {"read-points",
         {S::Account,
          [](Context& c) {
              int points = 0;
              Outcome o = c.Check(
                  ReadPoints(c.net, c.url, c.args.Value(field::kNick), c.args.Value(field::kPassword), points), true);
              if (o == Outcome::Ok) c.records.push_back(Json().Add("R04", points).Text());
              return o;
          }}},
        {"add-points",
         {S::Account,
          [](Context& c) {
              // The points are read before the branch, so a bad R04 is a usage error in both
              // forms.
              int points = c.args.Int(field::kR04);
              // With the payer's nick and password the add is a transfer from the payer.
              if (c.args.values.count(field::kPayer)) {
                  const Payer payer{c.args.Value(field::kPayer), c.args.Value(field::kPayerPassword)};
                  return c.Check(TransferPoints(c.net, c.url, c.args.Value(field::kNick), points, payer));
              }
              return c.Check(AddPoints(c.net, c.url, c.args.Value(field::kNick), points));
          }}},
        {"read-profile",
         {S::Account,
          [](Context& c) {
              TInfo14 info;
              Outcome o = c.Check(ReadProfile(c.net, c.url, c.args.Value(field::kNick), info), true);
              if (o == Outcome::Ok) c.records.push_back(InfoJson(info).Text());
              return o;
          }}},
        {"save-profile",
         {S::Account,
          [](Context& c) {
              const FieldArgs& a = c.args;
              TInfo14 i;
              i.Name1 = a.Value(field::kProfile[0]), i.Name2 = a.Value(field::kProfile[1]),
              i.About = a.Value(field::kProfile[2]);
              i.Telephone = a.Value(field::kProfile[3]), i.EMailO = a.Value(field::kProfile[4]),
              i.WebSite = a.Value(field::kProfile[5]);
              i.Skype = a.Value(field::kProfile[6]), i.OK = a.Value(field::kProfile[7]),
              i.VK = a.Value(field::kProfile[8]), i.Telegram = a.Value(field::kProfile[9]);
              i.FaceBook = a.Value(field::kProfile[10]), i.Twitter = a.Value(field::kProfile[11]),
              i.Instagramm = a.Value(field::kProfile[12]);
              i.YouTube = a.Value(field::kProfile[13]);
              return c.Check(SaveProfile(c.net, c.url, a.Value(field::kNick), a.Value(field::kPassword), i));
          }}},
        {"read-game-record",
         {S::Account,
          [](Context& c) {
              TZuZGame g;
              Outcome o =
                  c.Check(ReadGameRecord(c.net, c.url, c.args.Value(field::kNick), c.args.Value(field::kPassword), g));
              if (o == Outcome::Ok) c.records.push_back(GameJson(g).Text());
              return o;
          }}},
        {"save-game-record",
         {S::Account,
          [](Context& c) {
              const FieldArgs& a = c.args;
              TZuZGame g;
              g.Kon = a.Int(field::kGames), g.Best = a.Int(field::kBest), g.Rating = a.Decimal(field::kRating);
              g.Sessions = a.Int(field::kSessions), g.KonL = a.Int(field::kCycleGames), g.Score = a.Int(field::kScore);
              g.R1 = a.Int(field::kR1), g.R2 = a.Value(field::kR2);
              return c.Check(SaveGameRecord(c.net, c.url, a.Value(field::kNick), a.Value(field::kPassword), g));
          }}},
        {"read-account-picture",
         {S::Pictures,
          [](Context& c) {
              std::string jpeg;
              Outcome o = c.Check(ReadAccountPicture(c.net, c.url, c.args.Value(field::kNick), jpeg));
              // Only the picture's size in bytes is printed, not its content.
              if (o == Outcome::Ok) c.records.push_back(Json().Add("bytes", static_cast<int>(jpeg.size())).Text());
              return o;
          }}},
        {"world-table-size",
         {S::World,
          [](Context& c) {
              int category = c.args.Int(field::kTableSize, kWorldCategory);
              return c.Number("count", [&](int& v) { return WorldTableSize(c.net, c.url, category, v); });
          }}},
        {"world-top-ten",
         {S::World,
          [](Context& c) {
              web::Rows<TZuZRecord> rows;
              Outcome o = c.Check(WorldTopTen(c.net, c.url, c.args.Int(field::kCategory, kWorldCategory), rows));
              // Unlike the single-record commands, rows are added whatever the outcome.
              c.Rows(rows, WorldJson);
              return o;
          }}},
        {"world-own-place",
         {S::World,
          [](Context& c) {
              web::Rows<TZuZRecord> rows;
              const FieldArgs& a = c.args;
              Outcome o = c.Check(WorldOwnPlace(c.net, c.url, a.Int(field::kCategory, kWorldCategory),
                                                a.Value(field::kNick), a.Value(field::kCity), rows));
              c.Rows(rows, WorldJson);
              return o;
          }}},
        {"world-result",
         {S::World,
          [](Context& c) {
              const FieldArgs& a = c.args;
              TZuZRecord r;
              r.GID = a.Int(field::kCategory, kWorldCategory), r.Nick = a.Value(field::kNick),
              r.City = a.Value(field::kCity);
              r.Country = a.Value(field::kCountry), r.Score = a.Int(field::kScore), r.R07 = a.Value(field::kR7);
              r.R09 = a.Value(field::kR9), r.R10 = a.Value(field::kR10);
              return c.Number("place", [&](int& v) { return WorldResult(c.net, c.url, r, v); });
          }}},
        {"online-tables",
         {S::Tournament,
          [](Context& c) {
              web::Rows<TZuZTable_4> rows;
              Outcome o = c.Check(OnlineTables(c.net, c.url, c.args.Int(field::kCategory, kGameNumber), rows));
              // Table rows are kept by a non-empty IP here, not by IsEmptyRow.
              for (const auto& row : rows)
                  if (row.IP != kEmptyText) c.records.push_back(TableJson(row).Text());
              return o;
          }}},
        {"take-or-leave-seat",
         {S::Tournament,
          [](Context& c) {
              const FieldArgs& a = c.args;
              SeatRequest q;
              // The defaults are 4 seats, seat 1 and table 1. take=0 leaves the seat; any other
              // integer takes it.
              q.game = a.Int(field::kCategory, kGameNumber), q.seats = a.Int("seats", 4), q.seat = a.Int("seat", 1);
              q.table = a.Int(field::kTable, 1), q.take = a.Int(field::kTake, 1) != 0;
              TZuZClient cl;
              cl.Nick = a.Value(field::kNick), cl.Score = a.Int(field::kScore), cl.Kon = a.Int(field::kGames),
              cl.Rating = a.Int(field::kRating);
              cl.Country = a.Value(field::kCountry), cl.City = a.Value(field::kCity), cl.Sex = a.Letter(field::kSex),
              cl.IP = a.Value(field::kSeatAddress);
              q.password = a.Value(field::kPassword, "");
              std::string secret;
              const Outcome o = c.Tokens(TakeOrLeaveSeat(c.net, c.url, q, cl, &secret));
              // A secret returned by the call is printed whenever it is non-empty, even when the
              // outcome is not ok.
              if (!secret.empty()) c.records.push_back(Json().Add("secret", secret).Text());
              return o;
          }}},
        {"read-seat",
         {S::Tournament,
          [](Context& c) {
              const FieldArgs& a = c.args;
              TZuZClient cl;
              Outcome o = c.Check(ReadSeat(c.net, c.url, a.Int(field::kCategory, kGameNumber), a.Int("seat", 1),
                                           a.Int(field::kTable, 1), cl));
              if (o == Outcome::Ok) c.records.push_back(ClientJson(cl).Text());
              return o;
          }}},
        {"server-state",
         {S::Tournament,
          [](Context& c) {
              ServerState s;
              Outcome o = c.Check(ReadServerState(c.net, c.url, c.args.Int(field::kCategory, kGameNumber), s));
              if (o == Outcome::Ok) c.records.push_back(Json().Add("State", s.State).Add("Text", s.Text).Text());
              return o;
          }}},
        {"online-rating",
         {S::Tournament,
          [](Context& c) {
              OnlineRating r;
              Outcome o = c.Check(ReadOnlineRating(c.net, c.url, c.args.Int(field::kCategory, kGameNumber),
                                                   c.args.Value(field::kNick), r));
              if (o == Outcome::Ok)
                  c.records.push_back(Json().Add("Score", r.Score).Add("Kon", r.Kon).Add("Rating", r.Rating).Text());
              return o;
          }}},
        {"online-top-ten",
         {S::Tournament,
          [](Context& c) {
              web::Rows<OnlineTopRow> rows;
              Outcome o = c.Check(
                  OnlineTopTen(c.net, c.url, c.args.Int(field::kCategory, kGameNumber), Criterion(c.args), rows));
              c.Rows(rows, [](const OnlineTopRow& r) {
                  return Json()
                      .Add("Place", r.Place)
                      .Add("Nick", r.Nick)
                      .Add("City", r.City)
                      .Add("Country", r.Country)
                      .Add("Sex", r.Sex)
                      .Add("Value", r.Value);
              });
              return o;
          }}},
        {"online-place",
         {S::Tournament,
          [](Context& c) {
              const FieldArgs& a = c.args;
              OnlineCriterion criterion = Criterion(a);
              // The field that holds the value depends on the criterion, through PlaceValue.
              int game = a.Int(field::kCategory, kGameNumber), value = a.Int(field::PlaceValue(criterion));
              return c.Number("place", [&](int& v) { return OnlinePlace(c.net, c.url, game, criterion, value, v); });
          }}},
        {"read-statistics",
         {S::Statistics,
          [](Context& c) {
              TZuZStat s;
              Outcome o = c.Check(ReadStatistics(c.net, c.url, s));
              if (o == Outcome::Ok) {
                  Json json;
                  json.Add("GID", s.GID)
                      .Add("Stat1", s.Stat1)
                      .Add("Stat2", s.Stat2)
                      .Add("Stat3", s.Stat3)
                      .Add("Stat4", s.Stat4);
                  std::string statX;
                  // StatX is printed as a JSON array of integers. For example, 1, 2, 3 gives
                  // [1,2,3], and an empty list gives [].
                  for (int x : s.StatX) {
                      if (!statX.empty()) statX += ',';
                      statX += std::to_string(x);
                  }
                  json.Raw("StatX", "[" + statX + "]").Add("StatY", s.StatY).Add("StatZ", s.StatZ);
                  c.records.push_back(json.Text());
              }
              return o;
          }}},
        {"start-report",
         {S::Statistics,
          [](Context& c) {
              const FieldArgs& a = c.args;
              int gid = a.Int(field::kCategory, kWorldCategory), s1 = a.Int(field::kStat1), s2 = a.Int(field::kStat2);
              return c.Number("number", [&](int& v) { return StartReport(c.net, c.url, gid, s1, s2, v); });
          }}},
        {"like",
         {S::Statistics,
          [](Context& c) {
              const FieldArgs& a = c.args;
              int gid = a.Int(field::kCategory, kWorldCategory), s3 = a.Int(field::kStat3, 1);
              std::string nick = a.Value(field::kStat4);
              return c.Number("number", [&](int& v) { return Like(c.net, c.url, gid, s3, nick, v); });
          }}},
        {"game-report",
         {S::Statistics,
          [](Context& c) {
              const FieldArgs& a = c.args;
              std::array<int, field::kReportCounters> values{};
              // There is one field per report counter, and each missing one counts as 0.
              for (std::size_t i = 0; i < values.size(); ++i) values[i] = a.Int(field::ReportCounter(i));
              int gid = a.Int(field::kCategory, kWorldCategory);
              return c.Number("number", [&](int& v) { return GameReport(c.net, c.url, gid, values, v); });
          }}},
        {"own-public-address",
         {S::Echo,
          [](Context& c) {
              // The call's result alone does not show success, so a reply recorded by the wrapper
              // is what counts. With no reply the outcome is failed.
              std::string address = OwnPublicAddress(c.net, c.url);
              if (!c.recorded.last) return Outcome::Failed;
              c.records.push_back(Json().Add("address", address).Text());
              return Outcome::Ok;
          }}},
    };
    return commands;
}

// "--url URL" may appear anywhere. The first other argument names the request, and every later one
// must be FIELD=VALUE.
int RunWeb(const std::vector<std::string>& args) {
    std::string url, request;
    FieldArgs fields;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--url") {
            if (++i == args.size()) return UsageError("web: --url needs a value");
            url = args[i];
        } else if (request.empty()) {
            request = args[i];
        } else {
            auto eq = args[i].find('=');
            // The split is at the first '=', so "nick=a=b" gives nick = "a=b". A leading '=' means
            // an empty field name and is rejected.
            if (eq == std::string::npos || eq == 0)
                return UsageError("web: expected FIELD=VALUE, got '" + Escaped(args[i]) + "'");
            fields.values[args[i].substr(0, eq)] = args[i].substr(eq + 1);
        }
    }
    if (request.empty()) return UsageError("web: which request?");
    auto it = WebCommands().find(request);
    if (it == WebCommands().end()) return UsageError("web: unknown request '" + Escaped(request) + "'");
    CurlTransport curl;
    // The service's default address is used when --url is missing; if that is empty too, --url is
    // required.
    if (url.empty()) url = DefaultServiceUrl(it->second.service, curl);
    if (url.empty()) return UsageError("web: " + request + " needs --url");

    RecordingTransport recorded(curl);
    // The wrapper serves as both the transport and the recorder, so every call the command makes
    // is recorded.
    Context context{recorded, recorded, url, fields, {}};
    Outcome outcome;
    try {
        // Only BadUsage is caught, and it returns before any result line is printed.
        outcome = it->second.run(context);
    } catch (const BadUsage& e) {
        return UsageError(std::string("web: ") + e.what());
    }
    static const char* const kNames[] = {"ok", "taken", "refused", "failed"};
    std::cout << "result=" << kNames[static_cast<int>(outcome)] << '\n';
    for (const auto& record : context.records) std::cout << record << '\n';
    // Only Ok exits with success; taken, refused and failed all exit with a fault after printing.
    return outcome == Outcome::Ok ? kExitOk : kExitFault;
}

const CommandRegistration registration{
    "web", "web [--url URL] REQUEST [FIELD=VALUE ...]   one request of the web services (e.g. world-top-ten gid=815)",
    RunWeb};

}  // namespace
}  // namespace kavra::tool
