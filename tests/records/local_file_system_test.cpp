/*
 * Runs LocalFileSystem against a real folder under the system temporary directory, a fresh one for
 * each test. SetUp clears and recreates that folder. TearDown gives the owner full permissions on
 * it again and removes it, using the error_code overloads so cleanup cannot throw. The tests fix
 * the contract the records code relies on. A replacement is all-or-nothing and leaves no extra
 * entries. An ordinary replace keeps the old file's mode, while the private variant ends at 0600.
 * Read-only files are reported and refused, and a rename onto an existing file fails.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "records/file_system.h"

namespace kavra {
namespace {

namespace fs = std::filesystem;

class LocalFileSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name keep concurrent runs and different tests out of each
        // other's folders; remove_all first clears whatever an interrupted earlier run left
        // behind.
        folder = fs::temp_directory_path() / ("kavra-records-" + std::to_string(::getpid()) + "-" +
                                              ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override {
        std::error_code error;
        fs::permissions(folder, fs::perms::owner_all, error);
        fs::remove_all(folder, error);
    }
    std::size_t EntriesIn(const fs::path& path) {
        // Counts only the direct children of path, not recursively; tests use it to show that
        // nothing was left next to the target.
        return static_cast<std::size_t>(std::distance(fs::directory_iterator(path), fs::directory_iterator()));
    }
    fs::path folder;
    LocalFileSystem files;
};

TEST_F(LocalFileSystemTest, ReplaceWritesTheWholeFileAndLeavesNoTemporaryFile) {
    const std::string path = (folder / "Kavra.ini").string();
    ASSERT_TRUE(files.ReplaceFile(path, "first"));
    // Built with an explicit length of 10 so the embedded NUL and the final 'x' survive; getting
    // the same 10 bytes back shows no line-ending translation and no stop at the NUL.
    ASSERT_TRUE(files.ReplaceFile(path, std::string("second\r\n\0x", 10)));
    EXPECT_EQ(files.ReadFile(path), std::string("second\r\n\0x", 10));
    // One entry, the target itself: any leftover temporary file would make it 2.
    EXPECT_EQ(EntriesIn(folder), 1u);
    EXPECT_TRUE(files.ModifiedTime(path).has_value());
}

TEST_F(LocalFileSystemTest, ReplaceKeepsThePermissionsOfTheOldFile) {
    const std::string path = (folder / "Kavra.ini").string();
    ASSERT_TRUE(files.ReplaceFile(path, "first"));
    // Masking with perms::all drops the set-id and sticky bits, so only the nine rwx bits are
    // compared.
    EXPECT_EQ(fs::status(path).permissions() & fs::perms::all, fs::perms(0644));
    fs::permissions(path, fs::perms(0640));
    ASSERT_TRUE(files.ReplaceFile(path, "second"));
    // The 0640 set by hand survives the replacement, unlike the private write below, which sets
    // the mode itself.
    EXPECT_EQ(fs::status(path).permissions() & fs::perms::all, fs::perms(0640));
}

// The saved log-in holds the account's password: its owner's only, new or replacing an open file.
TEST_F(LocalFileSystemTest, APrivateFileIsItsOwnersOnly) {
    const std::string path = (folder / "ZuZUser.zuz").string();
    // With umask 022 a plain new file would come out 0644, so 0600 here shows the private write
    // narrows the mode on its own.
    const mode_t before = ::umask(022);
    ASSERT_TRUE(files.ReplacePrivateFile(path, "first"));
    EXPECT_EQ(fs::status(path).permissions() & fs::perms::all, fs::perms(0600));
    // Widening the file to 0644 first checks that a private replace does not inherit the old mode.
    fs::permissions(path, fs::perms(0644));
    ASSERT_TRUE(files.ReplacePrivateFile(path, "second"));
    ::umask(before);
    EXPECT_EQ(fs::status(path).permissions() & fs::perms::all, fs::perms(0600));
    EXPECT_EQ(files.ReadFile(path), "second");
}

TEST_F(LocalFileSystemTest, FailedReplaceKeepsTheOldContents) {
    // The rename cannot put a file over a non-empty folder: the write fails at the last step.
    const fs::path blocked = folder / "Kavra.clb";
    fs::create_directories(blocked / "inside");
    EXPECT_FALSE(files.ReplaceFile(blocked.string(), "new"));
    EXPECT_TRUE(fs::is_directory(blocked / "inside"));
    // Only the blocked folder remains, so nothing written during the failed attempt is left
    // behind.
    EXPECT_EQ(EntriesIn(folder), 1u);

    // A missing parent folder is not created by ReplaceFile; the write simply fails.
    EXPECT_FALSE(files.ReplaceFile((folder / "missing" / "x.hst").string(), "new"));
    EXPECT_FALSE(files.ReadFile((folder / "missing" / "x.hst").string()).has_value());
    // Reading a path that is a directory gives no value rather than empty contents.
    EXPECT_FALSE(files.ReadFile(folder.string()).has_value());
}

TEST_F(LocalFileSystemTest, ReadOnlyFileIsReportedAndNotReplaced) {
    const std::string path = (folder / "Kavra.net").string();
    ASSERT_TRUE(files.ReplaceFile(path, "club"));
    EXPECT_FALSE(files.IsReadOnly(path));
    fs::permissions(path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    EXPECT_TRUE(files.IsReadOnly(path));
    // The folder itself stays writable, yet the replace is refused and the old contents stay.
    EXPECT_FALSE(files.ReplaceFile(path, "changed"));
    EXPECT_EQ(files.ReadFile(path), "club");
    // A path that does not exist is not read-only.
    EXPECT_FALSE(files.IsReadOnly((folder / "none").string()));
}

TEST_F(LocalFileSystemTest, RenameNeverReplacesAnExistingFile) {
    const std::string from = (folder / "Kavra_I0001.hst").string();
    const std::string taken = from + ".damaged-1";
    const std::string free = from + ".damaged-2";
    ASSERT_TRUE(files.ReplaceFile(from, "damaged"));
    ASSERT_TRUE(files.ReplaceFile(taken, "earlier"));
    // The existing target makes the rename fail, and both files keep their contents.
    EXPECT_FALSE(files.RenameWithoutReplacing(from, taken));
    EXPECT_EQ(files.ReadFile(taken), "earlier");
    EXPECT_EQ(files.ReadFile(from), "damaged");
    EXPECT_TRUE(files.RenameWithoutReplacing(from, free));
    EXPECT_EQ(files.ReadFile(free), "damaged");
    EXPECT_FALSE(files.Exists(from));
    // The source is gone after the successful rename, so renaming it again fails.
    EXPECT_FALSE(files.RenameWithoutReplacing(from, (folder / "other").string()));
}

TEST_F(LocalFileSystemTest, CreatesNestedFolders) {
    const std::string path = (folder / "History").string();
    EXPECT_TRUE(files.CreateDirectories(path));
    // A folder that already exists still counts as success.
    EXPECT_TRUE(files.CreateDirectories(path));
    EXPECT_TRUE(fs::is_directory(path));
}

}  // namespace
}  // namespace kavra
