// kavra-tool lan-host / lan-join: a headless copy at a LAN table, its own seat played by the
// computer player with no pauses. One JSON line per hand and a summary line with a signature that
// every copy of one game shares. Exit 0 on a finished session, 1 when the game was aborted, stalled
// or could not start (with one line on stderr that says why), 2 for bad usage. A client's session is
// finished when the host ends it as planned: after its hands, or after a whole game of ten hands.
#include <QCoreApplication>
#include <QHostAddress>
#include <iostream>
#include <optional>

#include "command_registry.h"
#include "net/lan/headless_copy.h"
#include "number_args.h"
#include "protocol/lan_messages.h"

namespace kavra::tool {
namespace {

using lan::HeadlessCopy;
using lan::HeadlessOptions;

// Flags shared by both commands; returns an error text or nothing.
std::optional<std::string> ReadCommonFlag(const std::string& flag, const std::string& value, HeadlessOptions& options) {
    if (flag == "--name") {
        if (value.empty()) return "empty name";
        options.name = value;
    } else if (flag == "--seed") {
        auto seed = ParseSeed(value);
        if (!seed) return "bad seed '" + value + "'";
        options.seed = *seed;
    } else if (flag == "--timeout") {
        auto seconds = ParseNumber(value, 1, 86400);
        if (!seconds) return "bad timeout '" + value + "' (1..86400 seconds)";
        options.stallTimeoutMs = static_cast<int>(*seconds) * 1000;
    } else {
        return "unknown option '" + flag + "'";
    }
    return std::nullopt;
}

int RunCopy(HeadlessCopy& copy) {
    copy.onLine = [](const std::string& line) { std::cout << line << '\n' << std::flush; };
    QObject::connect(
        &copy, &HeadlessCopy::finished, QCoreApplication::instance(),
        [&copy](int code) {
            if (code != lan::kSessionFinished) std::cerr << "kavra-tool: " << copy.reason() << '\n';
            QCoreApplication::exit(code);
        },
        Qt::QueuedConnection);
    return QCoreApplication::exec();
}

int RunLanHost(const std::vector<std::string>& args) {
    HeadlessOptions options;
    options.name = "Host";
    std::optional<std::int64_t> port;
    std::optional<std::int64_t> clients;
    QHostAddress bind = QHostAddress::Any;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& flag = args[i];
        if (i + 1 >= args.size()) return UsageError("missing value after " + flag);
        const std::string& value = args[++i];
        if (flag == "--port") {
            port = ParseNumber(value, 0, 65535);
            if (!port) return UsageError("bad port '" + value + "' (0..65535)");
        } else if (flag == "--clients") {
            clients = ParseNumber(value, 1, protocol::lan::kMaxClients);
            if (!clients) return UsageError("bad number of clients '" + value + "' (1..3)");
        } else if (flag == "--hands") {
            auto hands = ParseNumber(value, 1, 1'000'000);
            if (!hands) return UsageError("bad number of hands '" + value + "' (1..1000000)");
            options.hands = static_cast<int>(*hands);
        } else if (flag == "--bind") {
            if (!bind.setAddress(QString::fromStdString(value))) return UsageError("bad address '" + value + "'");
        } else if (auto error = ReadCommonFlag(flag, value, options)) {
            return UsageError(*error);
        }
    }
    if (!port) return UsageError("lan-host needs --port P");
    if (!clients) return UsageError("lan-host needs --clients K");
    options.clients = static_cast<int>(*clients);

    int argc = 1;
    char name[] = "kavra-tool";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    HeadlessCopy copy(options);
    const QString error = copy.Host(static_cast<quint16>(*port), bind);
    if (!error.isEmpty()) {
        std::cerr << "kavra-tool: " << error.toStdString() << '\n';
        return kExitFault;
    }
    std::cerr << "kavra-tool: hosting on port " << copy.host()->port() << '\n';
    return RunCopy(copy);
}

int RunLanJoin(const std::vector<std::string>& args) {
    HeadlessOptions options;
    std::vector<std::string> positional;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& flag = args[i];
        if (flag.rfind("--", 0) != 0) {
            positional.push_back(flag);
            continue;
        }
        if (i + 1 >= args.size()) return UsageError("missing value after " + flag);
        if (auto error = ReadCommonFlag(flag, args[++i], options)) return UsageError(*error);
    }
    if (positional.size() != 2) return UsageError("lan-join needs ADDRESS PORT");
    const lan::JoinCheck check = lan::CheckAddressAndPort(positional[0], positional[1]);
    if (check != lan::JoinCheck::kOk) return UsageError(lan::JoinCheckMessage(check));

    int argc = 1;
    char name[] = "kavra-tool";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    HeadlessCopy copy(options);
    copy.Join(QString::fromStdString(positional[0]), QString::fromStdString(positional[1]));
    return RunCopy(copy);
}

const CommandRegistration hostRegistration{"lan-host",
                                           "lan-host --port P --clients K [--hands N] [--name NAME] [--seed S] [--bind "
                                           "ADDRESS] [--timeout SECONDS]   host a LAN table, own seat by the computer "
                                           "(JSON lines)",
                                           RunLanHost};
const CommandRegistration joinRegistration{
    "lan-join",
    "lan-join ADDRESS PORT [--name NAME] [--seed S] [--timeout SECONDS]   join a LAN table, own seat by the "
    "computer (JSON lines)",
    RunLanJoin};

}  // namespace
}  // namespace kavra::tool
