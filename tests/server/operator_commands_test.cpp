// The operator's commands beside a running or packaged server: backups only their owner may read,
// and, run as root on the service's data folder, work done as the folder's owner.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/server/child_process.h"

namespace kavra::server::test_support {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

mode_t ModeOf(const fs::path& path) {
    struct stat info{};
    return ::stat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

uid_t OwnerOf(const fs::path& path) {
    struct stat info{};
    return ::stat(path.c_str(), &info) == 0 ? info.st_uid : static_cast<uid_t>(-1);
}

int Command(const fs::path& dir, std::vector<std::string> args) {
    ChildProcess run(KAVRA_SERVER_EXE, args, dir / "command.out", dir / "command.err");
    const auto code = run.WaitExit(30s);
    if (code != 0) ADD_FAILURE() << run.err();
    return code.value_or(-1);
}

// A backup holds every password hash: only its owner may read it, whatever the umask.
TEST(OperatorCommands, ABackupIsReadableByItsOwnerOnly) {
    const fs::path dir = fs::temp_directory_path() / ("kavra-backup-mode-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const mode_t before = ::umask(022);
    ASSERT_EQ(Command(dir, {"--data", (dir / "data").string(), "--add-news", "Hello"}), 0);
    ASSERT_EQ(Command(dir, {"--data", (dir / "data").string(), "--backup", (dir / "backup.db").string()}), 0);
    ::umask(before);
    EXPECT_EQ(ModeOf(dir / "backup.db"), 0600u);
    fs::remove_all(dir);
}

// As root on the packaged service's data folder (owned by the service's user, below a folder
// closed to it, as systemd's /var/lib/private is): every command works as that user, so the
// service can still write every file; the backup is root's own.
TEST(OperatorCommands, RunAsRootTheyWorkAsTheDataFoldersOwner) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root, as a host's commands beside the service run";
    const fs::path dir = fs::temp_directory_path() / ("kavra-as-owner-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "private");
    ::chmod((dir / "private").c_str(), 0700);
    const fs::path data = dir / "private" / "kavra";
    ASSERT_EQ(Command(dir, {"--data", data.string(), "--add-news", "First"}), 0);
    constexpr uid_t kService = 65534;  // nobody, standing in for the service's own user
    for (const auto& entry : fs::recursive_directory_iterator(data)) ::chown(entry.path().c_str(), kService, kService);
    ::chown(data.c_str(), kService, kService);

    ASSERT_EQ(Command(dir, {"--data", data.string(), "--add-news", "Second"}), 0);
    ASSERT_EQ(Command(dir, {"--data", data.string(), "--backup", (dir / "backup.db").string()}), 0);
    EXPECT_EQ(OwnerOf(dir / "backup.db"), 0u);
    EXPECT_EQ(ModeOf(dir / "backup.db"), 0600u);
    ASSERT_EQ(Command(dir, {"--data", data.string(), "--add-news", "Third"}), 0);
    ASSERT_EQ(Command(dir, {"--data", data.string(), "--restore", (dir / "backup.db").string()}), 0);
    for (const auto& entry : fs::recursive_directory_iterator(data))
        EXPECT_EQ(OwnerOf(entry.path()), kService) << entry.path();
    // The restored data is the backup's: two news items, not three.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2((data / "kavra-services.db").c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* count = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT COUNT(*) FROM news", -1, &count, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(count), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(count, 0), 2);
    sqlite3_finalize(count);
    sqlite3_close(db);
    for (const auto& entry : fs::directory_iterator(data))
        EXPECT_FALSE(entry.path().filename().string().starts_with(".")) << entry.path();
    fs::remove_all(dir);
}

}  // namespace
}  // namespace kavra::server::test_support
