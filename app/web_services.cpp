/*
 * Builds the jobs that the UI thread hands to background runners for the web services. Each job
 * copies the URLs and values it needs from the settings when it is built, then makes its own
 * transport on the worker, passing the stop token so the request can be cancelled. A process-wide
 * factory behind a mutex decides which transport is made, and tests may replace it. Helper
 * functions turn service records into statistics figures, chat lines and board readings, returning
 * nullopt when a read fails.
 */
#include "app/web_services.h"

#include <mutex>

#include "net/web/curl_transport.h"
#include "net/web/file_download.h"
#include "net/web/requests.h"
#include "net/web/service_directory.h"
#include "records/cipher.h"
#include "records/codec1251.h"
#include "records/field_checks.h"
#include "records/records_context.h"
#include "ui/extras/news_chat.h"
#include "ui/jobs/background_job.h"

namespace kavra {

namespace {

// Jobs make their transports on worker threads while a test may set another factory.
std::mutex& FactoryLock() {
    // A function-local static is built on first use, and C++ makes that first construction
    // thread-safe.
    static std::mutex lock;
    return lock;
}

WebServices::TransportFactory& Factory() {
    // The default factory makes a curl transport; SetTransportFactory replaces it.
    static WebServices::TransportFactory factory = [](std::stop_token stop) {
        return std::make_unique<web::CurlTransport>(std::move(stop));
    };
    return factory;
}

// The launch report is small and the start-up waits for it: it gets the short read limit too.
class ShortLimit : public web::WebTransport {
public:
    // Holds the inner transport by reference, so it must outlive the wrapper; in LaunchReportJob
    // both live in the same job call.
    explicit ShortLimit(web::WebTransport& inner) : inner_(inner) {}
    // Each override drops the caller's timeout and always passes Short.
    std::optional<std::string> PostText(const std::string& url, const std::string& body, web::ReadTimeout) override {
        return inner_.PostText(url, body, web::ReadTimeout::Short);
    }
    std::optional<std::string> PostForm(const std::string& url, const std::vector<web::FormEntry>& entries,
                                        web::ReadTimeout) override {
        return inner_.PostForm(url, entries, web::ReadTimeout::Short);
    }
    std::optional<std::string> GetBytes(const std::string& url, web::ReadTimeout) override {
        return inner_.GetBytes(url, web::ReadTimeout::Short);
    }

private:
    web::WebTransport& inner_;
};

StatisticsFigures Figures(const web::TZuZStat& stat) {
    StatisticsFigures figures;
    figures.starts = stat.Stat1;
    figures.uniqueStarts = stat.Stat2;
    figures.likes = stat.Stat3;
    // "#" is the empty text of the record: nobody has voted yet.
    figures.lastLike = stat.Stat4 == web::kEmptyText ? std::string() : stat.Stat4;
    figures.counters = stat.StatX;
    return figures;
}

// A failed read gives nullopt, so callers can tell no answer from zero figures.
std::optional<StatisticsFigures> ReadFigures(web::WebTransport& net, const std::string& url) {
    web::TZuZStat stat;
    if (!web::ReadStatistics(net, url, stat)) return std::nullopt;
    return Figures(stat);
}

// The stored address is deciphered, then converted from CP1251 to UTF-8.
std::string AccountUrlOf(const RecordsContext& records) {
    return Cp1251ToUtf8(DecipherText(records.settings.AccountAddress));
}

std::optional<ChatLines> ReadChat(web::WebTransport& net, const std::string& url, int category) {
    web::Rows<web::TZuZRecord> rows;
    // A failed read gives nullopt; rows with the empty-text nick are skipped, so an unfilled board
    // yields an empty list rather than nullopt.
    if (!web::WorldTopTen(net, url, category, rows)) return std::nullopt;
    ChatLines lines;
    for (const web::TZuZRecord& row : rows) {
        if (row.Nick == web::kEmptyText) continue;
        ChatMessage m;
        m.number = row.Score;
        m.nick = QString::fromStdString(row.Nick);
        m.city = QString::fromStdString(row.City);
        m.country = QString::fromStdString(row.Country);
        // An empty sex field counts as 'M'; otherwise its first character is kept.
        m.sex = row.R07.empty() ? 'M' : row.R07[0];
        m.date = QString::fromStdString(row.R10);
        m.text = QString::fromStdString(row.R09);
        lines.push_back(std::move(m));
    }
    return lines;
}

// What a board page needs, copied on the UI thread.
struct BoardQuery {
    // The default page 7 falls to the default branch, the account member count.
    int page = 7;
    std::string statisticsUrl, worldUrl, accountUrl, accountNick, accountPassword;
    QString noName;  // the word "No" of a table nobody is in yet
};

// Page 1 gives the IQ percent, or "00" when it is not known; page 2 the first counter; pages 3 to
// 5 the top row of a world category; page 6 the account's points; any other page the member count.
// A failed read on any page gives nullopt.
std::optional<BoardReading> ReadBoard(web::WebTransport& net, const BoardQuery& query) {
    BoardReading reading;
    switch (query.page) {
        case 1:
        case 2: {
            const auto figures = ReadFigures(net, query.statisticsUrl);
            if (!figures) return std::nullopt;
            if (query.page == 2) {
                reading.value = QString::number(figures->counters[0]);
            } else {
                bool known = false;
                const int iq = DynamicIqPercent(*figures, known);
                reading.value = known ? QString::number(iq) : QStringLiteral("00");
            }
            return reading;
        }
        case 3:
        case 4:
        case 5: {
            // Page 3 reads kCategories[0], page 4 [1] and page 5 [2].
            static constexpr int kCategories[] = {web::kWorldCategory, web::kWorldCategoryAndroid,
                                                  web::kWorldCategoryAccount};
            web::Rows<web::TZuZRecord> rows;
            if (!web::WorldTopTen(net, query.worldUrl, kCategories[query.page - 3], rows)) return std::nullopt;
            const web::TZuZRecord& best = rows[0];
            // A top row with the empty-text nick shows "0" with the word "No" as its name.
            if (best.Nick == web::kEmptyText) {
                reading.value = QStringLiteral("0");
                reading.name = query.noName;
                return reading;
            }
            reading.value = QString::number(best.Score);
            reading.name = QString::fromStdString(best.Nick);
            reading.sex = best.R07.empty() ? 'M' : best.R07[0];
            return reading;
        }
        case 6: {
            const auto points =
                web::Ask(net, query.accountUrl, web::request::ReadPoints{query.accountNick, query.accountPassword});
            if (!points.ok) return std::nullopt;
            reading.value = QString::number(points.value);
            return reading;
        }
        default: {
            const auto members = web::Ask(net, query.accountUrl, web::request::AccountCount{});
            if (!members.ok) return std::nullopt;
            reading.value = QString::number(members.value);
            return reading;
        }
    }
}

}  // namespace

// The lock keeps MakeTransport on worker threads from copying the factory while it is replaced.
void WebServices::SetTransportFactory(TransportFactory factory) {
    const std::lock_guard lock(FactoryLock());
    Factory() = std::move(factory);
}

// The factory is copied under the lock and called outside it, so building a transport never holds
// the lock and a later swap only affects jobs made after it.
std::unique_ptr<web::WebTransport> WebServices::MakeTransport(std::stop_token stop) {
    TransportFactory factory;
    {
        const std::lock_guard lock(FactoryLock());
        factory = Factory();
    }
    return factory(std::move(stop));
}

WebServices::WebServices(RecordsContext& records) : records_(records) {}

// Static: the URL comes from the caller rather than from the settings, and the read uses the short
// limit.
Job<std::optional<std::string>> WebServices::DirectoryJob(const std::string& url) {
    return [url](std::stop_token stop) {
        const auto net = MakeTransport(std::move(stop));
        return web::FetchServiceDirectory(*net, url, web::ReadTimeout::Short);
    };
}

Job<bool> WebServices::LaunchReportJob() const {
    const Settings& settings = records_.settings;
    // firstReport is true while the installation is not yet reported; it goes out as 1 or 0.
    return [url = settings.StatisticsUrl, firstReport = !settings.InstallReported](std::stop_token stop) {
        const auto net = MakeTransport(std::move(stop));
        ShortLimit shortLimit(*net);
        return web::Ask(shortLimit, url, web::request::StartReport{WebGameNumber(web::kGameNumber), 1, firstReport ? 1 : 0})
            .ok;
    };
}

Job<std::optional<StatisticsFigures>> WebServices::StatisticsJob() const {
    return [url = records_.settings.StatisticsUrl](std::stop_token stop) {
        const auto net = MakeTransport(std::move(stop));
        return ReadFigures(*net, url);
    };
}

Job<bool> WebServices::LikeJob(const std::string& nick) const {
    return [url = records_.settings.StatisticsUrl, nick](std::stop_token stop) {
        const auto net = MakeTransport(std::move(stop));
        return web::Ask(*net, url, web::request::Like{WebGameNumber(web::kGameNumber), 1, nick}).ok;
    };
}

void WebServices::PostSessionStatistics(const SessionCounters& counters) const {
    // Runs unattended with an empty stop token, so it cannot be cancelled, and its answer is
    // dropped.
    RunUnattended([url = records_.settings.StatisticsUrl, counters] {
        const auto net = MakeTransport({});
        web::Ask(*net, url, web::request::GameReport{WebGameNumber(web::kGameNumber), counters});
    });
}

Job<std::optional<BoardReading>> WebServices::BoardJob(int page, const AccountLogin& account) const {
    const Settings& settings = records_.settings;
    // The settings values and the word "No" are copied here on the UI thread, so the worker reads
    // only the query.
    BoardQuery query{page,
                     settings.StatisticsUrl,
                     settings.WorldTopTenUrl,
                     AccountUrlOf(records_),
                     account.nick,
                     account.password,
                     QString::fromStdString(records_.words.Word("No"))};
    return [query](std::stop_token stop) {
        const auto net = MakeTransport(std::move(stop));
        return ReadBoard(*net, query);
    };
}

Job<std::string> WebServices::PublicAddressJob() const {
    return [url = records_.settings.AddressEchoUrl](std::stop_token stop) {
        const auto net = MakeTransport(std::move(stop));
        return web::OwnPublicAddress(*net, url);
    };
}

Job<std::optional<std::string>> WebServices::PageJob(const std::string& url, std::size_t maxBytes) {
    return [url, maxBytes](std::stop_token stop) {
        const auto net = MakeTransport(std::move(stop));
        return web::ReadPage(*net, url, maxBytes);
    };
}

Job<bool> WebServices::DownloadJob(const std::string& url, const std::string& targetPath, long totalMs) {
    return [url, targetPath, totalMs](std::stop_token stop) {
        // This job calls DownloadFile directly rather than MakeTransport, so the transport factory
        // does not affect it; totalMs bounds the whole download.
        web::DownloadOptions options;
        options.totalMs = totalMs;
        options.stop = std::move(stop);
        return web::DownloadFile(url, targetPath, options).ok;
    };
}

Job<int> WebServices::NewsJob() const {
    return [url = records_.settings.NewsUrl](std::stop_token stop) {
        const auto net = MakeTransport(std::move(stop));
        return web::ReadNewsNumber(*net, url);
    };
}

// Chat and guest book use the same world top-ten service, told apart only by category.
Job<std::optional<ChatLines>> WebServices::ChatJob() const { return LinesJob(web::kChatCategory); }

Job<bool> WebServices::PostChatJob(const QString& text, const QString& date) const {
    return PostLineJob(web::kChatCategory, text, date);
}

Job<std::optional<ChatLines>> WebServices::GuestBookJob() const { return LinesJob(web::kGuestBookCategory); }

Job<bool> WebServices::PostGuestBookJob(const QString& text, const QString& date) const {
    return PostLineJob(web::kGuestBookCategory, text, date);
}

Job<std::optional<ChatLines>> WebServices::LinesJob(int category) const {
    return [url = records_.settings.WorldTopTenUrl, category](std::stop_token stop) {
        const auto net = MakeTransport(std::move(stop));
        return ReadChat(*net, url, category);
    };
}

// The row is filled on the UI thread from the world passport; an empty sex becomes "M", otherwise
// its first letter is sent.
Job<bool> WebServices::PostLineJob(int category, const QString& text, const QString& date) const {
    const Settings& settings = records_.settings;
    web::TZuZRecord row;
    row.GID = category;
    row.Nick = settings.WorldNick;
    row.City = settings.WorldCity;
    row.Country = settings.WorldCountry;
    row.R07 = settings.WorldSex.empty() ? std::string("M") : settings.WorldSex.substr(0, 1);
    row.R09 = ChatLineToSend(text).toStdString();
    row.R10 = ChatLineToSend(date).toStdString();
    // mutable lets the job set Score on its own copy of the row.
    return [url = settings.WorldTopTenUrl, row, category](std::stop_token stop) mutable {
        const auto net = MakeTransport(std::move(stop));
        // If the read fails nothing is posted and the job returns false; otherwise the first
        // line's number plus one is used, so a first line numbered 41 sends 42, and an empty board
        // sends 1.
        const auto lines = ReadChat(*net, url, category);
        if (!lines) return false;
        row.Score = lines->empty() ? 1 : lines->front().number + 1;
        return web::Ask(*net, url, web::request::WorldResult{row}).ok;
    };
}

// Only nick and city are checked; any result other than kFieldInvalid passes.
bool WebServices::ChatPassportValid() const {
    const Settings& settings = records_.settings;
    return CheckPassportField(settings.WorldNick, PassportField::Nick) != kFieldInvalid &&
           CheckPassportField(settings.WorldCity, PassportField::City) != kFieldInvalid;
}

// Deciphered again on each call, from the current settings.
std::string WebServices::AccountUrl() const { return AccountUrlOf(records_); }

}  // namespace kavra
