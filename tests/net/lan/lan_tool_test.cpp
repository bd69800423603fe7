// kavra-tool lan-host and lan-join as separate processes on 127.0.0.1.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <memory>
#include <string>
#include <vector>

#include "lan_test_support.h"
#include "tests/support/closed_port.h"

namespace kavra::lan {
namespace {

using test::EnsureApplication;
using test::WaitFor;

// Runs the tool binary as a child process, and the destructor kills one still running, so a failed
// test leaves no stray process. Standard output and standard error are drained into `output` and
// `errors` as they are read, so each call sees all the text so far.
struct Tool {
    std::unique_ptr<QProcess> process = std::make_unique<QProcess>();

    explicit Tool(const QStringList& args) {
        process->start(KAVRA_TOOL, args);
        // EXPECT rather than ASSERT, because a constructor cannot return early.
        EXPECT_TRUE(process->waitForStarted(10000));
    }
    ~Tool() {
        if (process->state() != QProcess::NotRunning) {
            process->kill();
            process->waitForFinished(5000);
        }
    }
    bool Finished() const { return process->state() == QProcess::NotRunning; }
    std::string Errors() {
        errors += process->readAllStandardError().toStdString();
        return errors;
    }
    std::vector<std::string> Lines() {
        output += process->readAllStandardOutput().toStdString();
        std::vector<std::string> lines;
        std::size_t start = 0;
        // Splits all output so far at newlines. Text after the last newline is left out until its
        // newline arrives, so a half-written line is never compared.
        for (std::size_t end; (end = output.find('\n', start)) != std::string::npos; start = end + 1) {
            lines.push_back(output.substr(start, end - start));
        }
        return lines;
    }
    std::string output;
    std::string errors;
};

QStringList HostArgs(quint16 port, int clients, int hands) {
    return {"lan-host",
            "--port",
            QString::number(port),
            "--clients",
            QString::number(clients),
            "--hands",
            QString::number(hands),
            "--bind",
            "127.0.0.1",
            "--seed",
            "9"};
}

// Each client is named Bot followed by its seed, so clients with different seeds get different
// names.
QStringList JoinArgs(quint16 port, int seed) {
    return {"lan-join", "127.0.0.1",          QString::number(port), "--name", QString("Bot%1").arg(seed),
            "--seed",   QString::number(seed)};
}

struct ToolTable {
    std::unique_ptr<Tool> host;
    std::vector<std::unique_ptr<Tool>> clients;

    ToolTable(int clientCount, int hands) {
        EnsureApplication();
        // Port 0: the host takes a free one and names it on stderr, which is also the sign that it
        // listens (a client that comes too early gives up).
        host = std::make_unique<Tool>(HostArgs(0, clientCount, hands));
        const std::string said = "kavra-tool: hosting on port ";
        quint16 port = 0;
        EXPECT_TRUE(WaitFor(
            [&] {
                const std::string errors = host->Errors();
                const std::size_t at = errors.find(said);
                // When the marker is missing, `end` stays npos. When the marker is there but its
                // line has not ended, find also gives npos. Either way the wait goes on, so a port
                // number still being written is never parsed: "kavra-tool: hosting on port
                // 40123\n" yields 40123.
                const std::size_t end = at == std::string::npos ? at : errors.find('\n', at);
                if (end == std::string::npos) return false;
                port = static_cast<quint16>(std::stoi(errors.substr(at + said.size(), end - at - said.size())));
                return true;
            },
            10000))
            << host->Errors();
        // Clients get seeds 20, 21, 22 and names Bot20, Bot21, Bot22 in starting order.
        for (int i = 0; i < clientCount; ++i) clients.push_back(std::make_unique<Tool>(JoinArgs(port, 20 + i)));
    }
    // Waits up to 30 s for the host and every client to exit. Exit codes are left to the caller.
    bool AllFinished() {
        return WaitFor(
            [&] {
                if (!host->Finished()) return false;
                for (auto& client : clients) {
                    if (!client->Finished()) return false;
                }
                return true;
            },
            30000);
    }
};

TEST(LanTool, FourProcessesPrintTheSameHandsAndSignature) {
    ToolTable table(3, 10);
    ASSERT_TRUE(table.AllFinished());
    const std::vector<std::string> hostLines = table.host->Lines();
    EXPECT_EQ(table.host->process->exitCode(), 0);
    // The output is ten hand lines plus a closing summary on the last line. The summary's start is
    // checked with rfind at position 0, which is a starts-with test.
    ASSERT_EQ(hostLines.size(), 11u);
    EXPECT_EQ(hostLines.back().rfind("{\"hands\":10,\"chips\":{", 0), 0u) << hostLines.back();
    for (auto& client : table.clients) {
        EXPECT_EQ(client->process->exitCode(), 0);
        // Each client must print exactly the host's lines, so all four copies played the same
        // hands to the same result.
        EXPECT_EQ(client->Lines(), hostLines);
    }
}

// "lan-host --hands 3" ends the session as planned after three hands: so do its clients.
TEST(LanTool, AHostThatEndsAsPlannedBeforeTenHandsEndsItsClientsCleanly) {
    ToolTable table(2, 3);
    ASSERT_TRUE(table.AllFinished());
    const std::vector<std::string> hostLines = table.host->Lines();
    EXPECT_EQ(table.host->process->exitCode(), 0);
    // Three hand lines and the summary; the clients must also leave standard error empty.
    ASSERT_EQ(hostLines.size(), 4u);
    for (auto& client : table.clients) {
        EXPECT_EQ(client->process->exitCode(), 0) << client->Errors();
        EXPECT_EQ(client->Lines(), hostLines);
        EXPECT_EQ(client->Errors(), "");
    }
}

// A host that takes the connection and never answers, or grants the seat and never deals: the
// client gives up after its time-out, as given, rather than wait for ever.
TEST(LanTool, AJoinGivesUpAfterItsTimeOutWhenTheHostNeverGoesOn) {
    struct Case {
        const char* what;
        std::string answer;  // to the join request
        const char* error;
    };
    const Case cases[] = {
        {"a peer that never speaks", "", "kavra-tool: no seat from the host at 127.0.0.1:"},
        {"a seat and no deal", "connect2+2AnnaBo  PC  PC  ",
         "kavra-tool: no step from the host for 2 s before the first deal; the game was aborted"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EnsureApplication();
        QTcpServer host;
        ASSERT_TRUE(host.listen(QHostAddress::LocalHost, 0));
        // The clock starts before the tool, so the elapsed time covers the whole wait. The 1500 ms
        // bound below leaves room under the 2 s time-out.
        QElapsedTimer clock;
        clock.start();
        // The join is given 2 s to wait for this fake host, which only listens and answers by
        // hand.
        Tool tool({"lan-join", "127.0.0.1", QString::number(host.serverPort()), "--timeout", "2"});
        ASSERT_TRUE(WaitFor([&] { return host.hasPendingConnections(); }, 10000));
        QTcpSocket* peer = host.nextPendingConnection();
        if (!c.answer.empty()) {
            // 19 bytes is the length of a whole join request such as "zuz9525connect1Al  ", so the
            // seat grant goes out only after the client has asked.
            ASSERT_TRUE(WaitFor([&] { return peer->bytesAvailable() >= 19; }, 10000));
            peer->write(c.answer.data(), static_cast<qint64>(c.answer.size()));
        }
        ASSERT_TRUE(WaitFor([&] { return tool.Finished(); }, 20000));
        EXPECT_EQ(tool.process->exitCode(), 1);
        EXPECT_NE(tool.Errors().find(c.error), std::string::npos) << tool.Errors();
        // Not before the time-out: the connection stood, and the time was the client's to wait.
        EXPECT_GE(clock.elapsed(), 1500);
    }
}

TEST(LanTool, ClientKilledMidSessionAbortsTheOthers) {
    // A million hands keeps the session from ending by itself. Killing a client after three hand
    // lines leaves the others in the middle of the session.
    ToolTable table(2, 1000000);
    ASSERT_TRUE(WaitFor([&] { return table.host->Lines().size() >= 3; }, 10000));
    table.clients[0]->process->kill();
    ASSERT_TRUE(table.AllFinished());
    // The host and the surviving client both exit with 1, and the client still prints its summary
    // line last.
    EXPECT_EQ(table.host->process->exitCode(), 1);
    EXPECT_EQ(table.clients[1]->process->exitCode(), 1);
    EXPECT_EQ(table.clients[1]->Lines().back().rfind("{\"hands\":", 0), 0u);
    // Each says why, in one line. The two clients start together, so the killed one may have been
    // seated second (player 3).
    const std::string hostErrors = table.host->Errors();
    EXPECT_TRUE(hostErrors.find("kavra-tool: player 2 left") != std::string::npos ||
                hostErrors.find("kavra-tool: player 3 left") != std::string::npos)
        << hostErrors;
    EXPECT_NE(table.clients[1]->Errors().find("kavra-tool: the host aborted the game"), std::string::npos)
        << table.clients[1]->Errors();
}

TEST(LanTool, HostKilledMidSessionEndsTheClients) {
    ToolTable table(2, 1000000);
    // The host is killed once the second client has printed three hand lines, so the session is
    // under way.
    ASSERT_TRUE(WaitFor([&] { return table.clients[1]->Lines().size() >= 3; }, 10000));
    table.host->process->kill();
    ASSERT_TRUE(table.AllFinished());
    for (auto& client : table.clients) {
        // Inside a hand or between two, the game was not over; only after a whole game of ten hands
        // might the host have ended it.
        const std::size_t hands = client->Lines().size() - 1;
        // A count that is a multiple of ten means the kill may have come after a clean end of
        // game. So only other counts must show exit code 1 and the lost connection.
        if (hands % 10 != 0) {
            EXPECT_EQ(client->process->exitCode(), 1) << hands << " hands";
            EXPECT_NE(client->Errors().find("kavra-tool: lost the connection to the host"), std::string::npos)
                << client->Errors();
        }
        EXPECT_EQ(client->Lines().back().rfind("{\"hands\":", 0), 0u);
    }
}

TEST(LanTool, AJoinWithNobodyThereSaysSo) {
    EnsureApplication();
    // ClosedPort supplies the port number the join tries.
    const test_support::ClosedPort closed;
    Tool tool(JoinArgs(closed.port(), 1));
    ASSERT_TRUE(WaitFor([&] { return tool.Finished(); }, 10000));
    EXPECT_EQ(tool.process->exitCode(), 1);
    EXPECT_NE(tool.Errors().find("kavra-tool: no game to join at 127.0.0.1:"), std::string::npos) << tool.Errors();
}

TEST(LanTool, BadUsage) {
    EnsureApplication();
    // Each case misses a required argument or gives one out of range. The cases are: no port, no
    // client count, four clients, port 70000 (above 65535), zero hands, an incomplete address, an
    // empty port, a seed that is not a number and a zero time-out. Each must exit with 2.
    const QStringList cases[] = {
        {"lan-host", "--clients", "1"},
        {"lan-host", "--port", "25666"},
        {"lan-host", "--port", "25666", "--clients", "4"},
        {"lan-host", "--port", "70000", "--clients", "1"},
        {"lan-host", "--port", "25666", "--clients", "1", "--hands", "0"},
        {"lan-join", "127.0.0"},
        {"lan-join", "127.0.0", "25666"},
        {"lan-join", "127.0.0.1", ""},
        {"lan-join", "127.0.0.1", "25666", "--seed", "x"},
        {"lan-join", "127.0.0.1", "25666", "--timeout", "0"},
    };
    for (const QStringList& args : cases) {
        Tool tool(args);
        ASSERT_TRUE(WaitFor([&] { return tool.Finished(); }, 10000));
        EXPECT_EQ(tool.process->exitCode(), 2) << args.join(' ').toStdString();
    }
}

}  // namespace
}  // namespace kavra::lan
