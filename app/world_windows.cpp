/*
 * Turns the world top-ten and result windows' questions into background jobs and opens those
 * windows. On the UI thread, ReadJob and SendJob copy the addresses, the identity and the passport
 * fields out of the settings. Their lambdas then make a transport on the worker and call the web
 * requests. The club tables come straight from local files, without a job. lastTable_ records
 * every table asked for, so the menu button can reopen it.
 */
#include "app/world_windows.h"

#include <QPointer>
#include <cstdio>

#include "app/web_services.h"
#include "net/web/requests.h"
#include "records/cipher.h"
#include "records/club.h"
#include "records/codec1251.h"
#include "records/countries.h"
#include "records/file_system.h"
#include "records/records_context.h"
#include "records/text_lines.h"

namespace kavra {

namespace {

// Table 2 reads the account category and table 4 the Android one; every other table, 3 included,
// falls to the general world category.
int Category(int table) {
    switch (table) {
        case 2:
            return web::kWorldCategoryAccount;
        case 4:
            return web::kWorldCategoryAndroid;
        default:
            return web::kWorldCategory;
    }
}

// Two decimals, so a rating of 4.5 shows as "4.50".
std::string Rating(double rating) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", rating);
    return text;
}

// An empty sex text becomes the services' empty marker '#', not a zero character.
char SexLetter(const std::string& text) { return text.empty() ? '#' : text[0]; }

// Texts the services leave empty arrive as "#"; they are shown as nothing.
std::string Shown(const std::string& text) { return text == web::kEmptyText ? std::string() : text; }

// A place of 0 or less falls back to the row's position, so the first row of an unnumbered answer
// gets place 1. countryCode keeps the raw country, even "#", while the shown country is blanked.
WorldTopRow WorldRow(const web::TZuZRecord& record, int index) {
    WorldTopRow row;
    row.place = record.Place > 0 ? record.Place : index + 1;
    row.nick = record.Nick;
    row.city = Shown(record.City);
    row.country = Shown(record.Country);
    row.countryCode = record.Country;
    row.sex = SexLetter(record.R07);
    row.value = std::to_string(record.Score);
    return row;
}

}  // namespace

WorldWindows::WorldWindows(RecordsContext& records, MessageBoxes& messages, LookOf look, EffectPlayer effect)
    : records_(records), messages_(messages), look_(std::move(look)), effect_(std::move(effect)) {}

WorldWindows::AccountIdentity WorldWindows::Account() const { return identity_ ? identity_() : AccountIdentity{}; }

namespace {

// What reading a table needs, copied on the UI thread for the job.
struct WorldQuery {
    int table = 3;
    char criterion = 's';
    std::string accountUrl, tournamentUrl, worldUrl;
    WorldWindows::AccountIdentity own;  // whose results tables 2 to 4 look for
};

// Three sources: table 1 is the account top ten by rating, table 5 the online tournament by
// criterion, and any other table the world results. Each returns nothing when its request fails.
std::optional<WorldRows> TopTen(web::WebTransport& net, const WorldQuery& query) {
    WorldRows rows;
    if (query.table == 1) {
        web::Rows<web::TZuZTop10> top;
        if (!web::ReadAccountTopTen(net, query.accountUrl, top)) return std::nullopt;
        for (std::size_t i = 0; i < top.size(); ++i) {
            const web::TZuZTop10& t = top[i];
            rows.push_back(
                {static_cast<int>(i) + 1, t.Nick, Shown(t.City), Shown(t.Country), t.Country, t.Sex, Rating(t.Rating)});
        }
        return rows;
    }
    if (query.table == 5) {
        web::Rows<web::OnlineTopRow> top;
        // 'r' means rating and 'k' means games; any other letter, the default 's' included, means
        // score.
        const auto which = query.criterion == 'r'   ? web::OnlineCriterion::Rating
                           : query.criterion == 'k' ? web::OnlineCriterion::Games
                                                    : web::OnlineCriterion::Score;
        if (!web::OnlineTopTen(net, query.tournamentUrl, web::kGameNumber, which, top)) return std::nullopt;
        for (std::size_t i = 0; i < top.size(); ++i) {
            const web::OnlineTopRow& t = top[i];
            rows.push_back({t.Place > 0 ? t.Place : static_cast<int>(i) + 1, t.Nick, Shown(t.City), Shown(t.Country),
                            t.Country, t.Sex, std::to_string(t.Value)});
        }
        return rows;
    }
    web::Rows<web::TZuZRecord> top;
    if (!web::WorldTopTen(net, query.worldUrl, Category(query.table), top)) return std::nullopt;
    for (std::size_t i = 0; i < top.size(); ++i) rows.push_back(WorldRow(top[i], static_cast<int>(i)));
    return rows;
}

std::optional<int> TableSize(web::WebTransport& net, const WorldQuery& query) {
    int size = 0;
    if (!web::WorldTableSize(net, query.worldUrl, Category(query.table), size)) return std::nullopt;
    return size;
}

std::optional<WorldRows> OwnResults(web::WebTransport& net, const WorldQuery& query) {
    const WorldWindows::AccountIdentity& who = query.own;
    // Without an account there is nobody to look for in the account table.
    if (who.nick.empty()) return WorldRows{};
    web::Rows<web::TZuZRecord> own;
    if (!web::WorldOwnPlace(net, query.worldUrl, Category(query.table), who.nick, who.city, own)) return std::nullopt;
    WorldRows rows;
    for (std::size_t i = 0; i < own.size(); ++i) {
        WorldTopRow row = WorldRow(own[i], static_cast<int>(i));
        // A row is marked as the player's only when both nick and city match; the same nick from
        // another city is not marked.
        row.player = own[i].Nick == who.nick && own[i].City == who.city;
        rows.push_back(std::move(row));
    }
    return rows;
}

bool IsScoreTable(int table) { return table >= 2 && table <= 4; }

}  // namespace

Job<WorldTable> WorldWindows::ReadJob(int table, char criterion) {
    const Settings& settings = records_.settings;
    WorldQuery query;
    query.table = table;
    query.criterion = criterion;
    // The account address is stored enciphered in CP1251, so it is deciphered and converted to
    // UTF-8 before the job gets it.
    query.accountUrl = Cp1251ToUtf8(DecipherText(settings.AccountAddress));
    query.tournamentUrl = settings.OnlineTournamentUrl;
    query.worldUrl = settings.WorldTopTenUrl;
    // Table 2 looks for the logged-in account; Account gives empty names when no identity source
    // was set, so OwnResults then returns an empty list. The other tables look for the passport's
    // nick and city.
    query.own = table == 2 ? Account() : AccountIdentity{settings.WorldNick, settings.WorldCity};
    // The query is captured by value, so the worker thread never reads the settings.
    return [query](std::stop_token stop) {
        const auto net = WebServices::MakeTransport(std::move(stop));
        WorldTable answer;
        answer.rows = TopTen(*net, query);
        // Size and own place are asked for only on tables 2 to 4; each is its own request and can
        // fail alone, leaving just that field empty.
        if (IsScoreTable(query.table)) {
            answer.size = TableSize(*net, query);
            answer.own = OwnResults(*net, query);
        }
        return answer;
    };
}

WorldRows WorldWindows::ClubTopTen(int table) {
    // Read straight from the file, whichever club is in use: no network, nothing written.
    const std::string path = table == 7 ? records_.NetClubPath() : records_.ClubPath();
    const auto contents = records_.files.ReadFile(path);
    // A missing file gives no lines, and each place then reads as an empty line; the result always
    // has kTopTenPlaces rows.
    const std::vector<std::string> lines = contents ? SplitLines(*contents) : std::vector<std::string>{};
    WorldRows rows;
    for (int place = 1; place <= kTopTenPlaces; ++place) {
        // Line numbers count from 1, so place 1 is line kFirstTopTenLine, read from
        // lines[kFirstTopTenLine - 1].
        const int line = kFirstTopTenLine + place - 1;
        const TopTenPlace entry =
            TopTenPlaceOfLine(line <= static_cast<int>(lines.size()) ? lines[line - 1] : std::string());
        WorldTopRow row;
        row.place = place;
        row.nick = entry.name;
        row.value = entry.points;
        // Points are stored right-aligned in their columns.
        row.value.erase(0, row.value.find_first_not_of(' '));
        rows.push_back(std::move(row));
    }
    return rows;
}

Job<std::optional<int>> WorldWindows::SendJob(int score) {
    const Settings& settings = records_.settings;
    web::TZuZRecord row;
    // Results are always sent to the general world category, whatever table was shown.
    row.GID = web::kWorldCategory;
    row.Nick = settings.WorldNick;
    row.City = settings.WorldCity;
    row.Country = settings.WorldCountry;
    row.Score = score;
    row.R07 = settings.WorldSex;
    // R09 keeps its empty default; R10's default is not the empty text.
    row.R10 = std::string(1, '#');
    return [url = settings.WorldTopTenUrl, row](std::stop_token stop) -> std::optional<int> {
        const auto net = WebServices::MakeTransport(std::move(stop));
        int place = 0;
        if (!web::WorldResult(*net, url, row, place)) return std::nullopt;
        return place;
    };
}

Job<WorldTable> WorldWindows::ReadTableJob(int table, char criterion) {
    // The table is remembered before the read, so a failed read still changes what the menu button
    // reopens.
    lastTable_ = table;
    return ReadJob(table, criterion);
}

WorldRows WorldWindows::ClubTable(int table) {
    lastTable_ = table;
    return ClubTopTen(table);
}

qint64 WorldWindows::Milliseconds() const { return clock_ ? clock_() : WorldTopTenOwner::Milliseconds(); }

Job<std::optional<int>> WorldWindows::SendResultJob(int score) { return SendJob(score); }

void WorldWindows::OpenPassportOver(QWidget* parent, std::function<void()> closed) {
    OpenPassport(parent, std::move(closed));
}

WorldTopTenWindow* WorldWindows::OpenFromMenu(QWidget* parent) {
    if (!records_.settings.WorldTopTenOpen) {
        messages_.Show(parent, MessageKind::Notice, WordText(records_.words, "World Top Ten"),
                       WordText(records_.words, "World Top Ten Tournament is temporarily unavailable!"), {});
        return nullptr;
    }
    return OpenWorldTopTen(parent, MenuWorldTable(lastTable_));
}

WorldTopTenWindow* WorldWindows::OpenWorldTopTen(QWidget* parent, int table) {
    // The opening sound plays before the window is built.
    if (effect_) effect_(QStringLiteral("WOpenFo"));
    auto* window = new WorldTopTenWindow(records_.words, *this, table, look_(), parent);
    // The window is the connection's context, so the link to the effect player ends when the
    // window is deleted.
    if (effect_) QObject::connect(window, &WorldTopTenWindow::EffectWanted, window, effect_);
    window->setAttribute(Qt::WA_DeleteOnClose);
    // open() shows the window modally over the parent and returns at once; deletion on close frees
    // it.
    window->open();
    return window;
}

WorldResultWindow* WorldWindows::OpenWorldResult(QWidget* parent, int score, const QString& player) {
    auto* window =
        new WorldResultWindow(records_.words, records_.settings, *this, score, player, look_(), parent);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->open();
    return window;
}

PassportWindow* WorldWindows::OpenPassport(QWidget* parent, std::function<void()> closed) {
    // The country list reads in the interface language, as the account window's does.
    const auto countryNames = [&words = records_.words](int continent) {
        return account::CountryNamesIn(continent, words.Language());
    };
    auto* window = new PassportWindow(records_.words, records_.settings, countryNames, look_(), parent);
    window->setAttribute(Qt::WA_DeleteOnClose);
    // The settings are saved before `closed` runs, so the callback sees them written; the lambda
    // holds `this`, so the WorldWindows must outlive the window.
    QObject::connect(window, &QDialog::finished, window, [this, closed = std::move(closed)](int) {
        records_.Save();
        if (closed) closed();
    });
    window->open();
    return window;
}

}  // namespace kavra
