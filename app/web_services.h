// The game's use of the web services: the start-up directory and launch report, the statistics,
// and the menu board's values. Requests block the caller, as the services expect, but every one is
// bounded by the transport's short limits and shows the wait cursor while it runs.
#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "net/web/transport.h"
#include "records/service_directory.h"
#include "records/statistics.h"
#include "ui/render/main_menu_view.h"
#include "ui/windows/form_chat.h"

namespace kavra {

class RecordsContext;

class WebServices {
public:
    // Makes the transport of every new WebServices; tests replace it with one that never leaves the
    // process. The default is libcurl.
    using TransportFactory = std::function<std::unique_ptr<web::WebTransport>()>;
    static void SetTransportFactory(TransportFactory factory);

    explicit WebServices(RecordsContext& records);
    ~WebServices();
    WebServices(const WebServices&) = delete;
    WebServices& operator=(const WebServices&) = delete;

    // The service directory is fetched through this, with the short limit.
    DirectoryTransport& Directory();
    web::WebTransport& Transport() { return *transport_; }

    // The launch report: `InstallReported` becomes its success when it was clear.
    void LaunchReport();
    std::optional<StatisticsFigures> ReadStatistics();
    bool Like(const std::string& nick);
    // The session's counters; the answer is not used.
    void PostSessionStatistics(const SessionCounters& counters);
    // The value of a menu board page (1..7), or nothing when the service failed.
    std::optional<BoardReading> Board(int page, const std::string& accountNick);
    // The account service's address, deciphered.
    std::string AccountUrl() const;
    // The address-echo page's text; empty when it failed.
    std::string OwnPublicAddress();

    // News and chat run off the UI thread: each job carries copies of the addresses and passport
    // it needs and makes its own transport (without the wait cursor, which belongs to the UI).
    // The latest news number; 0 on any failure.
    std::function<int()> NewsJob() const;
    // The chat's ten latest lines, newest first; nothing when the service failed.
    std::function<std::optional<ChatLines>()> ChatJob() const;
    // Posts `text` under the passport as the message after the latest one; `text` and `date` are
    // filtered to the allowed characters first.
    std::function<bool()> PostChatJob(const QString& text, const QString& date) const;
    // Whether the passport's nick and city allow posting.
    bool ChatPassportValid() const;

private:
    class Waiting;
    class DirectoryAdapter;
    RecordsContext& records_;
    std::unique_ptr<web::WebTransport> transport_;
    std::unique_ptr<DirectoryAdapter> directory_;
};

}  // namespace kavra
