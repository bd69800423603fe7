// `kavra-tool web` against a local server: the result line, the JSON records and the exit code.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>

#include "local_server.h"
#include "records/cipher.h"

namespace kavra::web {
namespace {

struct ToolRun {
    std::string out;
    int exit = -1;
};

ToolRun RunTool(const std::string& arguments, const std::string& environment = "") {
    ToolRun run;
    FILE* pipe = popen((environment + " " + KAVRA_TOOL + " web " + arguments + " 2>&1").c_str(), "r");
    if (!pipe) return run;
    char buffer[512];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) run.out.append(buffer, n);
    int status = pclose(pipe);
    run.exit = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

TEST(KavraToolWeb, PrintsTheOutcomeAndTheRecordsRead) {
    testing::LocalServer server;
    const std::string url = "--url " + server.Url("/echo") + " ";
    struct Case {
        const char* reply;
        std::string arguments, out;
        int exit;
    };
    const Case cases[] = {
        {"$Oslo Norway E F e 01.02.2020 a b c 150 2 3$", "read-account nick=ann pw=x",
         "result=ok\n{\"Nick\":\"ann\",\"City\":\"Oslo\",\"Country1\":\"Norway\",\"Country2\":\"E\",\"Sex\":\"F\","
         "\"EMail\":\"e\",\"DateR\":\"01.02.2020\",\"R01\":\"a\",\"R02\":\"b\",\"R03\":\"c\",\"R04\":150,\"R05\":2,"
         "\"R06\":3}\n",
         0},
        {"no", "read-account nick=ann pw=x", "result=refused\n", 1},
        {"ok is", "register-account nick=ann pw=x", "result=taken\n", 1},
        {"ok", "register-account nick=ann pw=x", "result=ok\n", 0},
        {"", "read-account-count", "result=failed\n", 1},
        {"$1 0 500 ann NO Oslo F 5.7f a b*", "world-top-ten gid=815",
         "result=ok\n{\"Place\":1,\"Score\":500,\"Nick\":\"ann\",\"Country\":\"NO\",\"City\":\"Oslo\",\"R07\":\"F\","
         "\"R08\":\"5.7f\",\"R09\":\"a\",\"R10\":\"b\"}\n",
         0},
        {"$3", "world-result gid=815 nick=ann score=120", "result=ok\n{\"place\":3}\n", 0},
    };
    for (const auto& c : cases) {
        server.SetReply(c.reply);
        ToolRun run = RunTool(url + c.arguments);
        EXPECT_EQ(run.out, c.out) << c.arguments;
        EXPECT_EQ(run.exit, c.exit) << c.arguments;
    }
    EXPECT_EQ(server.body, "gid=815&nick=ann&city=#&country=#&score=120&R7=#&R8=5.7f&R9=#&R10=#*");

    // A transfer: the payer's nick and password follow the add.
    server.SetReply("ok");
    EXPECT_EQ(RunTool(url + "add-points nick=ann R04=5 from=bob frompw=pw").out, "result=ok\n");
    EXPECT_EQ(server.body, "nick=ann&labelzuzsave=0&R04=5&from=bob&frompw=pw");
}

TEST(KavraToolWeb, BadUsageExitsWithTwo) {
    for (const char* arguments : {"", "no-such-request", "--url", "world-top-ten gid=abc", "read-seat stray"})
        EXPECT_EQ(RunTool(std::string("--url http://127.0.0.1:1/ ") + arguments).exit, 2) << arguments;
}

TEST(KavraToolWeb, WithoutAnAddressFollowsTheDirectory) {
    // The statistics address of the named directory points back at this server's /echo.
    testing::LocalServer server;
    server.SetDirectory("WTGamesPatt=old#StatPath=" + EncipherText(server.Url("/echo")) + "#");
    server.SetReply("$7*");
    const ToolRun run = RunTool("start-report gid=815 stat1=1 stat2=0", "KAVRA_DIRECTORY=" + server.Url("/directory"));
    EXPECT_EQ(run.out, "result=ok\n{\"number\":7}\n");
    EXPECT_EQ(server.body, "gid=815&stat1=1&stat2=0");
}

}  // namespace
}  // namespace kavra::web
