// Web services for window tests on this machine only: our services server in this process on a
// free loopback port, a loopback address where nothing listens, and an account that logs in from
// the user file.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "net/account/account.h"
#include "net/web/curl_transport.h"
#include "records/cipher.h"
#include "records/file_system.h"
#include "server/http_server.h"
#include "server/sqlite_store.h"
#include "server/table_ports.h"
#include "server/table_server.h"
#include "tests/support/closed_port.h"

namespace kavra::testing {

// A loopback address whose port nobody listens on: connections are refused at once.
inline std::string DeadLoopbackAddress() {
    static const test_support::ClosedPort closed;  // held for the whole test program
    return "http://127.0.0.1:" + std::to_string(closed.port());
}

// kavra-server's services with their data in `data`; Base() is empty when it could not listen.
class InProcessServices {
public:
    // `withTables` also runs the tournament's table server on ten free loopback ports; `downloads`
    // is the folder of the libraries offered under "/downloads/cards/"; `worldPaused` announces the
    // world top ten and the chat as paused.
    explicit InProcessServices(const std::filesystem::path& data, const std::string& ftpUrl = {},
                               bool withTables = false, const std::filesystem::path& downloads = {},
                               bool worldPaused = false) {
        std::filesystem::create_directories(data / "pictures");
        store_ = std::make_unique<server::SqliteStore>(data / "kavra-services.db");
        host_ = std::make_unique<server::HttpServer>(*store_, data);
        host_->SetWorldPaused(worldPaused);
        if (!downloads.empty()) host_->SetDownloadFolder(downloads);
        if (withTables) StartTables();
        const int port = host_->Start("127.0.0.1", 0, {}, ftpUrl);
        if (port > 0) base_ = "http://127.0.0.1:" + std::to_string(port);
    }
    // Clients' kept-alive connections must be closed first, or stopping waits for them.
    ~InProcessServices() {
        host_->Stop();
        if (tables_) tables_->Stop();
    }
    InProcessServices(const InProcessServices&) = delete;
    InProcessServices& operator=(const InProcessServices&) = delete;

    const std::string& Base() const { return base_; }
    std::string Directory() const { return base_ + "/directory"; }
    server::SqliteStore& Store() { return *store_; }
    int TableBasePort() const { return tableBase_; }

private:
    // Ten ports in a row must be free: the server finds a base where they are.
    void StartTables() {
        server::TableServerOptions options;
        tables_ = server::StartTablesOnFreePorts(*store_, options);
        if (!tables_) return;
        tableBase_ = options.basePort;
        host_->SetTableServer("127.0.0.1", tableBase_);
    }

    std::unique_ptr<server::SqliteStore> store_;
    std::unique_ptr<server::HttpServer> host_;
    std::string base_;
    // Declared after the store it records into, so it goes first.
    std::unique_ptr<server::TableServer> tables_;
    int tableBase_ = 0;
};

// Registers an account and keeps its log-in in the user file beside `appFolder`; true on success.
inline bool AccountInUserFile(const std::string& base, const std::string& appFolder, const std::string& nick,
                              const std::string& password, const std::string& city = "Omsk") {
    {
        web::CurlTransport net;
        web::TZuZUser user;
        user.Nick = nick, user.Pw = password, user.City = city, user.Sex = 'W', user.EMail = "player@example.org";
        if (web::RegisterAccount(net, base + "/account", user) != web::TokenReply::Done) return false;
    }
    LocalFileSystem files;
    return WriteUserFile(files, UserFilePath(appFolder), nick, EncipherText(password));
}

}  // namespace kavra::testing
