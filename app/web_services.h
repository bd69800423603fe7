// The game's use of the web services: the start-up directory and launch report, the statistics,
// the menu board's values, news and chat, the own address and the downloads. Nothing here waits
// on the UI thread: each function makes a job (see ui/jobs/background_job.h) that carries copies
// of the addresses and names it needs and makes its own transport on its worker thread.
#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>

#include "net/web/transport.h"
#include "records/statistics.h"
#include "ui/jobs/job.h"
#include "ui/render/main_menu_view.h"
#include "ui/windows/account_requests.h"
#include "ui/windows/chat_window.h"
#include "ui/windows/statistics_window.h"

namespace kavra {

class RecordsContext;

class WebServices : public StatisticsOwner {
public:
    // Makes the transport of every job; tests replace it with one that never leaves the process.
    // The default is libcurl. A transport ends its exchanges once `stop` is requested.
    using TransportFactory = std::function<std::unique_ptr<web::WebTransport>(std::stop_token stop)>;
    static void SetTransportFactory(TransportFactory factory);
    static std::unique_ptr<web::WebTransport> MakeTransport(std::stop_token stop);

    explicit WebServices(RecordsContext& records);

    // The service directory's text, fetched with the short limit: the window is not up until it
    // answers. Nothing when the request failed.
    static Job<std::optional<std::string>> DirectoryJob(const std::string& url);
    // The launch report with the short limit; whether it was sent.
    Job<bool> LaunchReportJob() const;
    Job<std::optional<StatisticsFigures>> StatisticsJob() const override;
    Job<bool> LikeJob(const std::string& nick) const override;
    // Posts the session's counters in the background; nobody waits for the answer.
    void PostSessionStatistics(const SessionCounters& counters) const;
    // The value of a menu board page (1..7), or nothing when the service failed.
    Job<std::optional<BoardReading>> BoardJob(int page, const AccountLogin& account) const;
    // The address-echo page's text; empty when it failed.
    Job<std::string> PublicAddressJob() const;
    // A page of our web site (the mp3 player's playlist) of at most `maxBytes`; nothing when the
    // request failed.
    static Job<std::optional<std::string>> PageJob(const std::string& url, std::size_t maxBytes);
    // `url` into `targetPath` within `totalMs`; whether the file arrived whole.
    static Job<bool> DownloadJob(const std::string& url, const std::string& targetPath, long totalMs);
    // The account service's address, deciphered.
    std::string AccountUrl() const;

    // The latest news number; 0 on any failure.
    Job<int> NewsJob() const;
    // The chat's ten latest lines, newest first; nothing when the service failed.
    Job<std::optional<ChatLines>> ChatJob() const;
    // Posts `text` under the passport as the message after the latest one; `text` and `date` are
    // filtered to the allowed characters first.
    Job<bool> PostChatJob(const QString& text, const QString& date) const;
    // The same for the guest book's comments.
    Job<std::optional<ChatLines>> GuestBookJob() const;
    Job<bool> PostGuestBookJob(const QString& text, const QString& date) const;
    // Whether the passport's nick and city allow posting.
    bool ChatPassportValid() const;

private:
    Job<std::optional<ChatLines>> LinesJob(int category) const;
    Job<bool> PostLineJob(int category, const QString& text, const QString& date) const;

    RecordsContext& records_;
};

}  // namespace kavra
