// kavra-tool online-play --services URL: logs in at URL/account, takes the first free seat of the
// tournament (or one at a given table) through the tournament service at URL/tour, and plays that
// seat by the computer player until the game ends. One JSON line per hand by online seat number and
// a summary line with a signature that every copy of one game shares. Exit 0 on a finished game, 1
// when it ended by a leave, a time-out or a lost connection (or no seat could be had), 2 for bad
// usage. --clock-tick makes the move clock faster for tests of time-outs; --classic plays as an
// older copy that takes only the whole deck (a table that deals fair lets it go).
#include <QCoreApplication>
#include <QHostAddress>
#include <array>
#include <iostream>
#include <optional>

#include "command_registry.h"
#include "net/online/headless_online.h"
#include "net/web/curl_transport.h"
#include "net/web/requests.h"
#include "number_args.h"

namespace kavra::tool {
namespace {

using namespace kavra::web;

constexpr int kStepDelayMs = 40;

bool IsFree(const std::string& nick) { return nick.empty() || nick == "X" || nick == kEmptyText; }

std::array<std::string, 4> Nicks(const TZuZTable_4& t) { return {t.Nick1, t.Nick2, t.Nick3, t.Nick4}; }

// Seats fill in order: the first free seat whose seats before it are taken.
std::optional<std::pair<int, int>> FirstFreeSeat(const Rows<TZuZTable_4>& rows, int onlyTable) {
    for (int table = 1; table <= 10 && table <= static_cast<int>(rows.size()); ++table) {
        if (onlyTable != 0 && table != onlyTable) continue;
        const auto nicks = Nicks(rows[static_cast<std::size_t>(table - 1)]);
        for (int seat = 1; seat <= 4; ++seat) {
            if (IsFree(nicks[static_cast<std::size_t>(seat - 1)])) return std::make_pair(table, seat);
        }
    }
    return std::nullopt;
}

int Fail(const std::string& text) {
    std::cerr << "kavra-tool: online-play: " << text << '\n';
    return kExitFault;
}

int RunOnlinePlay(const std::vector<std::string>& args) {
    std::string url, nick, pw;
    int onlyTable = 0;
    std::uint64_t seed = 1;
    int clockTickMs = online::kClockIntervalMs;
    TableDeal plays = TableDeal::kFair;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& flag = args[i];
        if (flag == "--classic") {
            plays = TableDeal::kClassic;
            continue;
        }
        if (i + 1 >= args.size()) return UsageError("missing value after " + flag);
        const std::string& value = args[++i];
        if (flag == "--services") {
            url = value;
        } else if (flag == "--nick") {
            nick = value;
        } else if (flag == "--pw") {
            pw = value;
        } else if (flag == "--table") {
            const auto table = ParseNumber(value, 1, 10);
            if (!table) return UsageError("bad table '" + value + "' (1..10)");
            onlyTable = static_cast<int>(*table);
        } else if (flag == "--seed") {
            const auto s = ParseSeed(value);
            if (!s) return UsageError("bad seed '" + value + "'");
            seed = *s;
        } else if (flag == "--clock-tick") {
            const auto ms = ParseNumber(value, 10, 10000);
            if (!ms) return UsageError("bad clock tick '" + value + "' (10..10000 ms)");
            clockTickMs = static_cast<int>(*ms);
        } else {
            return UsageError("unknown option '" + flag + "'");
        }
    }
    if (url.empty() || nick.empty() || pw.empty())
        return UsageError("online-play needs --services URL --nick N --pw P");

    // The services server answers each service under its own path below the base address.
    while (!url.empty() && url.back() == '/') url.pop_back();
    const std::string accountUrl = url + "/account";
    const std::string tourUrl = url + "/tour";
    CurlTransport curl;
    TZuZUser user;
    if (!ReadAccount(curl, accountUrl, nick, pw, user)) return Fail("could not log in as " + nick);
    Rows<TZuZTable_4> rows;
    if (!OnlineTables(curl, tourUrl, kGameNumber, rows)) return Fail("could not read the tables");
    const auto free = FirstFreeSeat(rows, onlyTable);
    if (!free) return Fail("no free seat");
    // Each table names the server that plays it.
    const TZuZTable_4& row = rows[static_cast<std::size_t>(free->first - 1)];
    QHostAddress server;
    if (!server.setAddress(QString::fromStdString(row.IP)) || row.Port <= free->first)
        return Fail("table " + std::to_string(free->first) + " has no table server");
    const int basePort = row.Port - free->first;

    TZuZClient own;
    own.Nick = user.Nick;
    own.Country = user.Country1;
    own.City = user.City;
    own.Sex = user.Sex;
    own.IP = "127.0.0.1";
    SeatRequest request;
    request.table = free->first;
    request.seat = free->second;
    request.take = true;
    request.password = pw;
    std::string secret;
    if (TakeOrLeaveSeat(curl, tourUrl, request, own, &secret) != TokenReply::Done)
        return Fail("the seat was taken first");
    std::cerr << "kavra-tool: seat " << free->second << " at table " << free->first << '\n';

    int argc = 1;
    char name[] = "kavra-tool";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    online::HeadlessOnlineCopy copy(user.Nick, seed);
    // A person takes far longer; the pause keeps seat 1, which sends the most, within a table
    // server's frame rate (a few dozen a second).
    copy.stepDelayMs = kStepDelayMs;
    copy.table().SetClockInterval(clockTickMs);
    copy.table().SetPlays(plays);
    copy.onLine = [](const std::string& line) { std::cout << line << '\n' << std::flush; };
    QObject::connect(
        &copy, &online::HeadlessOnlineCopy::finished, &app,
        [&copy](int code) {
            std::cerr << "kavra-tool: " << copy.reason() << '\n';
            QCoreApplication::exit(code);
        },
        Qt::QueuedConnection);
    copy.Connect(server, static_cast<quint16>(basePort), free->first, free->second, secret);
    return QCoreApplication::exec();
}

const CommandRegistration registration{
    "online-play",
    "online-play --services URL --nick N --pw P [--table T] [--seed S] [--clock-tick "
    "MS] [--classic]   take a tournament seat and play it by the computer (JSON lines; the move "
    "clock ticks every MS, 1000 by default; --classic: as an older copy that fair tables refuse)",
    RunOnlinePlay};

}  // namespace
}  // namespace kavra::tool
