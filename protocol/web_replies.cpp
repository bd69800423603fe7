/*
 * Implements the game's reply readers and the service's take-seat reply. Each record reader passes
 * a lambda that maps the field numbers of web_replies.h onto record members; ReadSingle runs it on
 * one record split by SingleRecord, ReadList on each record from ListRecords, and both reset
 * whatever failed. Token replies are judged by CheckTokens and HasToken, and the account, points
 * and profile readers test IsRefusal before parsing anything.
 */
#include "protocol/web_replies.h"

#include "protocol/seat_secret.h"

namespace kavra::protocol::web {
namespace {

// Fills one record from the single-record reply; on failure the record is empty.
template <typename Record, typename Fill>
bool ReadSingle(std::string_view reply, char separator, Record& record, Fill fill) {
    // Resetting first means a reply with no record also leaves the defaults, so every false return
    // comes with an empty record.
    record = Record{};
    const auto fields = SingleRecord(reply, separator);
    if (!fields) return false;
    FieldReader reader(*fields);
    fill(reader, record);
    // Ok is checked once, after the whole fill, so a bad value in any field discards the entire
    // record rather than leaving a mix of read and default values.
    if (!reader.Ok()) record = Record{};
    return reader.Ok();
}

// Fills up to ten rows; a row with a bad field ends the reading, and the rows before it stay.
template <typename Row, typename Fill>
bool ReadList(std::string_view reply, Rows<Row>& rows, Fill fill) {
    // All rows are reset first, so rows past the reply's last record stay empty for IsEmptyRow to
    // find.
    rows.fill(Row{});
    if (!SingleRecord(reply)) return false;  // no "$" before the last character: no records
    const auto records = ListRecords(reply);
    for (std::size_t i = 0; i < records.size(); ++i) {
        FieldReader reader(records[i]);
        fill(reader, rows[i]);
        // Rows fill in order: when the third record has a bad field, the first two keep their
        // values, the third is reset and the rest stay empty.
        if (!reader.Ok()) {
            rows[i] = Row{};
            return false;
        }
    }
    return true;
}

}  // namespace

TokenReply ReadTokenReply(std::string_view reply) {
    switch (CheckTokens(reply, kDoneToken, kTakenToken)) {
        case TokenOutcome::First:
            return TokenReply::Done;
        case TokenOutcome::Second:
            return TokenReply::Taken;
        // Neither token, like any outcome not listed, ends as Failed.
        case TokenOutcome::Neither:
            break;
    }
    return TokenReply::Failed;
}

TokenReply ReadTakeSeatReply(std::string_view reply, std::string& secret) {
    // Cleared first, so a failed or taken reply, or a done reply without a usable secret, leaves
    // it empty.
    secret.clear();
    const TokenReply outcome = ReadTokenReply(reply);
    if (outcome != TokenReply::Done) return outcome;
    const auto fields = SingleRecord(reply);
    // Field numbers start at 1, while the vector index starts at 0.
    constexpr std::size_t at = take_seat_record::kSecret - 1;
    // A field that IsSeatSecret rejects is dropped, so a done reply carrying some other record
    // still returns Done with an empty secret.
    if (fields && fields->size() > at && IsSeatSecret((*fields)[at])) secret = (*fields)[at];
    return outcome;
}

std::string TakeSeatDoneReply(std::string_view secret) {
    RecordWriter writer(take_seat_record::kFields);
    writer.Text(take_seat_record::kSecret, secret);
    // The record follows the token, which is where ReadTakeSeatReply looks for it after finding
    // "ok".
    return std::string(kDoneToken) + writer.Single();
}

bool ReadDoneReply(std::string_view reply) { return HasToken(reply, kDoneToken); }

bool ReadAccountReply(std::string_view reply, TZuZUser& user) {
    // The refusal test comes first, so a reply holding "no" fails and clears the user even when it
    // also holds a well-formed record.
    if (IsRefusal(reply)) {
        user = TZuZUser{};
        return false;
    }
    // The record starts at the city; Nick, Pw, PwC and Info keep their defaults here.
    return ReadSingle(reply, kFieldSeparator, user, [](FieldReader& r, TZuZUser& u) {
        using namespace account_record;
        r.Text(kCity, u.City);
        r.Text(kCountry1, u.Country1);
        r.Text(kCountry2, u.Country2);
        r.Letter(kSex, u.Sex);
        r.Text(kEMail, u.EMail);
        r.Text(kDateR, u.DateR);
        r.Text(kR01, u.R01);
        r.Text(kR02, u.R02);
        r.Text(kR03, u.R03);
        r.Integer(kR04, u.R04);
        r.Integer(kR05, u.R05);
        r.Integer(kR06, u.R06);
    });
}

bool AccountTopTenReply(std::string_view reply, Rows<TZuZTop10>& rows) {
    return ReadList(reply, rows, [](FieldReader& r, TZuZTop10& row) {
        using namespace account_top_row;
        r.Text(kNick, row.Nick);
        r.Text(kCity, row.City);
        // Both country fields go to one member, so the second overwrites the first; the place
        // field is not read.
        r.Text(kCountry1, row.Country);
        r.Text(kCountry2, row.Country);
        r.Letter(kSex, row.Sex);
        r.Rating(kRating, row.Rating);
    });
}

bool ReadPointsReply(std::string_view reply, int& points) {
    // Unlike the record readers, a failure here leaves `points` unchanged.
    if (IsRefusal(reply)) return false;
    const auto value = ReplyPoints(reply);
    if (!value) return false;
    points = *value;
    return true;
}

bool ReadProfileReply(std::string_view reply, TInfo14& info) {
    if (IsRefusal(reply)) {
        info = TInfo14{};
        return false;
    }
    // The profile record is split by its own separator rather than kFieldSeparator.
    return ReadSingle(reply, kProfileSeparator, info, [](FieldReader& r, TInfo14& i) {
        using namespace profile_record;
        r.Text(kName1, i.Name1);
        r.Text(kName2, i.Name2);
        r.Text(kAbout, i.About);
        r.Text(kTelephone, i.Telephone);
        r.Text(kEMailO, i.EMailO);
        r.Text(kWebSite, i.WebSite);
        r.Text(kSkype, i.Skype);
        r.Text(kOK, i.OK);
        r.Text(kVK, i.VK);
        r.Text(kTelegram, i.Telegram);
        r.Text(kFaceBook, i.FaceBook);
        r.Text(kTwitter, i.Twitter);
        r.Text(kInstagramm, i.Instagramm);
        r.Text(kYouTube, i.YouTube);
    });
}

bool GameRecordReply(std::string_view reply, TZuZGame& game) {
    // There is no refusal test here; Place, PlayNow, Best5 to Best8 and the unsent counters keep
    // their defaults.
    return ReadSingle(reply, kFieldSeparator, game, [](FieldReader& r, TZuZGame& g) {
        using namespace game_record;
        r.Integer(kGames, g.Kon);
        r.Integer(kBest, g.Best);
        r.Rating(kRating, g.Rating);
        r.Integer(kSessions, g.Sessions);
        r.Integer(kCycleGames, g.KonL);
        r.Integer(kScore, g.Score);
        r.Integer(kR1, g.R1);
        r.Text(kR2, g.R2);
    });
}

bool WorldRowsReply(std::string_view reply, Rows<TZuZRecord>& rows) {
    return ReadList(reply, rows, [](FieldReader& r, TZuZRecord& row) {
        using namespace world_row;
        // Field 2, the record number, is skipped because fields are read by number.
        r.Integer(kPlace, row.Place);
        r.Integer(kScore, row.Score);
        r.Text(kNick, row.Nick);
        r.Text(kCountry, row.Country);
        r.Text(kCity, row.City);
        r.Text(kR07, row.R07);
        r.Text(kR08, row.R08);
        r.Text(kR09, row.R09);
        r.Text(kR10, row.R10);
    });
}

bool OnlineTablesReply(std::string_view reply, Rows<TZuZTable_4>& rows) {
    // The table's own field 1, its record number, is not read.
    return ReadList(reply, rows, [](FieldReader& r, TZuZTable_4& t) {
        r.Text(table_row::kAddress, t.IP);
        r.Integer(table_row::kPort, t.Port);
        r.Integer(table_row::kFree, t.Free);
        r.Integer(table_row::kR1, t.R1);
        r.Text(table_row::kR2, t.R2);
        // Reads one seat's eight fields at offsets given by SeatField; seat 2's nick is field 6 +
        // 8 + 1 = 15.
        const auto seat = [&r](std::size_t n, std::string& nick, int& score, int& kon, int& rating,
                               std::string& country, std::string& city, std::string& sex, std::string& ip) {
            using namespace seat_record;
            r.Text(table_row::SeatField(n, kNick), nick);
            r.Integer(table_row::SeatField(n, kScore), score);
            r.Integer(table_row::SeatField(n, kGames), kon);
            r.Integer(table_row::SeatField(n, kRating), rating);
            r.Text(table_row::SeatField(n, kCountry), country);
            r.Text(table_row::SeatField(n, kCity), city);
            // TZuZTable_4 holds the sex as a string, so it is read as Text here but as a Letter in
            // ReadSeatReply.
            r.Text(table_row::SeatField(n, kSex), sex);
            r.Text(table_row::SeatField(n, kAddress), ip);
        };
        seat(1, t.Nick1, t.Score1, t.Kon1, t.Rating1, t.Country1, t.City1, t.Sex1, t.IP1);
        seat(2, t.Nick2, t.Score2, t.Kon2, t.Rating2, t.Country2, t.City2, t.Sex2, t.IP2);
        seat(3, t.Nick3, t.Score3, t.Kon3, t.Rating3, t.Country3, t.City3, t.Sex3, t.IP3);
        seat(4, t.Nick4, t.Score4, t.Kon4, t.Rating4, t.Country4, t.City4, t.Sex4, t.IP4);
    });
}

bool ReadSeatReply(std::string_view reply, TZuZClient& client) {
    return ReadSingle(reply, kFieldSeparator, client, [](FieldReader& r, TZuZClient& c) {
        using namespace seat_record;
        r.Text(kNick, c.Nick);
        r.Integer(kScore, c.Score);
        r.Integer(kGames, c.Kon);
        r.Integer(kRating, c.Rating);
        r.Text(kCountry, c.Country);
        r.Text(kCity, c.City);
        r.Letter(kSex, c.Sex);
        r.Text(kAddress, c.IP);
    });
}

bool ServerStateReply(std::string_view reply, ServerState& state) {
    return ReadSingle(reply, kFieldSeparator, state, [](FieldReader& r, ServerState& s) {
        r.Letter(server_state_record::kState, s.State);
        r.Text(server_state_record::kText, s.Text);
    });
}

bool OnlineRatingReply(std::string_view reply, OnlineRating& rating) {
    return ReadSingle(reply, kFieldSeparator, rating, [](FieldReader& r, OnlineRating& o) {
        using namespace online_rating_record;
        r.Integer(kScore, o.Score);
        r.Integer(kGames, o.Kon);
        r.Integer(kRating, o.Rating);
    });
}

bool OnlineTopTenReply(std::string_view reply, Rows<OnlineTopRow>& rows) {
    return ReadList(reply, rows, [](FieldReader& r, OnlineTopRow& row) {
        using namespace online_top_row;
        r.Integer(kPlace, row.Place);
        r.Text(kNick, row.Nick);
        r.Text(kCity, row.City);
        r.Text(kCountry, row.Country);
        r.Letter(kSex, row.Sex);
        r.Integer(kValue, row.Value);
    });
}

bool StatisticsReply(std::string_view reply, TZuZStat& stat) {
    return ReadSingle(reply, kFieldSeparator, stat, [](FieldReader& r, TZuZStat& s) {
        using namespace statistics_record;
        r.Integer(kStat1, s.Stat1);
        r.Integer(kStat2, s.Stat2);
        r.Integer(kStat3, s.Stat3);
        r.Text(kStat4, s.Stat4);
        // The twelve counters are fields 5 to 16, StatY is field 17 and StatZ field 18; GID is not
        // read.
        for (std::size_t i = 0; i < s.StatX.size(); ++i) r.Integer(kFirstCounter + i, s.StatX[i]);
        r.Integer(kStatY, s.StatY);
        r.Text(kStatZ, s.StatZ);
    });
}

}  // namespace kavra::protocol::web
