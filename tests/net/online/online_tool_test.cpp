// kavra-tool online-play as a process: bad usage and a services address where nobody answers.
#include <gtest/gtest.h>

#include <QProcess>

#include "tests/support/closed_port.h"

namespace {

// Prepends online-play to the arguments and runs the tool binary. Returns -1 if the tool has not
// exited within 30 seconds, otherwise its exit code. When err is given, it also fills err with
// everything the tool wrote to stderr.
int RunTool(const QStringList& args, QString* err = nullptr) {
    QProcess tool;
    tool.start(QStringLiteral(KAVRA_TOOL), QStringList{QStringLiteral("online-play")} + args);
    if (!tool.waitForFinished(30000)) return -1;
    if (err) *err = QString::fromUtf8(tool.readAllStandardError());
    return tool.exitCode();
}

}  // namespace

TEST(OnlinePlayTool, BadUsageAndAnAbsentServiceEndWithoutPlaying) {
    struct Case {
        QStringList args;
        int exit;
    };
    // The closed port gives a loopback services URL where nobody answers. Calls that lack a flag,
    // carry a table number of 11, or carry an unknown flag must end with 2. Only the complete nick
    // and password call goes on to the absent service and ends with 1.
    const kavra::test_support::ClosedPort closed;
    const QString url = QStringLiteral("http://127.0.0.1:%1/services").arg(closed.port());
    const std::vector<Case> cases{
        {{}, 2},
        {{"--services", url, "--nick", "Bot"}, 2},
        {{"--services", url, "--nick", "Bot", "--pw", "x", "--table", "11"}, 2},
        {{"--services", url, "--nick", "Bot", "--pw", "x", "--bogus", "1"}, 2},
        {{"--services", url, "--nick", "Bot", "--pw", "x"}, 1},
    };
    for (const Case& c : cases) {
        QString err;
        EXPECT_EQ(RunTool(c.args, &err), c.exit) << c.args.join(' ').toStdString() << ": " << err.toStdString();
    }
}
