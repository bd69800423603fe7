#include "app/web_services.h"

#include <QApplication>
#include <QCursor>

#include "net/web/curl_transport.h"
#include "net/web/requests.h"
#include "records/cipher.h"
#include "records/codec1251.h"
#include "records/field_checks.h"
#include "records/records_context.h"
#include "ui/extras/news_chat.h"

namespace kavra {

namespace {

WebServices::TransportFactory& Factory() {
    static WebServices::TransportFactory factory = [] { return std::make_unique<web::CurlTransport>(); };
    return factory;
}

// The wait cursor for as long as a request runs.
class WaitCursor {
public:
    WaitCursor() {
        if (qApp) QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    ~WaitCursor() {
        if (qApp) QApplication::restoreOverrideCursor();
    }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

// Shows the wait cursor around every exchange of the inner transport.
class WaitingTransport : public web::WebTransport {
public:
    explicit WaitingTransport(std::unique_ptr<web::WebTransport> inner) : inner_(std::move(inner)) {}
    std::optional<std::string> PostText(const std::string& url, const std::string& body,
                                        web::ReadTimeout timeout) override {
        WaitCursor wait;
        return inner_->PostText(url, body, timeout);
    }
    std::optional<std::string> PostForm(const std::string& url, const std::vector<web::FormEntry>& entries,
                                        web::ReadTimeout timeout) override {
        WaitCursor wait;
        return inner_->PostForm(url, entries, timeout);
    }
    std::optional<std::string> GetBytes(const std::string& url, web::ReadTimeout timeout) override {
        WaitCursor wait;
        return inner_->GetBytes(url, timeout);
    }

private:
    std::unique_ptr<web::WebTransport> inner_;
};

// The launch report is small and the window waits for it: it gets the short read limit too.
class ShortLimit : public web::WebTransport {
public:
    explicit ShortLimit(web::WebTransport& inner) : inner_(inner) {}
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

std::string AccountUrlOf(const RecordsContext& records) {
    return Cp1251ToUtf8(DecipherText(records.settings.AccountAddress));
}

}  // namespace

// The start-up directory is read through the web transport with the short limit: the window is
// not up until it answers.
class WebServices::DirectoryAdapter : public DirectoryTransport {
public:
    explicit DirectoryAdapter(web::WebTransport& net) : net_(net) {}
    std::optional<std::string> Get(const std::string& url) override {
        return net_.GetBytes(url, web::ReadTimeout::Short);
    }

private:
    web::WebTransport& net_;
};

void WebServices::SetTransportFactory(TransportFactory factory) { Factory() = std::move(factory); }

WebServices::WebServices(RecordsContext& records)
    : records_(records),
      transport_(std::make_unique<WaitingTransport>(Factory()())),
      directory_(std::make_unique<DirectoryAdapter>(*transport_)) {}

WebServices::~WebServices() = default;

DirectoryTransport& WebServices::Directory() { return *directory_; }

void WebServices::LaunchReport() {
    Settings& settings = records_.settings;
    ShortLimit net(*transport_);
    int number = 0;
    const bool sent = web::StartReport(net, settings.StatisticsUrl, WebGameNumber(web::kGameNumber), 1,
                                       settings.InstallReported ? 0 : 1, number);
    if (!settings.InstallReported) settings.InstallReported = sent;
}

std::optional<StatisticsFigures> WebServices::ReadStatistics() {
    web::TZuZStat stat;
    if (!web::ReadStatistics(*transport_, records_.settings.StatisticsUrl, stat)) return std::nullopt;
    return Figures(stat);
}

bool WebServices::Like(const std::string& nick) {
    int number = 0;
    return web::Like(*transport_, records_.settings.StatisticsUrl, WebGameNumber(web::kGameNumber), 1, nick, number);
}

void WebServices::PostSessionStatistics(const SessionCounters& counters) {
    int number = 0;
    web::GameReport(*transport_, records_.settings.StatisticsUrl, WebGameNumber(web::kGameNumber), counters, number);
}

std::optional<BoardReading> WebServices::Board(int page, const std::string& accountNick) {
    BoardReading reading;
    switch (page) {
        case 1:
        case 2: {
            const auto figures = ReadStatistics();
            if (!figures) return std::nullopt;
            if (page == 2) {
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
            static constexpr int kCategories[] = {web::kWorldCategory, web::kWorldCategoryAndroid,
                                                  web::kWorldCategoryAccount};
            web::Rows<web::TZuZRecord> rows;
            if (!web::WorldTopTen(*transport_, records_.settings.WorldTopTenUrl, kCategories[page - 3], rows))
                return std::nullopt;
            const web::TZuZRecord& best = rows[0];
            if (best.Nick == web::kEmptyText) {
                reading.value = QStringLiteral("0");
                reading.name = QString::fromStdString(records_.words.Word("No"));
                return reading;
            }
            reading.value = QString::number(best.Score);
            reading.name = QString::fromStdString(best.Nick);
            reading.sex = best.R07.empty() ? 'M' : best.R07[0];
            return reading;
        }
        case 6: {
            int points = 0;
            if (!web::ReadPoints(*transport_, AccountUrlOf(records_), accountNick, points)) return std::nullopt;
            reading.value = QString::number(points);
            return reading;
        }
        default: {
            int members = 0;
            if (!web::ReadAccountCount(*transport_, AccountUrlOf(records_), members)) return std::nullopt;
            reading.value = QString::number(members);
            return reading;
        }
    }
}

namespace {

std::optional<ChatLines> ReadChat(web::WebTransport& net, const std::string& url) {
    web::Rows<web::TZuZRecord> rows;
    if (!web::WorldTopTen(net, url, web::kChatCategory, rows)) return std::nullopt;
    ChatLines lines;
    for (const web::TZuZRecord& row : rows) {
        if (row.Nick == web::kEmptyText) continue;
        ChatMessage m;
        m.number = row.Score;
        m.nick = QString::fromStdString(row.Nick);
        m.city = QString::fromStdString(row.City);
        m.country = QString::fromStdString(row.Country);
        m.sex = row.R07.empty() ? 'M' : row.R07[0];
        m.date = QString::fromStdString(row.R10);
        m.text = QString::fromStdString(row.R09);
        lines.push_back(std::move(m));
    }
    return lines;
}

}  // namespace

std::function<int()> WebServices::NewsJob() const {
    return [url = records_.settings.NewsUrl] {
        const auto net = Factory()();
        return web::ReadNewsNumber(*net, url);
    };
}

std::function<std::optional<ChatLines>()> WebServices::ChatJob() const {
    return [url = records_.settings.WorldTopTenUrl] {
        const auto net = Factory()();
        return ReadChat(*net, url);
    };
}

std::function<bool()> WebServices::PostChatJob(const QString& text, const QString& date) const {
    const Settings& settings = records_.settings;
    web::TZuZRecord row;
    row.GID = web::kChatCategory;
    row.Nick = settings.WorldNick;
    row.City = settings.WorldCity;
    row.Country = settings.WorldCountry;
    row.R07 = settings.WorldSex.empty() ? std::string("M") : settings.WorldSex.substr(0, 1);
    row.R09 = ChatLineToSend(text).toStdString();
    row.R10 = ChatLineToSend(date).toStdString();
    return [url = settings.WorldTopTenUrl, row]() mutable {
        const auto net = Factory()();
        const auto lines = ReadChat(*net, url);
        if (!lines) return false;
        row.Score = lines->empty() ? 1 : lines->front().number + 1;
        int place = 0;
        return web::WorldResult(*net, url, row, place);
    };
}

bool WebServices::ChatPassportValid() const {
    const Settings& settings = records_.settings;
    return CheckPassportField(settings.WorldNick, PassportField::Nick) != kFieldInvalid &&
           CheckPassportField(settings.WorldCity, PassportField::City) != kFieldInvalid;
}

std::string WebServices::AccountUrl() const { return AccountUrlOf(records_); }

std::string WebServices::OwnPublicAddress() {
    return web::OwnPublicAddress(*transport_, records_.settings.AddressEchoUrl);
}

}  // namespace kavra
