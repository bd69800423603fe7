#include "net/web/requests.h"

#include <charconv>

#include "records/codec1251.h"

namespace kavra::web {

namespace {

std::string Num(int value) { return std::to_string(value); }
std::string Letter(char c) { return std::string(1, c); }

std::optional<std::string> PostText(WebTransport& net, const std::string& url, const Fields& fields,
                                    ReadTimeout timeout = ReadTimeout::Default) {
    return net.PostText(url, TextBody(fields), timeout);
}

bool ReadNumber(const std::optional<std::string>& reply, int& out) {
    if (!reply) return false;
    auto number = ReplyNumber(*reply);
    if (!number) return false;
    out = *number;
    return true;
}

TokenReply ReadTokens(const std::optional<std::string>& reply) {
    if (!reply) return TokenReply::Failed;
    switch (CheckTokens(*reply, "ok", "is")) {
        case TokenOutcome::First:
            return TokenReply::Done;
        case TokenOutcome::Second:
            return TokenReply::Taken;
        case TokenOutcome::Neither:
            break;
    }
    return TokenReply::Failed;
}

bool ReadOk(const std::optional<std::string>& reply) { return reply && HasToken(*reply, "ok"); }

// Fills one record of `Record` from the single-record reply; on failure the record is empty.
template <typename Record, typename Fill>
bool ReadSingle(std::string_view reply, char separator, Record& record, Fill fill) {
    record = Record{};
    auto fields = SingleRecord(reply, separator);
    if (!fields) return false;
    FieldReader reader(*fields);
    fill(reader, record);
    if (!reader.Ok()) record = Record{};
    return reader.Ok();
}

// Fills up to ten rows; a row with a bad field ends the reading, and the rows before it stay.
template <typename Row, typename Fill>
bool ReadList(std::string_view reply, Rows<Row>& rows, Fill fill) {
    rows.fill(Row{});
    if (!SingleRecord(reply)) return false;  // no "$" before the last character: no records
    auto records = ListRecords(reply);
    for (std::size_t i = 0; i < records.size(); ++i) {
        FieldReader reader(records[i]);
        fill(reader, rows[i]);
        if (!reader.Ok()) {
            rows[i] = Row{};
            return false;
        }
    }
    return true;
}

void FillWorldRow(FieldReader& r, TZuZRecord& row) {
    r.Integer(1, row.Place);
    r.Integer(3, row.Score);
    r.Text(4, row.Nick);
    r.Text(5, row.Country);
    r.Text(6, row.City);
    r.Text(7, row.R07);
    r.Text(8, row.R08);
    r.Text(9, row.R09);
    r.Text(10, row.R10);
}

}  // namespace

std::string TextBody(const Fields& fields) {
    std::string body;
    for (const auto& [name, value] : fields) {
        if (!body.empty()) body += '&';
        body += name;
        body += '=';
        body += value;
    }
    return Utf8To1251(body);
}

// --- Account service ---------------------------------------------------------------------------

Fields RegisterAccountFields(const TZuZUser& u) {
    return {{"nick", u.Nick},         {"pw", u.Pw},           {"city", u.City},   {"country1", u.Country1},
            {"country2", u.Country2}, {"sex", Letter(u.Sex)}, {"email", u.EMail}, {"dater", u.DateR},
            {"R01", u.R01},           {"R02", u.R02},         {"R03", u.R03},     {"R04", Num(u.R04)},
            {"R05", Num(u.R05)},      {"R06", Num(u.R06)}};
}

TokenReply RegisterAccount(WebTransport& net, const std::string& url, const TZuZUser& user) {
    return ReadTokens(PostText(net, url, RegisterAccountFields(user)));
}

Fields ReadAccountFields(const std::string& nick, const std::string& password) {
    return {{"nick", nick}, {"pw", password}, {"label0", "0"}};
}

bool ReadAccountReply(std::string_view reply, TZuZUser& user) {
    if (HasToken(reply, "no")) {
        user = TZuZUser{};
        return false;
    }
    return ReadSingle(reply, ' ', user, [](FieldReader& r, TZuZUser& u) {
        r.Text(1, u.City);
        r.Text(2, u.Country1);
        r.Text(3, u.Country2);
        r.Letter(4, u.Sex);
        r.Text(5, u.EMail);
        r.Text(6, u.DateR);
        r.Text(7, u.R01);
        r.Text(8, u.R02);
        r.Text(9, u.R03);
        r.Integer(10, u.R04);
        r.Integer(11, u.R05);
        r.Integer(12, u.R06);
    });
}

bool ReadAccount(WebTransport& net, const std::string& url, const std::string& nick, const std::string& password,
                 TZuZUser& user) {
    user = TZuZUser{};
    auto reply = net.PostForm(url, ReadAccountFields(nick, password), ReadTimeout::Default);
    if (!reply || !ReadAccountReply(*reply, user)) return false;
    user.Nick = nick;
    user.Pw = password;
    return true;
}

bool AccountTopTenReply(std::string_view reply, Rows<TZuZTop10>& rows) {
    return ReadList(reply, rows, [](FieldReader& r, TZuZTop10& row) {
        r.Text(2, row.Nick);
        r.Text(3, row.City);
        r.Text(4, row.Country);
        r.Text(5, row.Country);  // sent twice; the later value stays
        r.Letter(6, row.Sex);
        r.Rating(7, row.Rating);
    });
}

bool ReadAccountTopTen(WebTransport& net, const std::string& url, Rows<TZuZTop10>& rows) {
    rows.fill(TZuZTop10{});
    auto reply = net.PostForm(url, {{std::string(kGameKey) + "kon", "0"}}, ReadTimeout::Default);
    return reply && AccountTopTenReply(*reply, rows);
}

Fields AccountPlaceFields(double rating) { return {{std::string(kGameKey) + "rating", FormatDecimal(rating)}}; }

bool AccountPlace(WebTransport& net, const std::string& url, double rating, int& place) {
    return ReadNumber(PostText(net, url, AccountPlaceFields(rating)), place);
}

bool ReadAccountCount(WebTransport& net, const std::string& url, int& count) {
    return ReadNumber(PostText(net, url, {{"label1", "0"}}), count);
}

bool ReadPointsReply(std::string_view reply, int& points) {
    if (HasToken(reply, "no")) return false;
    auto value = ReplyPoints(reply);
    if (!value) return false;
    points = *value;
    return true;
}

bool ReadPoints(WebTransport& net, const std::string& url, const std::string& nick, int& points) {
    auto reply = net.PostForm(url, {{"nick", nick}, {"labelzuzread", "0"}}, ReadTimeout::Default);
    return reply && ReadPointsReply(*reply, points);
}

Fields AddPointsFields(const std::string& nick, int points, const Payer* payer) {
    Fields fields{{"nick", nick}, {"labelzuzsave", "0"}, {"R04", Num(points)}};
    if (payer) {
        fields.push_back({kPayerField, payer->nick});
        fields.push_back({kPayerPasswordField, payer->password});
    }
    return fields;
}

bool AddPoints(WebTransport& net, const std::string& url, const std::string& nick, int points) {
    return ReadOk(PostText(net, url, AddPointsFields(nick, points)));
}

bool TransferPoints(WebTransport& net, const std::string& url, const std::string& nick, int points,
                    const Payer& payer) {
    return ReadOk(PostText(net, url, AddPointsFields(nick, points, &payer)));
}

bool ReadProfileReply(std::string_view reply, TInfo14& info) {
    if (HasToken(reply, "no")) {
        info = TInfo14{};
        return false;
    }
    return ReadSingle(reply, '~', info, [](FieldReader& r, TInfo14& i) {
        r.Text(1, i.Name1);
        r.Text(2, i.Name2);
        r.Text(3, i.About);
        r.Text(4, i.Telephone);
        r.Text(5, i.EMailO);
        r.Text(6, i.WebSite);
        r.Text(7, i.Skype);
        r.Text(8, i.OK);
        r.Text(9, i.VK);
        r.Text(10, i.Telegram);
        r.Text(11, i.FaceBook);
        r.Text(12, i.Twitter);
        r.Text(13, i.Instagramm);
        r.Text(14, i.YouTube);
    });
}

bool ReadProfile(WebTransport& net, const std::string& url, const std::string& nick, TInfo14& info) {
    info = TInfo14{};
    auto reply = net.PostForm(url, {{"nick", nick}, {"labelinforead", "0"}}, ReadTimeout::Default);
    return reply && ReadProfileReply(*reply, info);
}

Fields SaveProfileFields(const std::string& nick, const TInfo14& i) {
    // "namei" is the service's own name for the first name field.
    return {{"nick", nick},
            {"labelinfosave", "0"},
            {"namei", i.Name1},
            {"name2", i.Name2},
            {"about", i.About},
            {"telephone", i.Telephone},
            {"emailo", i.EMailO},
            {"website", i.WebSite},
            {"skype", i.Skype},
            {"ok", i.OK},
            {"vk", i.VK},
            {"telegram", i.Telegram},
            {"facebook", i.FaceBook},
            {"twitter", i.Twitter},
            {"instagramm", i.Instagramm},
            {"youtube", i.YouTube}};
}

bool SaveProfile(WebTransport& net, const std::string& url, const std::string& nick, const TInfo14& info) {
    return ReadOk(PostText(net, url, SaveProfileFields(nick, info)));
}

Fields ReadGameRecordFields(const std::string& nick, const std::string& password) {
    return {{"nick", nick}, {"pw", password}, {std::string(kGameKey) + "best", "0"}};
}

bool GameRecordReply(std::string_view reply, TZuZGame& game) {
    return ReadSingle(reply, ' ', game, [](FieldReader& r, TZuZGame& g) {
        r.Integer(1, g.Kon);
        r.Integer(2, g.Best);
        r.Rating(3, g.Rating);
        r.Integer(4, g.Sessions);
        r.Integer(5, g.KonL);
        r.Integer(6, g.Score);
        r.Integer(7, g.R1);
        r.Text(8, g.R2);
    });
}

bool ReadGameRecord(WebTransport& net, const std::string& url, const std::string& nick, const std::string& password,
                    TZuZGame& game) {
    game = TZuZGame{};
    auto reply = net.PostForm(url, ReadGameRecordFields(nick, password), ReadTimeout::Default);
    return reply && GameRecordReply(*reply, game);
}

Fields SaveGameRecordFields(const std::string& nick, const std::string& password, const TZuZGame& g) {
    return {{"nick", nick},
            {"pw", password},
            {std::string(kGameKey) + "kon", Num(g.Kon)},
            {"best", Num(g.Best)},
            {"rating", FormatDecimal(g.Rating)},
            {"ses", Num(g.Sessions)},
            {"konl", Num(g.KonL)},
            {"score", Num(g.Score)},
            {"R1", Num(g.R1)},
            {"R2", g.R2}};
}

bool SaveGameRecord(WebTransport& net, const std::string& url, const std::string& nick, const std::string& password,
                    const TZuZGame& game) {
    return ReadOk(PostText(net, url, SaveGameRecordFields(nick, password, game)));
}

// --- Picture store -----------------------------------------------------------------------------

std::string PictureUrl(const std::string& storeUrl, const std::string& nick) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string url = storeUrl;
    for (unsigned char c : nick) {
        bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                     c == '_' || c == '.' || c == '~';
        if (plain) {
            url += static_cast<char>(c);
        } else {
            url += '%';
            url += kHex[c >> 4];
            url += kHex[c & 15];
        }
    }
    return url + ".jpg";
}

bool ReadAccountPicture(WebTransport& net, const std::string& storeUrl, const std::string& nick, std::string& jpeg) {
    auto reply = net.GetBytes(PictureUrl(storeUrl, nick), ReadTimeout::Default);
    // Every JPEG file starts with the start-of-image marker followed by another marker.
    if (!reply || reply->size() < 3 || reply->compare(0, 3, "\xFF\xD8\xFF") != 0) return false;
    jpeg = std::move(*reply);
    return true;
}

// --- World top ten -----------------------------------------------------------------------------

bool WorldTableSize(WebTransport& net, const std::string& url, int category, int& size) {
    auto reply = net.PostForm(url, {{"rgid", Num(category)}}, ReadTimeout::Default);
    return ReadNumber(reply, size);
}

bool WorldRowsReply(std::string_view reply, Rows<TZuZRecord>& rows) { return ReadList(reply, rows, FillWorldRow); }

bool WorldTopTen(WebTransport& net, const std::string& url, int category, Rows<TZuZRecord>& rows) {
    rows.fill(TZuZRecord{});
    auto reply = net.PostForm(url, {{"gid", Num(category)}}, ReadTimeout::Short);
    return reply && WorldRowsReply(*reply, rows);
}

bool WorldOwnPlace(WebTransport& net, const std::string& url, int category, const std::string& nick,
                   const std::string& city, Rows<TZuZRecord>& rows) {
    rows.fill(TZuZRecord{});
    auto reply = PostText(net, url, {{"gid", Num(category)}, {"nick", nick}, {"city", city}}, ReadTimeout::Short);
    return reply && WorldRowsReply(*reply, rows);
}

Fields WorldResultFields(const TZuZRecord& row) {
    return {{"gid", Num(row.GID)},    {"nick", row.Nick},        {"city", row.City},
            {"country", row.Country}, {"score", Num(row.Score)}, {"R7", row.R07},
            {"R8", kVersionText},     {"R9", row.R09},           {"R10", row.R10 + "*"}};
}

bool WorldResult(WebTransport& net, const std::string& url, const TZuZRecord& row, int& place) {
    return ReadNumber(PostText(net, url, WorldResultFields(row)), place);
}

// --- Online tournament -------------------------------------------------------------------------

bool OnlineTablesReply(std::string_view reply, Rows<TZuZTable_4>& rows) {
    return ReadList(reply, rows, [](FieldReader& r, TZuZTable_4& t) {
        r.Text(2, t.IP);
        r.Integer(3, t.Port);
        r.Integer(4, t.Free);
        r.Integer(5, t.R1);
        r.Text(6, t.R2);
        auto seat = [&r](std::size_t first, std::string& nick, int& score, int& kon, int& rating, std::string& country,
                         std::string& city, std::string& sex, std::string& ip) {
            r.Text(first, nick);
            r.Integer(first + 1, score);
            r.Integer(first + 2, kon);
            r.Integer(first + 3, rating);
            r.Text(first + 4, country);
            r.Text(first + 5, city);
            r.Text(first + 6, sex);
            r.Text(first + 7, ip);
        };
        seat(7, t.Nick1, t.Score1, t.Kon1, t.Rating1, t.Country1, t.City1, t.Sex1, t.IP1);
        seat(15, t.Nick2, t.Score2, t.Kon2, t.Rating2, t.Country2, t.City2, t.Sex2, t.IP2);
        seat(23, t.Nick3, t.Score3, t.Kon3, t.Rating3, t.Country3, t.City3, t.Sex3, t.IP3);
        seat(31, t.Nick4, t.Score4, t.Kon4, t.Rating4, t.Country4, t.City4, t.Sex4, t.IP4);
    });
}

bool OnlineTables(WebTransport& net, const std::string& url, int game, Rows<TZuZTable_4>& rows) {
    rows.fill(TZuZTable_4{});
    auto reply = net.PostForm(url, {{"readtable410", Num(game)}, {"gid", Num(game)}}, ReadTimeout::Short);
    return reply && OnlineTablesReply(*reply, rows);
}

Fields SeatFields(const SeatRequest& q, const TZuZClient& c) {
    const std::string n = Num(q.seat);
    return {{"client" + Num(q.seats) + "on" + n, "0"},
            {"gid", Num(q.game)},
            {"num", Num(q.table)},
            {"can", q.take ? "1" : "0"},
            {"nick" + n, c.Nick},
            {"score" + n, Num(c.Score)},
            {"kon" + n, Num(c.Kon)},
            {"rating" + n, Num(c.Rating)},
            {"country" + n, c.Country},
            {"city" + n, c.City},
            {"sex" + n, Letter(c.Sex)},
            {"ip" + n, c.IP}};
}

TokenReply TakeOrLeaveSeat(WebTransport& net, const std::string& url, const SeatRequest& request,
                           const TZuZClient& client) {
    return ReadTokens(PostText(net, url, SeatFields(request, client)));
}

bool ReadSeatReply(std::string_view reply, TZuZClient& client) {
    return ReadSingle(reply, ' ', client, [](FieldReader& r, TZuZClient& c) {
        r.Text(1, c.Nick);
        r.Integer(2, c.Score);
        r.Integer(3, c.Kon);
        r.Integer(4, c.Rating);
        r.Text(5, c.Country);
        r.Text(6, c.City);
        r.Letter(7, c.Sex);
        r.Text(8, c.IP);
    });
}

bool ReadSeat(WebTransport& net, const std::string& url, int game, int seat, int table, TZuZClient& client) {
    client = TZuZClient{};
    auto reply = net.PostForm(url, {{"readclient" + Num(seat), "0"}, {"gid", Num(game)}, {"num", Num(table)}},
                              ReadTimeout::Default);
    return reply && ReadSeatReply(*reply, client);
}

bool ServerStateReply(std::string_view reply, ServerState& state) {
    return ReadSingle(reply, ' ', state, [](FieldReader& r, ServerState& s) {
        r.Letter(1, s.State);
        r.Text(2, s.Text);
    });
}

bool ReadServerState(WebTransport& net, const std::string& url, int game, ServerState& state) {
    state = ServerState{};
    auto reply = net.PostForm(url, {{"serverinforead", "0"}, {"gid", Num(game)}}, ReadTimeout::Default);
    return reply && ServerStateReply(*reply, state);
}

bool OnlineRatingReply(std::string_view reply, OnlineRating& rating) {
    return ReadSingle(reply, ' ', rating, [](FieldReader& r, OnlineRating& o) {
        r.Integer(1, o.Score);
        r.Integer(2, o.Kon);
        r.Integer(3, o.Rating);
    });
}

bool ReadOnlineRating(WebTransport& net, const std::string& url, int game, const std::string& nick,
                      OnlineRating& rating) {
    rating = OnlineRating{};
    auto reply = PostText(net, url, {{"readrating" + Num(game), "0"}, {"nick", nick}});
    return reply && OnlineRatingReply(*reply, rating);
}

bool OnlineTopTenReply(std::string_view reply, Rows<OnlineTopRow>& rows) {
    return ReadList(reply, rows, [](FieldReader& r, OnlineTopRow& row) {
        r.Integer(1, row.Place);
        r.Text(2, row.Nick);
        r.Text(3, row.City);
        r.Text(4, row.Country);
        r.Letter(5, row.Sex);
        r.Integer(6, row.Value);
    });
}

bool OnlineTopTen(WebTransport& net, const std::string& url, int game, OnlineCriterion criterion,
                  Rows<OnlineTopRow>& rows) {
    rows.fill(OnlineTopRow{});
    const std::string name = "top10" + Letter(static_cast<char>(criterion)) + Num(game);
    auto reply = net.PostForm(url, {{name, "0"}, {"nick", "z"}}, ReadTimeout::Default);
    return reply && OnlineTopTenReply(*reply, rows);
}

Fields OnlinePlaceFields(int game, OnlineCriterion criterion, int value) {
    const char* valueName = criterion == OnlineCriterion::Score    ? "score1"
                            : criterion == OnlineCriterion::Rating ? "rating1"
                                                                   : "kon1";
    return {{"place" + Letter(static_cast<char>(criterion)) + Num(game), "0"}, {valueName, Num(value)}};
}

bool OnlinePlace(WebTransport& net, const std::string& url, int game, OnlineCriterion criterion, int value,
                 int& place) {
    return ReadNumber(PostText(net, url, OnlinePlaceFields(game, criterion, value)), place);
}

// --- Statistics --------------------------------------------------------------------------------

bool StatisticsReply(std::string_view reply, TZuZStat& stat) {
    return ReadSingle(reply, ' ', stat, [](FieldReader& r, TZuZStat& s) {
        r.Integer(1, s.Stat1);
        r.Integer(2, s.Stat2);
        r.Integer(3, s.Stat3);
        r.Text(4, s.Stat4);
        for (std::size_t i = 0; i < s.StatX.size(); ++i) r.Integer(5 + i, s.StatX[i]);
        r.Integer(17, s.StatY);
        r.Text(18, s.StatZ);
    });
}

bool ReadStatistics(WebTransport& net, const std::string& url, TZuZStat& stat) {
    stat = TZuZStat{};
    auto reply = net.PostForm(url, {{"gid", Num(kWorldCategory)}}, ReadTimeout::Default);
    if (!reply || !StatisticsReply(*reply, stat)) return false;
    stat.GID = kWorldCategory;
    return true;
}

bool StartReport(WebTransport& net, const std::string& url, int category, int stat1, int stat2, int& number) {
    return ReadNumber(PostText(net, url, {{"gid", Num(category)}, {"stat1", Num(stat1)}, {"stat2", Num(stat2)}}),
                      number);
}

bool Like(WebTransport& net, const std::string& url, int category, int stat3, const std::string& nick, int& number) {
    return ReadNumber(PostText(net, url, {{"gid", Num(category)}, {"stat3", Num(stat3)}, {"stat4", nick}}), number);
}

bool GameReport(WebTransport& net, const std::string& url, int category, const std::array<int, 12>& values,
                int& number) {
    Fields fields{{"gid", Num(category)}};
    for (std::size_t i = 0; i < values.size(); ++i) {
        std::string name = "R";
        name += Num(static_cast<int>(i) + 1);
        fields.emplace_back(std::move(name), Num(values[i]));
    }
    return ReadNumber(PostText(net, url, fields), number);
}

// --- News page ---------------------------------------------------------------------------------

int NewsNumberOf(std::string_view page) {
    constexpr std::string_view kMarker = "ZuZNews";
    constexpr std::size_t kDigits = 5;
    const auto at = page.find(kMarker);
    if (at == std::string_view::npos) return 0;
    const std::string_view digits = page.substr(at + kMarker.size(), kDigits);
    int number = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    if (ec != std::errc() || end != digits.data() + digits.size() || number < 0) return 0;
    return number;
}

int ReadNewsNumber(WebTransport& net, const std::string& url) {
    const auto page = net.GetBytes(url, ReadTimeout::Short);
    return page ? NewsNumberOf(*page) : 0;
}

// --- Address echo ------------------------------------------------------------------------------

std::string OwnPublicAddress(WebTransport& net, const std::string& url) {
    auto reply = net.GetBytes(url, ReadTimeout::Default);
    return reply ? *reply : std::string();
}

}  // namespace kavra::web
